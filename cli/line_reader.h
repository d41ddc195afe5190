#pragma once
// Lines of a descriptor (standard input for a batch), read as they come: a batch answers each
// line before it waits for more, whatever the input's length, and holds one line at a time.

#include <cstddef>
#include <string>
#include <vector>

class TLineReader {
 public:
  // Reads `descriptor` (not owned). Lines longer than `maxLineBytes` (not counting the line
  // end, LF or CR LF) are skipped whole, without being held: refused as soon as the limit is
  // passed, their rest skipped by the next call.
  TLineReader(int descriptor, std::size_t maxLineBytes);

  enum class TStatus {
    Line,     // `line` holds the next line, without its line end
    TooLong,  // the next line is longer than the maximum; it is skipped
    End,      // no more input
    Error,    // reading failed: ErrorNumber() tells why
  };
  // The next line; LineNumber() is then its number, from 1. The last line needs no line end.
  // Reads more only when the lines already read are used up.
  TStatus Next(std::string& line);

  std::size_t LineNumber() const { return LineNumber_; }
  int ErrorNumber() const { return ErrorNumber_; }

 private:
  // Refills the buffer; false at the end of the input or on an error.
  bool Fill();
  // Reads up to the end of the current line; false on a read error.
  bool SkipRestOfLine();

  int Descriptor_;
  std::size_t MaxLineBytes_;
  std::vector<char> Buffer_;
  std::size_t Begin_ = 0;
  std::size_t End_ = 0;
  std::size_t LineNumber_ = 0;
  int ErrorNumber_ = 0;
  bool Ended_ = false;
  bool Skipping_ = false;  // the rest of a line refused as too long is still to be skipped
};
