#include "isotope/mass_command.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "isotope/isotope_distribution.h"
#include "log/float_fault.h"

static_assert(kMaxPatternCombinations == 2000000, "kTooManyCombinations names the cap");

namespace {

struct TElementToExpand {
  const std::vector<TIsotopeIni>* Isotopes;
  int16_t Count;
};

// The elements of the formula, or the line that refuses it.
std::optional<std::string> CheckElements(const TAtomTable& atoms, const TComposition& composition,
                                         std::vector<TElementToExpand>& elements) {
  for (const TElementCount& item : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    if (atom == nullptr) return "Undefined atom: " + item.Symbol;
    if (!atom->Isotopes) return "Isotopes are not defined for: " + item.Symbol;
    elements.push_back({&*atom->Isotopes, 0});
  }
  // A count is an exponent of the element's polynomial: a whole number of atoms, at least
  // one. Checked on the double so that no out-of-range value is ever truncated.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const TElementCount& item = composition.Items()[i];
    if (!(item.Count >= kMinElementCount && item.Count < kMaxElementCount + 1.0))
      return "The count of " + item.Symbol + " must be from 1 to 32767, not " +
             FormatGeneral(item.Count);
    elements[i].Count = static_cast<int16_t>(item.Count);
  }
  return std::nullopt;
}

void RunMass(const TAtomTable& atoms, const TMassInput& input, TLog& log, TMassResult& result) {
  TCHNExp exp;
  std::string error;
  if (!ParseFormula(exp, input.Formula, error, atoms)) {
    result.MainMemoLine = error;
    return;
  }
  std::vector<TElementToExpand> elements;
  if (auto refusal = CheckElements(atoms, SumAtoms(exp), elements)) {
    result.MainMemoLine = std::move(refusal);
    return;
  }

  TPeakList peaks;
  double threshold = 0.0;
  {
    TIDistribution distribution(log);
    for (const TElementToExpand& element : elements) {
      distribution.AddElement(*element.Isotopes, element.Count);
      // An overflowing multinomial count stops the command before anything is built on it.
      CheckFloatFaults();
    }
    if (!distribution.Calculate(peaks)) {
      result.MainMemoLine = kTooManyCombinations;
      return;
    }
    threshold = distribution.Threshold;
  }
  CheckFloatFaults();

  result.Lines.push_back("Threshold %: " + FormatGeneral(threshold * 100));
  std::string header = "Mass ";
  PadText(header, 14, ' ');
  result.Lines.push_back(header + "%");

  result.PruningThreshold = threshold;
  if (input.UseCombine) {
    const double typed = ReadNumber(input.Threshold);
    result.CombineThreshold = typed > 0.01 ? typed : 0.01;
    CombinePeaks(peaks, *result.CombineThreshold);
  }
  SortPeaksByIntensity(peaks);

  const long double top = peaks.front().Intensity;
  double lightest = 0.0;
  double heaviest = 0.0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    TIsotopePeak& peak = peaks[i];
    peak.Intensity = peak.Intensity / top * 100.0L;
    if (i >= kMaxChartPeaks) continue;
    const TChartPoint point{static_cast<double>(peak.Mass), static_cast<double>(peak.Intensity)};
    result.Points.push_back(point);
    if (i == 0 || point.Mass > heaviest) heaviest = point.Mass;
    if (i == 0 || point.Mass < lightest) lightest = point.Mass;
    if (i < kMaxTablePeaks) {
      std::string line = FormatF4(point.Mass);
      PadText(line, 14, ' ');
      result.Lines.push_back(line + FormatF4(point.Intensity));
    }
  }
  result.AxisMax = heaviest + 10;
  result.AxisMin = lightest - 10;
  result.Peaks = std::move(peaks);
  CheckFloatFaults();
}

// Fixed notation with 6 decimals and '.', for files that other programs read.
std::string CsvNumber(double value) {
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
  return std::string(buffer, end);
}

}  // namespace

TMassResult CalculateMass(const TAtomTable& atoms, const TMassInput& input, TLog& log) {
  TMassResult result;
  ClearFloatFaults();
  try {
    RunMass(atoms, input, log, result);
  } catch (const TFloatFault& fault) {
    result = TMassResult();
    result.Fault = fault.what();
  }
  return result;
}

std::vector<std::string> MassCsvLines(const TMassResult& result) {
  std::vector<std::string> lines;
  lines.reserve(result.Peaks.size() + 1);
  lines.push_back("mass,intensity");
  for (const TIsotopePeak& peak : result.Peaks)
    lines.push_back(CsvNumber(static_cast<double>(peak.Mass)) + "," +
                    CsvNumber(static_cast<double>(peak.Intensity)));
  return lines;
}
