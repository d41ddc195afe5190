#pragma once
// The element ranges of a formula search: which elements a formula may hold, and how many
// atoms of each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/element_table.h"

struct TElementRange {
  std::string Symbol;
  int Min = 0;
  int Max = 0;
};

// The most atoms of one element a search takes.
inline constexpr int kMaxRangeCount = 9999;

// C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3, in that order.
const std::vector<TElementRange>& DefaultElementRanges();

// The upper end an element named without a range takes: its default above, or 5 for an
// element outside the defaults (Si, Na, B, a metal).
int DefaultMaximum(const std::string& symbol);

// The text of ranges: "C0-100 H0-200 ...", one symbol with its range each, blanks optional
// ("C0-30H0-60N0-6" is the same as "C0-30 H0-60 N0-6"). A symbol without a range takes 0 to
// its default ("C0-30 H N" is C0-30 H0-200 N0-10); a symbol with one number n takes 0 to n.
// Elements not named may not occur. Every symbol must be in the table with isotopes; a
// symbol named twice is refused. None, with `error` set, for a text that is not of this form:
//   "Cl0-x" -> "The range of Cl must be written MIN-MAX with whole numbers, as in Cl0-5"
std::optional<std::vector<TElementRange>> ParseElementRanges(std::string_view text,
                                                             const TAtomTable& atoms,
                                                             std::string& error);

// "C0-100 H0-200 N0-10": the ranges as the field shows them.
std::string ElementRangesText(const std::vector<TElementRange>& ranges);
