/*
 * Turns a typed formula, or an ion made from it, into an isotope pattern with table lines, chart
 * points, axis limits and CSV rows. CalculateMass clears the floating-point faults and hands
 * control to RunMass, which reads the elements, applies the ion, computes the pattern, converts it
 * to m/z and then fills the lines and points. A refusal at any stage goes into MainMemoLine and
 * ends the run, while a TFloatFault replaces everything but the notes. The line and CSV functions
 * only format a finished result.
 */
#include "isotope/mass_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/formula_reading.h"
#include "chem/numbers.h"
#include "isotope/isotope_pattern.h"
#include "log/float_fault.h"

namespace {

// The elements of the formula, or the line that refuses it.
std::optional<std::string> CheckElements(const TAtomTable& atoms, const TComposition& composition,
                                         std::vector<TElementAtoms>& elements) {
  // Every symbol is looked up before any count is checked, so an undefined atom is reported ahead
  // of a bad count. Each entry keeps a pointer into the atom table, which must outlive `elements`.
  for (const TElementCount& item : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    if (atom == nullptr) return "Undefined atom: " + item.Symbol;
    if (!atom->Isotopes) return "Isotopes are not defined for: " + item.Symbol;
    elements.push_back({item.Symbol, &*atom->Isotopes, 0});
  }
  // An isotope pattern is made of whole atoms: a fractional count would be silently cut.
  // Checked on the double, so that no out-of-range value is ever converted.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Pairs elements[i] with Items()[i] by position, which holds only if `elements` was empty on
    // entry.
    const double count = composition.Items()[i].Count;
    // The range test is negated so that NaN, which fails both comparisons, is refused too. A count
    // of 2.5 passes the range but differs from its truncation, 2.
    if (!(count >= kMinElementCount && count <= kMaxElementCount) || count != std::trunc(count))
      return "The count of " + elements[i].Symbol +
             " must be a whole number from 1 to 32767, not " + FormatGeneral(count);
    elements[i].Count = static_cast<int>(count);
  }
  return std::nullopt;
}

void RunMass(const TAtomTable& atoms, const TMassInput& input, TMassResult& result) {
  TComposition molecule;
  std::vector<TElementAtoms> elements;
  int charge = 0;
  if (auto refusal =
          MassElements(atoms, input.Formula, elements, &result.Notes, &molecule, &charge)) {
    result.MainMemoLine = std::move(refusal);
    return;
  }
  // A charged formula is itself the ion, [M]2- for SO4^2-: no other ion can be made of it.
  TSpectrumInput spectrum = input.Spectrum;
  // A blank ion or one that parses as neutral, such as "M", is accepted beside a charged formula.
  // Any other text, even one that does not parse, gets the same refusal.
  if (charge != 0) {
    if (spectrum.Ion.find_first_not_of(' ') != std::string::npos) {
      std::string error;
      const auto ion = ParseIon(spectrum.Ion, atoms, error);
      if (!ion || !ion->Neutral()) {
        result.MainMemoLine = kChargedFormulaWithIon;
        return;
      }
    }
    TIon ion;
    ion.Charge = charge;
    spectrum.Ion = ion.Text();
  }
  TComposition ionAtoms;
  if (auto refusal = SpectrumAtoms(atoms, molecule, spectrum, result.Spectrum, ionAtoms)) {
    result.MainMemoLine = std::move(refusal);
    return;
  }
  if (!result.Spectrum.Ion.Neutral()) {
    // The list still holds the neutral molecule's elements. CheckElements appends and matches by
    // index, so without this the ion's counts would land on the wrong entries.
    elements.clear();
    if (auto refusal = MassElements(atoms, ionAtoms, elements)) {
      result.MainMemoLine = std::move(refusal);
      return;
    }
  }
  CheckFloatFaults();

  // The pattern shown, and the pattern combined at 0.5 Da for the most abundant mass unless
  // the pattern shown is that one; from 0.5 Da on both group the same nucleon bins.
  TIsotopePattern pattern;
  TIsotopePattern half;
  if (input.UseCombine) {
    const double typed = ReadTypedNumber(input.Threshold);
    CheckFloatFaults();
    // Written so that a NaN or anything not above the minimum falls back to the minimum.
    const double threshold = typed > kMinCombineThreshold ? typed : kMinCombineThreshold;
    result.CombineThreshold = threshold;
    if (threshold >= kWholeBinThreshold) {
      TIsotopePattern bins = NucleonPattern(elements);
      // CombinedBins gets a copy here because the bins are moved into the shown pattern next. At
      // exactly 0.5 `half` stays empty, as the shown pattern serves for both.
      if (threshold != 0.5 && !bins.Refusal) half = CombinedBins(bins, 0.5);
      pattern = CombinedBins(std::move(bins), threshold);
    } else {
      pattern = CombinedPattern(elements, threshold);
    }
  } else {
    TFineStructure fine = FineStructure(elements);
    pattern.Refusal = std::move(fine.Refusal);
    if (!pattern.Refusal) pattern.Peaks = WidenedPeaks(fine.Peaks);
  }
  if (pattern.Refusal) {
    result.MainMemoLine = std::move(pattern.Refusal);
    return;
  }
  // The peaks a profile is drawn from: the fine structure, or the nucleon bins where the
  // profile is too broad to show more.
  TIsotopePattern drawn;
  // A resolving power outside the limits leaves `drawn` empty and sets no refusal here.
  if (spectrum.Profile) {
    const double power = ReadTypedNumber(spectrum.ResolvingPower);
    if (power >= kMinResolvingPower && power <= kMaxResolvingPower)
      drawn = ProfilePattern(elements, power);
  }
  // An unset CombineThreshold also compares unequal to 0.5, so an uncombined run gets its 0.5 Da
  // pattern here, as does a threshold below 0.5.
  if (result.CombineThreshold != 0.5 && half.Peaks.empty()) half = CombinedPattern(elements, 0.5);
  CheckFloatFaults();
  TPeakList& peaks = pattern.Peaks;
  for (TPeakList* list : {&peaks, &drawn.Peaks, &half.Peaks}) {
    ToMassToCharge(*list, result.Spectrum.Ion.Charge);
    for (const TIsotopePeak& peak : *list) {
      // Negated so that NaN is refused along with zero and negative values.
      if (!(peak.Mass > 0)) {
        result.MainMemoLine = kMassToChargeNotAboveZero;
        return;
      }
    }
  }
  // Must come before the sort and scaling below: at a threshold of 0.5 the list passed is `peaks`
  // itself, whose intensities are still fractions of the whole.
  FinishSpectrum(spectrum, result.CombineThreshold == 0.5 ? peaks : half.Peaks, drawn.Peaks,
                 result.Spectrum);
  if (drawn.Refusal && !result.Spectrum.ProfileRefusal)
    result.Spectrum.ProfileRefusal = drawn.Refusal;

  // Nothing had to be raised: every peak above the pruning threshold is there.
  result.Lines.push_back("Threshold %: " + FormatGeneral(kPatternThreshold * 100));
  std::string header = "Mass ";
  PadText(header, 14, ' ');
  result.Lines.push_back(header + "%");

  result.PruningThreshold = kPatternThreshold;
  SortPeaksByIntensity(peaks);
  // A copy, not a reference: the first pass of the loop rescales peaks[0] to 100, and the later
  // peaks still need the original value.
  const long double top = peaks.front().Intensity;
  double lightest = 0.0;
  double heaviest = 0.0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    TIsotopePeak& peak = peaks[i];
    peak.Intensity = peak.Intensity / top * 100.0L;
    // Skips rather than stops, since peaks beyond the chart's limit must still be scaled to
    // percent for result.Peaks. The sort above means the chart and table keep the most intense
    // ones.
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
  const double threshold = result.CombineThreshold.value_or(0.5);
  const int charges = std::max(1, std::abs(result.Spectrum.Ion.Charge));
  // The threshold is in daltons but the axis is in m/z, so 0.5 Da at charge 2 becomes 0.25. It
  // also keeps the axis from having zero width when there is a single peak; charge 0 counts as 1
  // to avoid dividing by zero.
  const double margin = std::max(threshold / charges, kAxisMarginFraction * (heaviest - lightest));
  result.AxisMax = heaviest + margin;
  result.AxisMin = lightest - margin;
  result.Peaks = std::move(peaks);
  CheckFloatFaults();
}

}  // namespace

// Notes are handed over before the refusal is tested, so they reach the caller even when the
// formula is refused. `composition` is filled even if CheckElements refuses, but not when the
// reading itself fails.
std::optional<std::string> MassElements(const TAtomTable& atoms, const std::string& formula,
                                        std::vector<TElementAtoms>& elements,
                                        std::vector<std::string>* notes, TComposition* composition,
                                        int* charge) {
  TFormulaReading reading = ReadFormula(formula, atoms);
  if (notes != nullptr) *notes = std::move(reading.Notes);
  if (reading.Refusal) return reading.Refusal;
  if (charge != nullptr) *charge = reading.Exp.Charge;
  TComposition summed = SumAtoms(reading.Exp);
  auto refusal = CheckElements(atoms, summed, elements);
  if (composition != nullptr) *composition = std::move(summed);
  return refusal;
}

std::optional<std::string> MassElements(const TAtomTable& atoms, const TComposition& composition,
                                        std::vector<TElementAtoms>& elements) {
  return CheckElements(atoms, composition, elements);
}

namespace {

// Fixed notation with 6 decimals and '.', for files that other programs read.
std::string CsvNumber(double value) {
  // Room for the longest double in fixed notation: a sign, 309 digits, the point and 6 decimals
  // make 317 characters.
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
  return std::string(buffer, end);
}

}  // namespace

TMassResult CalculateMass(const TAtomTable& atoms, const TMassInput& input, TLog& /*log*/) {
  TMassResult result;
  ClearFloatFaults();
  try {
    RunMass(atoms, input, result);
  } catch (const TFloatFault& fault) {
    // The notes are moved out first because the reset discards everything RunMass had filled in
    // before the fault.
    std::vector<std::string> notes = std::move(result.Notes);
    result = TMassResult();
    result.Notes = std::move(notes);
    result.Fault = fault.what();
  }
  return result;
}

std::vector<std::string> TMassResult::TableLines() const {
  std::vector<std::string> lines = SpectrumLines(Spectrum);
  lines.insert(lines.end(), Lines.begin(), Lines.end());
  return lines;
}

std::vector<std::string> TMassResult::WindowLines() const {
  std::vector<std::string> lines = Notes;
  const std::vector<std::string> table = TableLines();
  lines.insert(lines.end(), table.begin(), table.end());
  return lines;
}

std::vector<std::string> TMassResult::TabSeparatedLines() const {
  // The table's lines are "Name: value", or two columns padded with blanks.
  std::vector<std::string> rows;
  for (const std::string& line : TableLines()) {
    const std::size_t colon = line.find(": ");
    const std::size_t blank = line.find(' ');
    const std::size_t next = line.find_first_not_of(' ', blank);
    // The colon is tested first because a name may contain a blank: "Threshold %: 0.001" must
    // split after "Threshold %", not after "Threshold". A line with neither separator passes
    // through whole.
    if (colon != std::string::npos) {
      rows.push_back(line.substr(0, colon) + "\t" + line.substr(colon + 2));
    } else if (next != std::string::npos) {
      rows.push_back(line.substr(0, blank) + "\t" + line.substr(next));
    } else {
      rows.push_back(line);
    }
  }
  return rows;
}

// Writes every peak in descending intensity, without the table's row limit. A refused or faulted
// result has no peaks and gives the header alone.
std::vector<std::string> MassCsvLines(const TMassResult& result) {
  std::vector<std::string> lines;
  lines.reserve(result.Peaks.size() + 1);
  lines.push_back("mass,intensity");
  for (const TIsotopePeak& peak : result.Peaks)
    lines.push_back(CsvNumber(static_cast<double>(peak.Mass)) + "," +
                    CsvNumber(static_cast<double>(peak.Intensity)));
  return lines;
}
