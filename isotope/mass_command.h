#pragma once
// Calculate Mass: the isotope pattern of a formula as a value that the isotope pattern window
// and the terminal print the same way: the lines of the window's table, the chart's bars and
// its mass range, or the one line for the main window's memo when the input is refused.

#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "isotope/isotope_peak.h"
#include "isotope/ms_view.h"
#include "isotope/nucleon_bins.h"
#include "log/log.h"

// What the user set: the formula, the box "Use" of "Combined masses" and the threshold text
// beside it, read by the leading-number rule with the user's decimal separator beside '.'
// (ReadTypedNumber: "2.5x" gives 2.5, "0,02" under a comma separator 0.02); a value of 0.01 Da
// or less, or a text that is not a number, combines with 0.01 Da.
struct TMassInput {
  std::string Formula;
  bool UseCombine = true;
  std::string Threshold = "0.5";
  // The ion, a found m/z and the profile; the pattern is the ion's.
  TSpectrumInput Spectrum = {};
};

// One bar of the chart, in double precision.
struct TChartPoint {
  double Mass = 0.0;       // daltons
  double Intensity = 0.0;  // percent of the most intense peak (100)
};

// Peaks are combined within at least this many daltons.
inline constexpr double kMinCombineThreshold = 0.01;

// Every element count must be a whole number in this range.
inline constexpr int kMinElementCount = 1;
inline constexpr int kMaxElementCount = 32767;
// The mass axis reaches this fraction of the bars' span beyond them, at least.
inline constexpr double kAxisMarginFraction = 0.05;
// At most this many peaks get a table line, and this many a bar.
inline constexpr std::size_t kMaxTablePeaks = 101;
inline constexpr std::size_t kMaxChartPeaks = 5000;

inline constexpr const char* kMassToChargeNotAboveZero =
    "The m/z of this ion would not be above 0: its atoms weigh less than the electrons it "
    "lost";

struct TMassResult {
  // Set when the input was refused; then nothing else is set (but Notes) and no window opens.
  // One of:
  //   the parser's message ("Please, check brackets!", ...), or kFormulaHasNoAtoms ("", "()",
  //   "C0");
  //   "Undefined atom: " + symbol, "Isotopes are not defined for: " + symbol (the first
  //   failing symbol only);
  //   "The count of " + symbol + " must be a whole number from 1 to 32767, not " + count
  //   (general format: "not 1.9", "not 0", "not 40000");
  //   a refusal of the pattern engine (isotope/isotope_pattern.h): an element whose isotopes
  //   cannot make a pattern, or kTooManyFinePeaks for peaks not combined;
  //   a refusal of the ion (ParseIon, IonComposition), after those of the molecule;
  //   kChargedFormulaWithIon for a charged formula given an ion: a charged formula (NH4^+,
  //   SO4^2-) is itself the ion [M]z, its masses m/z = (m − z·me)/|z|;
  //   kMassToChargeNotAboveZero for an ion lighter than the electrons it lost (only an element
  //   table of made-up masses below a millidalton holds one).
  std::optional<std::string> MainMemoLine;
  // The window's memo: "Threshold %: " + the pruning threshold in percent (general format:
  // "0.001": peaks below 0.001 % of the largest are left out), the header "Mass          %", then
  // one line per peak, most intense first, at most 101: mass in "0.0000" padded with blanks to 14
  // characters, relative intensity in "0.0000". The first peak line ends in "100.0000".
  std::vector<std::string> Lines;
  // The bars, most intense first, at most 5000.
  std::vector<TChartPoint> Points;
  // The bottom axis: the bars' span with a margin either side of the larger of one combining
  // threshold (0.5 Da when not combining; for an ion in m/z, the threshold per charge) and
  // kAxisMarginFraction of the span. C8H9NO at 0.5 Da: 134.5684 to 139.5759.
  double AxisMin = 0.0;
  double AxisMax = 0.0;
  // Every peak after combining, most intense first, Intensity relative to the first (100);
  // a combined peak's Mass is the centroid of its isotopic compositions.
  TPeakList Peaks;
  // The pruning threshold of the "Threshold %" line, a fraction (0.00001 is 0.001 %).
  double PruningThreshold = 0.0;
  // The distance in daltons within which peaks were combined (at least 0.01); none when
  // combining was off.
  std::optional<double> CombineThreshold;
  // Set when a floating-point fault stopped the command (a threshold text beyond a double:
  // "Floating point overflow"); then nothing else is set.
  std::optional<std::string> Fault;
  // The notes on text of the formula that was not read (ReadFormula), one line each, whatever
  // the outcome: the window adds them to the main memo, the terminal writes them on stderr.
  //   "CuSO4*5H2O" -> {"The formula was read up to \"CuSO4\"; \"*5H2O\" was not read."}
  std::vector<std::string> Notes;

  // The ion, the molecule's masses, the found m/z's report and the profile. With an ion, every
  // mass of Lines, Points, AxisMin/AxisMax and Peaks is an m/z.
  TSpectrumResult Spectrum;

  // The lines of the molecule's masses (SpectrumLines), then Lines: what the terminal prints.
  std::vector<std::string> TableLines() const;
  // The window's memo: Notes, then TableLines.
  std::vector<std::string> WindowLines() const;
  // TableLines as tab-separated text, for a spreadsheet: each "Name: value" line as name, tab,
  // value ("Monoisotopic Mass\t135.0684", "Threshold %\t0.001"), then "Mass\t%" and one
  // "mass\tintensity" row per table line ("135.0684\t100.0000"), the user's decimal separator.
  std::vector<std::string> TabSeparatedLines() const;

  // True when there is a pattern to show.
  bool HasPattern() const { return !MainMemoLine && !Fault; }
};

// The elements of `formula` (symbols in the order SumAtoms gives, whole counts) appended to
// `elements`, as Calculate Mass checks them; or the line that refuses the formula (see
// TMassResult::MainMemoLine; a formula without atoms is refused first, then the symbols are
// checked before the counts). `notes` (when given) receives the notes on text the formula
// reading left out (ReadFormula), `composition` (when given) the formula's composition.
//   "C6H12O6" -> {C 6, H 12, O 6};  "C1.9H2" -> "The count of C must be a whole number from 1
//   to 32767, not 1.9"
// `charge` (when given) receives the formula's own charge (SO4^2-: -2), 0 for a neutral one.
std::optional<std::string> MassElements(const TAtomTable& atoms, const std::string& formula,
                                        std::vector<TElementAtoms>& elements,
                                        std::vector<std::string>* notes = nullptr,
                                        TComposition* composition = nullptr, int* charge = nullptr);
// The same for a composition whose symbols are those of a formula (an ion's).
std::optional<std::string> MassElements(const TAtomTable& atoms, const TComposition& composition,
                                        std::vector<TElementAtoms>& elements);

// The refusal of a charged formula (SO4^2-) given an ion as well ([M+H]+).
inline constexpr const char* kChargedFormulaWithIon =
    "The formula already carries a charge: leave out the ion or the charge";

// Runs the command: with "Use" checked the combined pattern (CombinedPattern) at the typed
// threshold, else the fine structure (FineStructure), of the molecule or of the ion chosen
// (input.Spectrum), whose masses are then shown as m/z. The fine structure is also what a
// profile is drawn from, and the pattern combined at 0.5 Da gives the most abundant mass. `log` is
// the program's log, for the internal failures that the command may one day report.
//   C6H12O6 -> Lines {"Threshold %: 0.001", "Mass          %", "180.0634      100.0000",
//                     "181.0668      6.8560", "182.0680      1.4329", ...}
TMassResult CalculateMass(const TAtomTable& atoms, const TMassInput& input, TLog& log);

// Every peak of a pattern as "mass,intensity" rows after the header row "mass,intensity",
// with '.' as the decimal point whatever the user's separator and exactly 6 decimals, rounded
// to nearest: "61.013000,100.000000".
std::vector<std::string> MassCsvLines(const TMassResult& result);
