#pragma once
// The isotope distribution done the plain way, on the plain polynomial: every probability is
// multiplied out from the member's factors, one abundance per unit of exponent, each time a
// sort compares two members. Same results as isotope/reference/isotope_distribution.h.

#include <cstdint>
#include <memory>
#include <vector>

#include "chem/element_table.h"
#include "isotope/reference/isotope_distribution.h"
#include "isotope/isotope_peak.h"
#include "isotope/reference/plain_polynom.h"
#include "log/log.h"

namespace plain {

long double MemberProbability(const TPolynomMember& member);
int CompareProbability(const TPolynomMember& a, const TPolynomMember& b);

void CombinePeaks(TPeakList& peaks, double threshold);

struct TIsotopeData {
  std::vector<std::unique_ptr<TIsotopeData>> Children;
  long double Mass = 0.0L;
  long double Probability = 1.0L;
};

void CollectPeaks(const TIsotopeData& node, TPeakList& out, long double mass,
                  long double probability);

class TIDistribution {
 public:
  explicit TIDistribution(TLog& log) : Log_(&log) {}

  void AddElement(const std::vector<TIsotopeIni>& isotopes, int16_t count);
  TPeakList ElementPeaks(const TPolynom& polynom) const;
  // False, with `out` untouched, beyond CombinationCap combinations.
  bool Calculate(TPeakList& out);

  double Threshold = 0.00001;
  int32_t MaxCombinations = 25000;
  int64_t CombinationCap = kMaxPatternCombinations;

 private:
  TLog* Log_;
  std::vector<TPolynom> Polynoms_;
  TIsotopeData Root_;
};

}  // namespace plain
