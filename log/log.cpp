#include "log/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {
TMessageBoxHook& InstalledHook() {
  static TMessageBoxHook hook;
  return hook;
}
}  // namespace

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  return std::exchange(InstalledHook(), std::move(hook));
}

void ShowMessageBox(const std::string& text, const std::string& caption, TBoxKind kind) {
  if (const TMessageBoxHook& hook = InstalledHook()) hook(text, caption, kind);
}

TDebugExeption::TDebugExeption(const std::string& text) : Message_(text) {
  ShowMessageBox(text, "Internal Debug Exeption", TBoxKind::InternalFailure);
}

TLog::TLog(std::string fileName) : FileName_(std::move(fileName)) {
  Open();
  if (!IsOpen()) Error("Cannot create/update log file!");
}

TLog::TLog(std::string fileName, TQuiet) : FileName_(std::move(fileName)) {
  Open();
}

TLog::~TLog() {
  if (File_ >= 0) ::close(File_);
}

void TLog::Open() {
  File_ = ::open(FileName_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  // Opened while a standard descriptor was closed, the log would take its number and receive
  // what the program prints: move it above them.
  if (File_ >= 0 && File_ <= STDERR_FILENO) {
    const int moved = ::fcntl(File_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(File_);
    File_ = moved;
  }
}

void TLog::TellOnFirstEntry(std::string note, std::function<void(const std::string&)> tell) {
  MissingNote_ = std::move(note);
  TellMissing_ = std::move(tell);
}

void TLog::Append(const std::string& entries) {
  if (File_ < 0) {
    if (TellMissing_) std::exchange(TellMissing_, nullptr)(MissingNote_);
    return;
  }
  // One write of the whole: with O_APPEND the kernel puts it at the end in one piece. Only a
  // full disk or a file size limit writes less; the rest is then tried once more, which
  // normally fails as well and is ignored.
  std::size_t written = 0;
  while (written < entries.size()) {
    const ssize_t n = ::write(File_, entries.data() + written, entries.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

void TLog::Write(const std::string& text) {
  Append('\n' + text);
}

void TLog::Report(const char* heading, const std::string& text) {
  Header_ = heading;
  Append('\n' + Header_ + '\n' + text);
}

void TLog::Error(const std::string& text) {
  Report("Error Message:", text);
  ShowMessageBox(text, "Error", TBoxKind::Error);
}

void TLog::Raise(const std::string& text) {
  Report("Exeption Message:", text);
  throw TDebugExeption(text);
}
