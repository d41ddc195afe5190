#pragma once
// The formula finder: from an m/z found in a high-resolution spectrum (and, when given, the
// intensities of its isotope peaks) to the neutral formulas M whose ion explains it, ranked
// best first. Every formula within the element ranges whose ion's monoisotopic m/z lies
// within the tolerance and that passes the chosen rules is a candidate; none is missed.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "formula/element_ranges.h"
#include "formula/formula_rules.h"
#include "formula/isotope_score.h"

struct TFinderInput {
  double FoundMz = 0.0;  // m/z, above 0
  // Ion texts (ParseIon); each candidate is a formula M with one of them.
  std::vector<std::string> Ions = {"[M+H]+"};
  double TolerancePpm = 5.0;  // above 0
  std::vector<TElementRange> Elements = DefaultElementRanges();
  double RdbeMin = 0.0;
  double RdbeMax = 40.0;
  TRuleSet Rules = TRuleSet::Golden;
  // Found isotope peaks beside M; none: ranked by mass error alone.
  std::optional<TFoundIsotopes> Isotopes;
  // The instrument's resolving power for peaks given by their m/z; none: 0.5 Da groups.
  std::optional<double> ResolvingPower;
  std::size_t Limit = 20;  // candidates kept; 0 keeps all
  std::string Claim;       // a formula whose rank is asked; "" for none
};

// The electron mass, the ions and the ppm follow isotope/ion: ppm = (found − calculated) /
// calculated × 10^6 against the unrounded calculated m/z.
struct TFormulaCandidate {
  std::string Formula;     // M in Hill order: "C8H9NO"
  TComposition Molecule;   // M, Hill order
  std::string Ion;         // the ion as typed back: "[M+H]+"
  std::string IonFormula;  // the ion's Hill formula without charge: "C8H10NO"
  double Mz = 0.0;         // the ion's monoisotopic m/z
  double Ppm = 0.0;
  double Rdbe = 0.0;  // of M
  std::optional<TIsotopeFit> Isotopes;
  // The ranking's one number, 0 to 100: 100 × exp(−(z² + ChiSquare) / (2 (1 + peaks))), z the
  // mass error in units of half the tolerance; the mass error alone without isotopes.
  double Score = 0.0;
  std::size_t Rank = 0;  // 1 for the best
};

struct TClaimRank {
  std::string Formula;              // as the claim was read, Hill order
  std::optional<std::size_t> Rank;  // none when it is not a candidate
  // "C8H9NO ranks 1 of 14 within 5 ppm", or why it is not among them: "C8H9NO is not among
  // the 14 formulas within 5 ppm: its [M+H]+ m/z 136.0757 is 12.40 ppm from the found m/z".
  std::string Line;
};

struct TFinderResult {
  std::vector<TFormulaCandidate> Candidates;  // best first, at most Limit
  std::size_t Count = 0;                      // every candidate, before Limit
  std::optional<TClaimRank> Claim;
  // Set when the input cannot be searched: a bad ion, an element without isotopes, a bad
  // claim formula. The message says what is wrong.
  std::optional<std::string> Refusal;

  // The lines a terminal prints, one candidate a line, best first, and the claim's line:
  //   "C8H9NO            [M+H]+      136.0757    +0.07 ppm    RDBE 5"
  // with " isotopes 97.2 (M+1 -0.31, M+2 +0.02)" when scored; "No formula within 5 ppm of
  // m/z 136.0757" when there is none. The user's decimal separator.
  std::vector<std::string> Lines(double tolerancePpm, double foundMz) const;

  // The candidates as a table: the header ("Rank", "Formula", "Ion", "m/z", "ppm", "RDBE", and
  // "Isotopes", "Deltas" when scored), then one row a candidate with the cells the lines show
  // ("1", "C8H9NO", "[M+H]+", "136.0757", "+0.07", "5", "99.3", "M+1 +0.03, M+2 +0.02").
  std::vector<std::vector<std::string>> TableRows() const;
  // The table as text to paste into a spreadsheet: cells separated by tabs, rows by line ends.
  std::string TableText() const;
};

// "+0.07": a ppm with two decimals and its sign ("0.00" without one).
std::string FormatPpm(double ppm);

// Keeps the residue table of the last alphabet searched, so that a batch of m/z values
// builds it once.
class TFormulaFinder {
 public:
  explicit TFormulaFinder(const TAtomTable& atoms);
  ~TFormulaFinder();
  TFinderResult Find(const TFinderInput& input);

 private:
  struct TCache;
  const TAtomTable& Atoms_;
  std::unique_ptr<TCache> Cache_;
};

// One search with a finder of its own.
TFinderResult FindFormulas(const TAtomTable& atoms, const TFinderInput& input);
