/*
 * Shortens text by counting characters, then makes control characters visible. Escaping follows
 * the cut, so an escape is never split, and the result may be longer than 40 characters.
 */
#include "chem/note_quote.h"

#include <cstdio>

namespace {

constexpr std::size_t kQuoteLength = 40;

bool StartsCharacter(unsigned char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
  return (c & 0xC0) != 0x80;
}

std::string Visible(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass the test below 0x20 without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string NoteQuote(std::string_view text, bool keepEnd) {
  std::size_t characters = 0;
  for (const char c : text)
    if (StartsCharacter(static_cast<unsigned char>(c))) ++characters;
  if (characters <= kQuoteLength) return Visible(text);
  // The byte where the kept characters begin (keepEnd) or end.
  std::size_t seen = 0;
  std::size_t cut = 0;
  // Characters to pass before the cut: of 50 with keepEnd, 10 are passed and the last 40 stay.
  const std::size_t wanted = keepEnd ? characters - kQuoteLength : kQuoteLength;
  for (; cut < text.size(); ++cut) {
    if (StartsCharacter(static_cast<unsigned char>(text[cut]))) {
      if (seen == wanted) break;
      ++seen;
    }
  }
  return keepEnd ? "..." + Visible(text.substr(cut)) : Visible(text.substr(0, cut)) + "...";
}
