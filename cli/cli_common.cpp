#include "cli/cli_common.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "chem/pasted_text.h"
#include "log/log_place.h"

std::string AppPath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = std::filesystem::current_path() / kProgramName;
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void Complain(std::string_view text) {
  std::string line = std::string(kProgramName) + ": ";
  line.append(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) PrintLine(line);
}

bool OutputSucceeded() {
  static bool reported = false;
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  if (!reported) {
    const int error = errno;
    Complain(std::string("write error") + (error != 0 ? ": " : "") +
             (error != 0 ? std::strerror(error) : ""));
    reported = true;
  }
  return false;
}

std::unique_ptr<TCliSession> StartSession(const std::string& tableFile) {
  auto session = std::make_unique<TCliSession>();
  const std::string folder = AppPath();
  const TProgramPlaces places =
      LocateProgramPlaces(folder, ::access(folder.c_str(), W_OK) == 0,
                          std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  std::string problem;
  session->Log = OpenProgramLog(places, problem);
  if (!problem.empty()) Complain(problem);
  try {
    LoadAtoms(tableFile.empty() ? places.DataFolder + "ptable.dat" : tableFile, session->Atoms);
  } catch (const TTableError& error) {
    Complain(error.what());
    return nullptr;
  }
  return session;
}

namespace {

std::string ReadStandardInput() {
  std::string text;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, read);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int ForEachFormula(const std::string& argument,
                   const std::function<bool(const TFormulaItem&)>& one) {
  if (argument != "-") {
    const bool ok = one({argument, false, 0});
    return OutputSucceeded() && ok ? kExitOk : kExitInputError;
  }
  // A byte-order mark (a file saved by a Windows editor) is not part of line 1.
  const std::string whole = ReadStandardInput();
  const std::string_view input = WithoutByteOrderMark(whole);
  bool allOk = true;
  std::size_t begin = 0;
  for (std::size_t line = 1; begin < input.size(); ++line) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string::npos) end = input.size();
    const std::string_view text = Trimmed(input.substr(begin, end - begin));
    begin = end + 1;
    if (text.empty()) continue;
    if (!one({std::string(text), true, line})) allOk = false;
    if (!OutputSucceeded()) return kExitInputError;
  }
  return OutputSucceeded() && allOk ? kExitOk : kExitInputError;
}

void ComplainAbout(const TFormulaItem& item, std::string_view message) {
  if (!item.Batch) {
    Complain(message);
    return;
  }
  std::string text = "line " + std::to_string(item.Line) + ": ";
  text.append(message);
  Complain(text);
}
