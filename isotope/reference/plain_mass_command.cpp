/*
 * Computes the isotope pattern of a formula and renders it as text lines, plot points, axis limits
 * and a peak list. Run parses the formula, checks its elements and counts, feeds them to the
 * distribution, optionally groups the peaks, then sorts and scales them to the largest. Input it
 * refuses ends in an early return with MainMemoLine set, while a floating-point fault is thrown
 * through Run and caught in CalculateMass.
 */
#include "isotope/reference/plain_mass_command.h"

#include <algorithm>
#include <cmath>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "isotope/reference/plain_distribution.h"
#include "log/float_fault.h"

namespace plain {

namespace {

void Run(const TAtomTable& atoms, const TMassInput& input, TLog& log, TMassResult& result) {
  TCHNExp exp;
  std::string error;
  if (!ParseFormula(exp, input.Formula, error, atoms)) {
    result.MainMemoLine = error;
    return;
  }
  const TComposition composition = SumAtoms(exp);
  // Checking the whole composition first lets the later loop dereference FindAtom and Isotopes
  // without testing them again.
  for (const TElementCount& item : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    if (atom == nullptr) {
      result.MainMemoLine = "Undefined atom: " + item.Symbol;
      return;
    }
    if (!atom->Isotopes) {
      result.MainMemoLine = "Isotopes are not defined for: " + item.Symbol;
      return;
    }
  }
  for (const TElementCount& item : composition.Items()) {
    // The fraction is dropped before the test, so 1.9 passes as 1 and 0.9 is refused. The upper
    // bound is the largest int16_t, which keeps the cast below in range.
    if (std::trunc(item.Count) < 1 || std::trunc(item.Count) > 32767) {
      result.MainMemoLine = "The count of " + item.Symbol + " must be from 1 to 32767, not " +
                            FormatGeneral(item.Count);
      return;
    }
  }

  TIDistribution distribution(log);
  for (const TElementCount& item : composition.Items()) {
    distribution.AddElement(*atoms.FindAtom(item.Symbol)->Isotopes,
                            static_cast<int16_t>(std::trunc(item.Count)));
    CheckFloatFaults();
  }
  TPeakList peaks;
  if (!distribution.Calculate(peaks)) {
    result.MainMemoLine = kTooManyCombinations;
    return;
  }
  CheckFloatFaults();
  result.Lines.push_back("Threshold %: " + FormatGeneral(distribution.Threshold * 100));
  std::string header = "Mass ";
  PadText(header, 14, ' ');
  result.Lines.push_back(header + "%");
  if (input.UseCombine) {
    double threshold = ReadNumber(input.Threshold);
    // Written as a negation so that a NaN also becomes 0.01.
    if (!(threshold > 0.01)) threshold = 0.01;
    plain::CombinePeaks(peaks, threshold);
  }
  std::sort(peaks.begin(), peaks.end(), [](const TIsotopePeak& a, const TIsotopePeak& b) {
    const int order = b.Intensity > a.Intensity ? 1 : (a.Intensity > b.Intensity ? -1 : 0);
    return order < 0;
  });
  const long double top = peaks[0].Intensity;
  double largest = 0.0;
  double smallest = 0.0;
  for (std::size_t i = 0; i < std::min<std::size_t>(5000, peaks.size()); ++i) {
    const double x = static_cast<double>(peaks[i].Mass);
    const double y = static_cast<double>(peaks[i].Intensity / top * 100.0L);
    result.Points.push_back({x, y});
    // The first peak seeds both limits; otherwise the initial 0.0 would stay the smallest mass.
    if (i == 0 || x > largest) largest = x;
    if (i == 0 || x < smallest) smallest = x;
    if (i <= 100) {
      std::string line = FormatF4(x);
      PadText(line, 14, ' ');
      result.Lines.push_back(line + FormatF4(y));
    }
  }
  result.AxisMax = largest + 10;
  result.AxisMin = smallest - 10;
  // Dividing by the copy in top matters here, because peaks[0] itself is overwritten in the first
  // step.
  for (TIsotopePeak& peak : peaks) peak.Intensity = peak.Intensity / top * 100.0L;
  result.Peaks = peaks;
  CheckFloatFaults();
}

}  // namespace

TMassResult CalculateMass(const TAtomTable& atoms, const TMassInput& input, TLog& log) {
  TMassResult result;
  // Flags left by earlier work would otherwise be reported as a fault of this command.
  ClearFloatFaults();
  try {
    Run(atoms, input, log, result);
  } catch (const TFloatFault& fault) {
    // Drops the lines and points already written, so a fault leaves nothing but its message.
    result = TMassResult();
    result.Fault = fault.what();
  }
  return result;
}

}  // namespace plain
