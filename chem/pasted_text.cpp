#include "chem/pasted_text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Code point of the UTF-8 sequence of `length` bytes at the start of `text`, whose lead byte
// says it has that length; -1 when the sequence is cut short or malformed.
long CodePoint(std::string_view text, std::size_t length) {
  if (text.size() < length) return -1;
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  long point = static_cast<unsigned char>(text[0]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return -1;
    point = (point << 6) | (byte & 0x3F);
  }
  return point;
}

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray continuation byte or worse: kept as it is
}

bool IsOddBlank(long point) {
  return point == 0x00A0 || (point >= 0x2000 && point <= 0x200A) || point == 0x202F ||
         point == 0x205F || point == 0x3000;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string PlainFormulaText(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
    const long point = length > 1 ? CodePoint(text.substr(i), length) : -1;
    if (point >= 0x2080 && point <= 0x2089) {
      plain += static_cast<char>('0' + (point - 0x2080));
    } else if (IsOddBlank(point)) {
      plain += ' ';
    } else {
      const std::size_t kept = point < 0 ? 1 : length;
      plain.append(text.substr(i, kept));
      i += kept;
      continue;
    }
    i += length;
  }
  return plain;
}
