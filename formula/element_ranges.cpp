/*
 * Turns typed element ranges into a list and back into text, and supplies default limits. The
 * parser strips separators, then reads a symbol and its optional counts in turn, checking each
 * symbol against the atom table. The first problem fills the error text and ends the parse without
 * a result.
 */
#include "formula/element_ranges.h"

#include "chem/monoisotopic_mass.h"

const std::vector<TElementRange>& DefaultElementRanges() {
  static const std::vector<TElementRange> ranges = {
      {"C", 0, 100}, {"H", 0, 200}, {"N", 0, 10}, {"O", 0, 20}, {"S", 0, 5},
      {"P", 0, 3},   {"F", 0, 10},  {"Cl", 0, 5}, {"Br", 0, 3}, {"I", 0, 3}};
  return ranges;
}

// An element without a row in the default list gets 5, so a bare Si, if the atom table accepts it,
// means 0 to 5.
int DefaultMaximum(const std::string& symbol) {
  for (const TElementRange& range : DefaultElementRanges())
    if (range.Symbol == symbol) return range.Max;
  return 5;
}

namespace {

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a whole number at `i`; false when there is none or it is too large.
bool ReadCount(std::string_view text, std::size_t& i, int& value) {
  if (i >= text.size() || !IsDigit(text[i])) return false;
  long number = 0;
  while (i < text.size() && IsDigit(text[i])) {
    number = number * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits is refused early instead of growing toward
    // overflow. On refusal `value` is left unchanged.
    if (number > kMaxRangeCount) return false;
    ++i;
  }
  value = static_cast<int>(number);
  return true;
}

}  // namespace

// On success `error` is left as it was, so callers must judge by the returned optional.
std::optional<std::vector<TElementRange>> ParseElementRanges(std::string_view text,
                                                             const TAtomTable& atoms,
                                                             std::string& error) {
  std::string compact;
  // Separators are dropped, not kept as boundaries: "C 0 - 30" reads as C0-30, but "C1 2" becomes
  // C12.
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != ',' && c != ';') compact += c;
  std::vector<TElementRange> ranges;
  std::size_t i = 0;
  while (i < compact.size()) {
    if (!IsUpper(compact[i])) {
      error =
          "The element ranges must be symbols with their ranges, as in C0-30 H0-60 N0-6, "
          "not '" +
          compact.substr(i) + "'";
      return std::nullopt;
    }
    std::string symbol(1, compact[i++]);
    // A second letter joins the first only when the table holds the pair, as in formulas.
    if (i < compact.size() && IsLower(compact[i]) && atoms.IsTwoLetterAtom(symbol + compact[i]))
      symbol += compact[i++];
    const TAtomIni* atom = atoms.FindAtom(symbol);
    if (atom == nullptr || MostAbundantIsotope(*atom) == nullptr) {
      error = "The element " + symbol + " is not in the element table with its isotopes";
      return std::nullopt;
    }
    for (const TElementRange& range : ranges)
      if (range.Symbol == symbol) {
        error = "The element " + symbol + " is named twice in the ranges";
        return std::nullopt;
      }
    TElementRange range{symbol, 0, DefaultMaximum(symbol)};
    const std::string example = symbol + "0-" + std::to_string(range.Max);
    const std::string form = "The range of " + symbol +
                             " must be written MIN-MAX with whole numbers from 0 to " +
                             std::to_string(kMaxRangeCount) + ", as in " + example;
    if (i < compact.size() && IsDigit(compact[i])) {
      int first = 0;
      if (!ReadCount(compact, i, first)) {
        error = form;
        return std::nullopt;
      }
      // A lone number is the maximum, so C30 means 0 to 30; only a dash after it makes it the
      // minimum.
      range.Max = first;
      if (i < compact.size() && compact[i] == '-') {
        ++i;
        int second = 0;
        if (!ReadCount(compact, i, second)) {
          error = form;
          return std::nullopt;
        }
        range.Min = first;
        range.Max = second;
      }
      if (range.Min > range.Max) {
        error = "The range of " + symbol + " runs from " + std::to_string(range.Min) + " down to " +
                std::to_string(range.Max) + ": write the smaller number first";
        return std::nullopt;
      }
    } else if (i < compact.size() && compact[i] == '-') {
      // A dash without a minimum, as in C-30, is refused rather than read as 0 to 30.
      error = form;
      return std::nullopt;
    }
    // A bare symbol arrives here with 0 and its default maximum. A lower-case letter that did not
    // join the symbol is still unread, and the next round rejects it as a bad start.
    ranges.push_back(range);
  }
  // Empty text and text made only of separators both end here.
  if (ranges.empty()) {
    error = "The element ranges name no element: write them as in C0-30 H0-60 N0-6";
    return std::nullopt;
  }
  return ranges;
}

// Both bounds are always written, so a range entered as C30 comes back as C0-30. An empty list
// gives empty text, which ParseElementRanges refuses.
std::string ElementRangesText(const std::vector<TElementRange>& ranges) {
  std::string text;
  for (const TElementRange& range : ranges) {
    if (!text.empty()) text += ' ';
    text += range.Symbol + std::to_string(range.Min) + "-" + std::to_string(range.Max);
  }
  return text;
}
