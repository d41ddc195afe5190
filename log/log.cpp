#include "log/log.h"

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
  File_ = std::fopen(FileName_.c_str(), "a+");
  if (File_ == nullptr) Error("Cannot create/update log file!");
}

TLog::TLog(std::string fileName, TQuiet) : FileName_(std::move(fileName)) {
  File_ = std::fopen(FileName_.c_str(), "a+");
}

TLog::~TLog() {
  if (File_ != nullptr) std::fclose(File_);
}

void TLog::Write(const std::string& text) {
  if (File_ == nullptr) return;
  std::fputc('\n', File_);
  std::fwrite(text.data(), 1, text.size(), File_);
  std::fflush(File_);
  // A failed write (a full disk) leaves the stream's error flag set; clear it so that the next
  // entry is tried again instead of being refused for good.
  std::clearerr(File_);
}

void TLog::Error(const std::string& text) {
  Header_ = "Error Message:";
  Write(Header_);
  Write(text);
  ShowMessageBox(text, "Error", TBoxKind::Error);
}

void TLog::Raise(const std::string& text) {
  Header_ = "Exeption Message:";
  Write(Header_);
  Write(text);
  throw TDebugExeption(text);
}
