/*
 * Converts isotope labels to and from an element with a mass number, looks them up in an element's
 * isotope list, and builds their names and records. MassNumber is the one place here where an
 * isotope's mass becomes a whole number, so FindIsotope and MassNumbersText agree on how an
 * isotope is numbered.
 */
#include "chem/nuclide.h"

#include <cmath>

std::optional<TNuclideName> ReadNuclideSymbol(std::string_view symbol) {
  // The shortest label has four characters: two brackets, a digit and a letter.
  if (symbol.size() < 4 || symbol.front() != '[' || symbol.back() != ']') return std::nullopt;
  symbol = symbol.substr(1, symbol.size() - 2);
  std::size_t digits = 0;
  int massNumber = 0;
  while (digits < symbol.size() && symbol[digits] >= '0' && symbol[digits] <= '9') {
    massNumber = massNumber * 10 + (symbol[digits] - '0');
    // Tested after each digit, so a long run of digits ends here before it can overflow the int.
    if (massNumber > kMaxMassNumber) return std::nullopt;
    ++digits;
  }
  const std::string_view element = symbol.substr(digits);
  if (digits == 0 || massNumber == 0 || element.empty() || element.size() > 2) return std::nullopt;
  for (const char c : element)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  // Leading zeros are lost: "[013C]" gives {C, 13}, which NuclideSymbol writes as "[13C]".
  return TNuclideName{std::string(element), massNumber};
}

std::string NuclideSymbol(const TNuclideName& nuclide) {
  return std::string("[").append(std::to_string(nuclide.MassNumber)).append(nuclide.Element) + "]";
}

int MassNumber(const TIsotopeIni& isotope) {
  // Written as a negated range so that a NaN mass also gives 0; the upper bound keeps the rounded
  // value well within an int.
  if (!(isotope.Mass > 0.0 && isotope.Mass < kMaxMassNumber + 1)) return 0;
  return static_cast<int>(std::lround(isotope.Mass));
}

const TIsotopeIni* FindIsotope(const TAtomIni& element, int massNumber) {
  if (!element.Isotopes) return nullptr;
  for (const TIsotopeIni& isotope : *element.Isotopes)
    if (MassNumber(isotope) == massNumber) return &isotope;
  return nullptr;
}

std::string ElementOfSymbol(std::string_view symbol) {
  if (symbol == "D" || symbol == "T") return "H";
  if (const auto nuclide = ReadNuclideSymbol(symbol)) return nuclide->Element;
  return std::string(symbol);
}

std::string ElementName(const TAtomIni& element) {
  std::string name = element.Remark;
  bool plain = !name.empty();
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Tested after lowering, so capitals are fine, but one blank, digit or non-ASCII byte makes
    // the whole field fall back to the symbol.
    plain = plain && c >= 'a' && c <= 'z';
  }
  return plain ? name : element.Symbol;
}

std::string NuclideName(const TAtomIni& element, int massNumber) {
  return ElementName(element) + "-" + std::to_string(massNumber);
}

std::string MassNumbersText(const TAtomIni& element) {
  std::string text;
  if (!element.Isotopes) return text;
  for (const TIsotopeIni& isotope : *element.Isotopes) {
    if (!text.empty()) text += ", ";
    text += std::to_string(MassNumber(isotope));
  }
  return text;
}

TAtomIni NuclideRecord(const TAtomIni& element, const TIsotopeIni& isotope, int massNumber) {
  TAtomIni record;
  record.Symbol = NuclideSymbol({element.Symbol, massNumber});
  record.Mass = isotope.Mass;
  record.Remark = NuclideName(element, massNumber);
  record.Isotopes = std::vector<TIsotopeIni>{{isotope.Mass, 1.0}};
  return record;
}
