/*
 * Splits a byte stream into lines over one fixed buffer. Next copies from the unread span between
 * Begin_ and End_ and calls Fill only once that span is empty, because Fill overwrites the buffer
 * from its start. A line refused as too long leaves Skipping_ set, and the following Next runs
 * SkipRestOfLine first.
 */
#include "cli/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

TLineReader::TLineReader(int descriptor, std::size_t maxLineBytes)
    : Descriptor_(descriptor), MaxLineBytes_(maxLineBytes), Buffer_(kChunk) {}

bool TLineReader::Fill() {
  if (Ended_) return false;
  while (true) {
    // A read interrupted by a signal is retried. End of input and failure both set Ended_, so the
    // descriptor is not read again.
    const ssize_t n = ::read(Descriptor_, Buffer_.data(), Buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ErrorNumber_ = errno;
    if (n <= 0) {
      Ended_ = true;
      return false;
    }
    Begin_ = 0;
    End_ = static_cast<std::size_t>(n);
    return true;
  }
}

bool TLineReader::SkipRestOfLine() {
  while (Begin_ < End_ || Fill()) {
    const char* begin = Buffer_.data() + Begin_;
    const char* end = Buffer_.data() + End_;
    const char* newline = std::find(begin, end, '\n');
    Begin_ += static_cast<std::size_t>(newline - begin);
    if (newline != end) {
      ++Begin_;
      return true;
    }
  }
  return ErrorNumber_ == 0;
}

TLineReader::TStatus TLineReader::Next(std::string& line) {
  line.clear();
  if (Skipping_) {
    Skipping_ = false;
    if (!SkipRestOfLine()) return TStatus::Error;
  }
  // One byte beyond the maximum holds the CR of a CR LF line end.
  const std::size_t keep = MaxLineBytes_ + 1;
  bool any = false;
  while (true) {
    if (Begin_ == End_ && !Fill()) {
      if (ErrorNumber_ != 0) return TStatus::Error;
      if (!any) return TStatus::End;
      break;
    }
    any = true;
    const char* begin = Buffer_.data() + Begin_;
    const char* end = Buffer_.data() + End_;
    const char* newline = std::find(begin, end, '\n');
    const std::size_t take = static_cast<std::size_t>(newline - begin);
    // Tested before appending, so the string never grows past keep bytes. Begin_ stays put, and
    // the later skip finds a newline in this same chunk.
    if (line.size() + take > keep) {
      // Said as soon as it is known, not at the line's end, which may never come (/dev/zero).
      ++LineNumber_;
      line.clear();
      line.shrink_to_fit();
      Skipping_ = true;
      return TStatus::TooLong;
    }
    line.append(begin, take);
    Begin_ += take;
    if (newline != end) {
      ++Begin_;
      break;
    }
  }
  ++LineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // With a maximum of 10, ten bytes and a CR pass but eleven other bytes are refused; the line is
  // already consumed, so Skipping_ stays false.
  if (line.size() > MaxLineBytes_) {
    line.clear();
    return TStatus::TooLong;
  }
  return TStatus::Line;
}
