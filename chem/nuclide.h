#pragma once
// Isotope labels: a nuclide written by its mass number in square brackets, [13C], [2H], [15N],
// [18O], as labelled compounds are written ([13C]6H12O6, H2[18O]), or with a superscript mass
// number (¹³C). The nuclide is one of the isotopes the element table lists for the element:
// its mass number is the whole number nearest to the isotope's mass. A labelled atom weighs
// its nuclide's mass and is a single isotope in the pattern; in the C, H and N percentages it
// counts as its element. D (and T) are hydrogen's nuclides by their own symbols.

#include <optional>
#include <string>
#include <string_view>

#include "chem/element_table.h"

// Mass numbers lie in this range.
inline constexpr int kMaxMassNumber = 999;

struct TNuclideName {
  std::string Element;  // the element's symbol: "C"
  int MassNumber = 0;   // 13
};

// The nuclide a label names: "[13C]" -> {C, 13}; none for any other text.
std::optional<TNuclideName> ReadNuclideSymbol(std::string_view symbol);

// The label of a nuclide, the symbol a parsed formula holds for it: {C, 13} -> "[13C]".
std::string NuclideSymbol(const TNuclideName& nuclide);

// The whole number nearest to the isotope's mass: 13.00335483534 -> 13.
int MassNumber(const TIsotopeIni& isotope);

// The isotope of `element` with that mass number, the first in table order; nullptr when the
// element lists none (or no isotopes at all).
const TIsotopeIni* FindIsotope(const TAtomIni& element, int massNumber);

// The element a symbol counts as in the C, H and N percentages: "[13C]" -> "C", "D" and "T"
// -> "H", any other symbol itself.
std::string ElementOfSymbol(std::string_view symbol);

// The element's name as a sentence writes it: the table's third field in lower case,
// "carbon"; the symbol when that field is not a plain name.
std::string ElementName(const TAtomIni& element);

// The nuclide as a chemist names it: "carbon-13" (ElementName, "C-13" without a name).
std::string NuclideName(const TAtomIni& element, int massNumber);

// The mass numbers of the element's isotopes, as a sentence lists them: "12, 13"; "" without.
std::string MassNumbersText(const TAtomIni& element);

// The element record a label stands for, made from the element's record: Symbol the label,
// Mass the isotope's, Remark the nuclide's name, Isotopes that one isotope at abundance 1.
TAtomIni NuclideRecord(const TAtomIni& element, const TIsotopeIni& isotope, int massNumber);
