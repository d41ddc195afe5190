#include "cli/cli_common.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

std::string AppPath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = std::filesystem::current_path() / "zelmora-cli";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::unique_ptr<TCliSession> StartSession(const std::string& tableFile) {
  auto session = std::make_unique<TCliSession>();
  const std::string folder = AppPath();
  session->Log = std::make_unique<TLog>(folder + "log.data");
  try {
    LoadAtoms(tableFile.empty() ? folder + "ptable.dat" : tableFile, session->Atoms);
  } catch (const TTableError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return nullptr;
  }
  return session;
}

std::string FormulaArgument(const std::string& arg) {
  if (arg != "-") return arg;
  std::string text;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, read);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

void PrintLines(std::FILE* out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
  }
}
