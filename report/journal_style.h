#pragma once
// Journal styles of the two characterisation sentences an experimental section prints for a
// compound: the elemental analysis (found against calculated C, H, N, ... percentages) and the
// high-resolution mass (found against calculated m/z). A style is data: the pieces of each
// sentence, its decimals and the order of its parts; the sentences are made from it by one
// function each. Numbers are always written with '.', whatever the user's separator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TJournal { Acs, Rsc, Wiley };

// The pieces of one style. In the templates {F} is the formula (with its solvate, "C8H9NO·0.5H2O"),
// {V} the element values, {S} the ionisation source, {I} the ion, {C} the calculated and {X} the
// found m/z.
struct TJournalStyle {
  TJournal Journal = TJournal::Acs;
  const char* Name = "";   // as --style names it: "acs"
  const char* Title = "";  // as the window lists it: "ACS"
  // Elemental analysis.
  int Decimals = 2;                 // of calculated and found percentages
  bool FoundFirst = false;          // the found part before the calculated one (RSC)
  const char* Calcd = "";           // "Anal. Calcd for {F}: {V}"
  const char* Found = "";           // "Found: {V}"
  const char* PartSeparator = "";   // between the two parts: ". "
  const char* ValueSeparator = "";  // between an element and its value: ", " ("C, 66.65")
  const char* ListSeparator = "";   // between elements: "; "
  const char* End = "";             // after the second part: "." ("%." for RSC)
  // High-resolution mass: the sentence, and whether the ion is written as papers write it
  // ("[M + H]+", spaces and a real minus) or as typed ("[M+H]+").
  const char* Hrms = "";
  bool WrittenIon = true;
  int MzDecimals = 4;
};

// The three styles: ACS (the default; the program's own sentences), RSC and Wiley-VCH.
//   ACS    Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99;
//          N, 9.72.
//          HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.
//   RSC    Found: C, 66.7; H, 7.0; N, 9.7. C8H9NO·0.5H2O requires C, 66.6; H, 7.0; N, 9.7%.
//          HRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760.
//   Wiley  elemental analysis calcd (%) for C8H9NO·0.5H2O: C 66.65, H 6.99, N 9.72; found:
//          C 66.65, H 6.99, N 9.72.
//          HRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760.
const TJournalStyle& JournalStyle(TJournal journal);
const std::vector<TJournal>& Journals();

// The style --style names, in any case ("acs", "RSC", "wiley"); none for any other text.
std::optional<TJournal> ReadJournalName(std::string_view name);
// "acs, rsc, wiley", for a message that lists them.
std::string JournalNames();

// The elemental-analysis sentence of `formula` for `elements` in print order (PrintOrder),
// their calculated and found percentages, rounded to the style's decimals.
std::string EaSentence(const TJournalStyle& style, const std::string& formula,
                       const std::vector<std::string>& elements, const std::vector<double>& calcd,
                       const std::vector<double>& found);

// The high-resolution mass sentence: `source` ("ESI"), the ion as papers write it
// (TIon::WrittenText, "[M + H]+") and as typed (TIon::Text, "[M+H]+"), the ion's Hill formula
// without charge ("C8H10NO"), calculated and found m/z.
std::string HrmsSentence(const TJournalStyle& style, const std::string& source,
                         const std::string& writtenIon, const std::string& typedIon,
                         const std::string& ionFormula, double calcd, double found);

// Elements in the order the sentences list them: C, H, N first, then the others in
// alphabetical (byte) order: {"S", "N", "Cl", "C", "H"} -> {"C", "H", "N", "Cl", "S"}.
std::vector<std::string> PrintOrder(std::vector<std::string> elements);

// Whether found and calculated agree within `tolerance` (percent, absolute) as a referee checks
// them: on the two-decimal values, whatever the style prints. 66.654 against 66.25 with 0.4:
// 66.65 − 66.25 = 0.40, within.
bool WithinOnPrinted(double found, double calcd, double tolerance);
