#pragma once
// The append-only text log `log.data` and the program's two failure reports.
//
// File format: every entry is a line break followed by its text and nothing after it, so a new
// file starts with an empty line and the last line has no terminator until the next entry.
// No time stamps, no tags: only the texts given. Each entry is on disk before the call returns.
//
// The file is opened for appending and each report (its heading and its message) goes to the
// file in one write, so that programs reporting at the same time never interleave their
// entries and a program killed while reporting leaves both entries or neither.

#include <functional>
#include <string>

#include "log/message_box.h"

// Thrown by TLog::Raise after its box was shown: abandons the running command. Constructing one
// shows the box "Internal Debug Exeption" (the spelling is the program's own).
class TDebugExeption {
 public:
  explicit TDebugExeption(const std::string& text);
  // The text the failure was raised with, for front ends that print it (the terminal).
  const std::string& Message() const { return Message_; }

 private:
  std::string Message_;
};

class TLog {
 public:
  // Opens `fileName` for appending (created when missing). When that fails the log stays usable
  // without a file: it reports "Cannot create/update log file!" through Error at once, and later
  // reports still show their boxes but write nothing.
  explicit TLog(std::string fileName);
  // The same without the report: when the open fails the log just stays without a file, and
  // the caller says so where it sees fit (IsOpen() tells). For a log kept in the user's state
  // folder, where a box at every start would only nag.
  struct TQuiet {};
  TLog(std::string fileName, TQuiet);
  // A log without a file, for a program that could not find a place for one.
  TLog() = default;
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Appends one entry: a line break, then `text` exactly as given ('%' and '\' included), in
  // one write. Write errors (a full disk) are ignored. Nothing happens without an open file.
  void Write(const std::string& text);

  // Logs "Error Message:" and `text` as two entries (one write), then shows the box with caption
  // "Error" (TBoxKind::Error) and returns.
  void Error(const std::string& text);

  // Logs "Exeption Message:" and `text` (one write), then throws TDebugExeption(text), whose
  // constructor shows the internal-failure box. Never returns.
  [[noreturn]] void Raise(const std::string& text);

  // For a log without a file: `tell` is given `note` (why there is no file, one sentence for
  // stderr) the first time an entry is to be written, and never otherwise, so that a run with
  // nothing to log says nothing about the log.
  void TellOnFirstEntry(std::string note, std::function<void(const std::string&)> tell);

  const std::string& FileName() const { return FileName_; }
  // Heading of the last report ("Error Message:" or "Exeption Message:"), empty before any.
  const std::string& Header() const { return Header_; }
  bool IsOpen() const { return File_ >= 0; }

 private:
  void Open();
  // Appends `entries` (each a line break and its text) with one write.
  void Append(const std::string& entries);
  // Sets Header_ and logs it and `text` together.
  void Report(const char* heading, const std::string& text);

  std::string FileName_;
  std::string Header_;
  int File_ = -1;  // the file's descriptor, never 0, 1 or 2; -1 without a file
  std::string MissingNote_;
  std::function<void(const std::string&)> TellMissing_;
};
