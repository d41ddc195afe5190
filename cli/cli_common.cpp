/*
 * Gives the commands their shared start, messages and batch loop. StartSession finds the program's
 * folder, opens the log and loads the element table, returning a session or nullptr.
 * ForEachFormula then feeds one argument, or the lines of standard input, to a callback and turns
 * its answers into the exit status. Results go through stdio's stdout and are checked by
 * OutputSucceeded, which keeps a static flag so that a write failure is told once; messages go to
 * stderr through Complain.
 */
#include "cli/cli_common.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "chem/pasted_text.h"
#include "cli/line_reader.h"
#include "log/log_place.h"
#include "log/standard_streams.h"

std::string AppPath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Appends the program's name so that parent_path() below yields the current folder itself.
  if (error) exe = std::filesystem::current_path() / kProgramName;
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void Complain(std::string_view text) {
  // Every line of a message of several lines starts with the program's name.
  std::string lines;
  // The test comes after the body, so an empty text still gives one line. "a\nb" becomes
  // "zelmora-cli: a" and "zelmora-cli: b"; a text ending in a line break adds a last line with the
  // name alone.
  while (true) {
    const std::size_t end = text.find('\n');
    lines += std::string(kProgramName) + ": ";
    lines.append(text.substr(0, end));
    lines += '\n';
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  std::fwrite(lines.data(), 1, lines.size(), stderr);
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
  // fflush can succeed while the stream still carries the error of an earlier write; with errno
  // cleared, the message is then a plain "write error" instead of one with a stale reason.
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

namespace {

// Whether someone may be waiting for each result as it comes: a terminal, a pipe or a socket.
// A file gets the results in large writes instead.
bool OutputIsWatched() {
  static const bool watched = [] {
    struct stat status {};
    // A failed fstat, as with a closed stdout, counts as watched, so the flush after the first
    // result brings the failure out.
    if (::fstat(STDOUT_FILENO, &status) != 0) return true;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode);
  }();
  return watched;
}

// After each result of a batch: false when stdout failed (said once, as OutputSucceeded does).
bool ResultWritten() {
  // ferror is looked at for files too, so a batch stops soon after a large write has failed,
  // without a flush per line.
  if (OutputIsWatched() || std::ferror(stdout)) return OutputSucceeded();
  return true;
}

}  // namespace

std::string ShippedTableFile() {
  const std::string folder = AppPath();
  return LocateProgramPlaces(folder, false, nullptr, nullptr).DataFolder + "ptable.dat";
}

std::unique_ptr<TCliSession> StartSession(const std::string& tableFile) {
  auto session = std::make_unique<TCliSession>();
  const std::string folder = AppPath();
  const TProgramPlaces places =
      LocateProgramPlaces(folder, ::access(folder.c_str(), W_OK) == 0,
                          std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  std::string problem;
  session->Log = OpenProgramLog(places, problem);
  if (!problem.empty())
    session->Log->TellOnFirstEntry(problem, [](const std::string& note) { Complain(note); });
  session->TableFile = tableFile.empty() ? places.DataFolder + "ptable.dat" : tableFile;
  try {
    LoadAtoms(session->TableFile, session->Atoms);
  } catch (const TTableError& error) {
    Complain(error.what());
    return nullptr;
  }
  return session;
}

namespace {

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
    // OutputSucceeded stands first so that stdout is flushed and checked even when the formula
    // failed.
    return OutputSucceeded() && ok ? kExitOk : kExitInputError;
  }
  if (StandardStreamsAtStart().InputClosed) {
    Complain("standard input is closed");
    return kExitInputError;
  }
  TLineReader reader(STDIN_FILENO, kMaxBatchLineBytes);
  bool allOk = true;
  std::string line;
  while (true) {
    const TLineReader::TStatus status = reader.Next(line);
    if (status == TLineReader::TStatus::End) break;
    if (status == TLineReader::TStatus::Error) {
      // Flushes the results already given so that they come out before the complaint; the answer
      // is not needed, as the run fails either way.
      OutputSucceeded();
      Complain(std::string("standard input: ") + std::strerror(reader.ErrorNumber()));
      return kExitInputError;
    }
    const TFormulaItem item{std::string(), true, reader.LineNumber()};
    if (status == TLineReader::TStatus::TooLong) {
      ComplainAbout(item, "longer than " + std::to_string(kMaxBatchLineBytes) +
                              " bytes; the line was not read");
      allOk = false;
      continue;
    }
    // A byte-order mark (a file saved by a Windows editor) is not part of line 1.
    const std::string_view text =
        Trimmed(reader.LineNumber() == 1 ? WithoutByteOrderMark(line) : std::string_view(line));
    if (text.empty()) continue;
    // Nothing sets allOk back to true, so one failed line makes the whole run end with
    // kExitInputError.
    if (!one({std::string(text), true, reader.LineNumber()})) allOk = false;
    if (!ResultWritten()) return kExitInputError;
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
