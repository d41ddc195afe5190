/*
 * Builds the elemental-analysis and high-resolution mass sentences from a constant table of
 * styles, one entry a journal. A style is looked up by its enum value, which a typed name can be
 * turned into; the sentence functions then format the numbers with that style's decimals and put
 * them into its templates. Elements are expected in print order before they reach the
 * elemental-analysis sentence. The tolerance check stands apart from the styles: it compares at
 * two decimals even where a style prints one.
 */
#include "report/journal_style.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chem/numbers.h"

namespace {

// Entries fill TJournalStyle by position, so a field added or moved there must be matched here.
// ACS stays first because JournalStyle falls back to entry 0.
const std::array<TJournalStyle, 3> kStyles = {{
    {TJournal::Acs, "acs", "ACS", 2, false, "Anal. Calcd for {F}: {V}", "Found: {V}", ". ", ", ",
     "; ", ".", "HRMS ({S}) m/z: {I} Calcd for {F} {C}; Found {X}.", true, 4},
    {TJournal::Rsc, "rsc", "RSC", 1, true, "{F} requires {V}", "Found: {V}", ". ", ", ", "; ", "%.",
     "HRMS ({S}): m/z calcd for {F} {I} {C}, found {X}.", false, 4},
    {TJournal::Wiley, "wiley", "Wiley-VCH", 2, false, "elemental analysis calcd (%) for {F}: {V}",
     "found: {V}", "; ", " ", ", ", ".", "HRMS ({S}): m/z calcd for {F} {I} {C}, found {X}.", false,
     4},
}};

// `text` with every {key} replaced by its value.
std::string Filled(std::string text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [key, value] : values) {
    const std::string mark = std::string("{").append(key).append("}");
    // The search resumes behind the inserted value, so a value that contains its own mark cannot
    // keep the loop running.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// `values` runs parallel to `elements` and must be at least as long. With RSC's separators and one
// decimal, C 66.65 and H 6.99 become one list of the form "C, 66.7; H, 7.0".
std::string Values(const TJournalStyle& style, const std::vector<std::string>& elements,
                   const std::vector<double>& values) {
  std::string text;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) text += style.ListSeparator;
    text += elements[i];
    text += style.ValueSeparator;
    text += FormatFixedWithPoint(values[i], style.Decimals);
  }
  return text;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

const TJournalStyle& JournalStyle(TJournal journal) {
  for (const TJournalStyle& style : kStyles)
    if (style.Journal == journal) return style;
  return kStyles[0];
}

const std::vector<TJournal>& Journals() {
  // Kept by hand beside kStyles: a new journal has to be added to both.
  static const std::vector<TJournal> journals = {TJournal::Acs, TJournal::Rsc, TJournal::Wiley};
  return journals;
}

std::optional<TJournal> ReadJournalName(std::string_view name) {
  for (const TJournalStyle& style : kStyles) {
    const std::string_view known = style.Name;
    // Sizes are compared first because std::equal reads as many characters of `name` as `known`
    // has.
    if (known.size() == name.size() &&
        std::equal(known.begin(), known.end(), name.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }))
      return style.Journal;
  }
  return std::nullopt;
}

std::string JournalNames() {
  std::string names;
  for (const TJournalStyle& style : kStyles)
    names += (names.empty() ? "" : ", ") + std::string(style.Name);
  return names;
}

std::string EaSentence(const TJournalStyle& style, const std::string& formula,
                       const std::vector<std::string>& elements, const std::vector<double>& calcd,
                       const std::vector<double>& found) {
  const std::string calcdPart =
      Filled(style.Calcd, {{"F", formula}, {"V", Values(style, elements, calcd)}});
  const std::string foundPart = Filled(style.Found, {{"V", Values(style, elements, found)}});
  // End closes whichever part comes second, so for RSC its "%." lands after the calculated values
  // and not after the found ones.
  return (style.FoundFirst ? foundPart : calcdPart) + style.PartSeparator +
         (style.FoundFirst ? calcdPart : foundPart) + style.End;
}

std::string HrmsSentence(const TJournalStyle& style, const std::string& source,
                         const std::string& writtenIon, const std::string& typedIon,
                         const std::string& ionFormula, double calcd, double found) {
  return Filled(style.Hrms, {{"S", source},
                             {"I", style.WrittenIon ? writtenIon : typedIon},
                             {"F", ionFormula},
                             {"C", FormatFixedWithPoint(calcd, style.MzDecimals)},
                             {"X", FormatFixedWithPoint(found, style.MzDecimals)}});
}

std::vector<std::string> PrintOrder(std::vector<std::string> elements) {
  // For {"S", "N", "Cl"} the ranks are 3, 2, 3: N goes first, and the tie at 3 is settled by
  // bytes, Cl before S.
  const auto rank = [](const std::string& e) {
    return e == "C" ? 0 : e == "H" ? 1 : e == "N" ? 2 : 3;
  };
  std::sort(elements.begin(), elements.end(), [&](const std::string& a, const std::string& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  return elements;
}

bool WithinOnPrinted(double found, double calcd, double tolerance) {
  // Formatting and reading back yields the value as printed. The 1e-9 below absorbs binary
  // rounding in the tolerance itself.
  const double printedFound = ReadNumber(FormatFixedWithPoint(found, 2));
  const double printedCalcd = ReadNumber(FormatFixedWithPoint(calcd, 2));
  // The difference of two two-decimal numbers, itself read at two decimals, so that 0.40 is
  // 0.40 and not 0.39999999999999858.
  return ReadNumber(FormatFixedWithPoint(std::fabs(printedFound - printedCalcd), 2)) <=
         tolerance + 1e-9;
}
