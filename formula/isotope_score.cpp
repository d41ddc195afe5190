/*
 * Reads the isotope peaks found beside M, calculates the pattern an ion should show, and scores
 * how well the two agree. Both readers give the same TFoundIsotopes in percent of M, but only a
 * peak list fills in each peak's m/z. FitIsotopes chooses its way of comparing by whether that m/z
 * is present. IonPattern supplies the calculated side and must come first, as its peaks are
 * already converted to m/z for the given charge.
 */
#include "formula/isotope_score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chem/numbers.h"
#include "isotope/ion.h"
#include "isotope/isotope_pattern.h"

namespace {

// The mass step of one nucleon in organic molecules (13C − 12C).
constexpr double kNucleonStep = 1.0033548378;
// Shared by both readers, so named peaks and peak lists reach equally far above M.
constexpr int kMaxOffset = 20;

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// A number that fills the whole text, with '.' or ',' as its decimal point.
std::optional<double> WholeNumber(const std::string& text) {
  // A comma is a decimal point, not a thousands separator: "9,2" is read as 9.2.
  std::string point = text;
  std::replace(point.begin(), point.end(), ',', '.');
  // The number must fill the text, so trailing characters are refused. Empty text is tested
  // separately, because a length of 0 would match its size.
  if (point.empty() || LeadingNumberLength(point) != point.size()) return std::nullopt;
  return ReadNumber(point);
}

}  // namespace

std::optional<TFoundIsotopes> ParseIsotopeText(std::string_view text, std::string& error) {
  TFoundIsotopes found;
  const std::string form = "Write the isotope peaks as M+1=9.2;M+2=0.6 (percent of M)";
  std::size_t start = 0;
  const std::string all(text);
  // The comparison includes the end so that empty text and a trailing ';' give one last empty
  // item, which is skipped. Setting start to end + 1 then ends the loop.
  while (start <= all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string item = Trimmed(std::string_view(all).substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    // Inner blanks go too, so "M + 1 = 9.2" is read like "M+1=9.2".
    item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
    const std::size_t equals = item.find('=');
    // The prefix test also ensures that '=' stands at position 2 or later, which the subtraction
    // for offsetText needs.
    if (equals == std::string::npos || item.rfind("M+", 0) != 0) {
      error = form + ", not '" + item + "'";
      return std::nullopt;
    }
    const std::string offsetText = item.substr(2, equals - 2);
    const auto offset = WholeNumber(offsetText);
    const auto intensity = WholeNumber(item.substr(equals + 1));
    // The digits-only test refuses forms such as "1.0", which would pass as a whole number.
    if (!offset || *offset != std::floor(*offset) || *offset < 1 || *offset > kMaxOffset ||
        offsetText.find_first_not_of("0123456789") != std::string::npos) {
      error = "An isotope peak is M+1 to M+" + std::to_string(kMaxOffset) + ", not '" +
              item.substr(0, equals) + "'";
      return std::nullopt;
    }
    if (!intensity || *intensity < 0) {
      error = "The intensity of " + item.substr(0, equals) +
              " must be a number of percent of M, 0 or more";
      return std::nullopt;
    }
    for (const TFoundIsotope& peak : found.Peaks)
      if (peak.Offset == static_cast<int>(*offset)) {
        error = "The peak " + item.substr(0, equals) + " is named twice";
        return std::nullopt;
      }
    // With no m/z set, FitIsotopes places this peak by its offset.
    found.Peaks.push_back({static_cast<int>(*offset), std::nullopt, *intensity});
  }
  if (found.Peaks.empty()) {
    error = form;
    return std::nullopt;
  }
  std::sort(found.Peaks.begin(), found.Peaks.end(),
            [](const TFoundIsotope& a, const TFoundIsotope& b) { return a.Offset < b.Offset; });
  return found;
}

std::optional<TFoundIsotopes> ParsePeakList(std::string_view text, double foundMz, int charge,
                                            std::string& error) {
  struct TPeak {
    double Mz, Intensity;
  };
  std::vector<TPeak> peaks;
  std::size_t start = 0;
  std::size_t lineNumber = 0;
  const std::string all(text);
  while (start < all.size()) {
    std::size_t end = all.find_first_of("\r\n", start);
    if (end == std::string::npos) end = all.size();
    const std::string line = Trimmed(std::string_view(all).substr(start, end - start));
    // A carriage return followed by a line feed counts as one line end, which keeps the line
    // numbers in the errors right. Skipped lines are counted as well.
    if (end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ++end;
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::string field;
    // The added blank closes the last field. Runs of separators give no empty fields.
    for (const char c : line + " ") {
      if (c == ' ' || c == '\t' || c == ';') {
        if (!field.empty()) fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    const auto mz = fields.size() == 2 ? WholeNumber(fields[0]) : std::nullopt;
    const auto intensity = fields.size() == 2 ? WholeNumber(fields[1]) : std::nullopt;
    if (!mz || !intensity || *mz <= 0) {
      error = "Peak list line " + std::to_string(lineNumber) +
              ": write one peak a line as m/z and intensity, as in 137.0790 9.2";
      return std::nullopt;
    }
    // Any line may turn out to be M, whose intensity is the divisor below.
    if (*intensity <= 0) {
      error = "Peak list line " + std::to_string(lineNumber) + ": the intensity must be above 0";
      return std::nullopt;
    }
    peaks.push_back({*mz, *intensity});
  }
  // Neighbouring isotope peaks lie about 1/|charge| apart in m/z, 0.5 for charge 2. Charge 0 is
  // treated as 1.
  const double step = 1.0 / std::max(1, std::abs(charge));
  const TPeak* mono = nullptr;
  // On equal distances the earlier line stays M. The pointer remains valid because peaks is not
  // changed after this.
  for (const TPeak& peak : peaks)
    if (std::abs(peak.Mz - foundMz) < 0.5 * step &&
        (mono == nullptr || std::abs(peak.Mz - foundMz) < std::abs(mono->Mz - foundMz)))
      mono = &peak;
  if (mono == nullptr) {
    error = "The peak list has no peak within 0.5 of the found m/z " + FormatF4(foundMz);
    return std::nullopt;
  }
  TFoundIsotopes found;
  for (const TPeak& peak : peaks) {
    if (&peak == mono) continue;
    const double nucleons = (peak.Mz - mono->Mz) / step;
    // Drops what lies below M or less than half a step above it, and what lies beyond the last
    // offset.
    if (nucleons < 0.5 || nucleons > kMaxOffset + 0.5) continue;
    // At charge 2, a peak 1.0034 above M is 2.007 steps away and becomes M+2. An intensity of 46
    // beside an M of 500 becomes 9.2 percent. Several peaks may share an offset here, each keeping
    // its own m/z.
    found.Peaks.push_back({static_cast<int>(std::lround(nucleons / kNucleonStep)), peak.Mz,
                           100.0 * peak.Intensity / mono->Intensity});
  }
  std::sort(found.Peaks.begin(), found.Peaks.end(),
            [](const TFoundIsotope& a, const TFoundIsotope& b) { return *a.Mz < *b.Mz; });
  // The result may hold no peaks when the list shows only M; FitIsotopes then gives 100.
  return found;
}

std::optional<TPeakList> IonPattern(const TComposition& ion, int charge, const TAtomTable& atoms,
                                    std::optional<double> resolvingPower) {
  std::vector<TElementAtoms> elements;
  double mass = 0.0;
  for (const TElementCount& item : ion.Items()) {
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    // An element without isotope data, or a count outside 1 to 32767, gives no pattern rather than
    // a partial one.
    if (atom == nullptr || !atom->Isotopes || item.Count < 1 || item.Count > 32767)
      return std::nullopt;
    elements.push_back({item.Symbol, &*atom->Isotopes, static_cast<int>(item.Count)});
    mass += item.Count * atom->Mass;
  }
  // The grouping width is in mass, before the division by charge. A mass of 500 at resolving power
  // 10000 gives 0.05; at 500 it would give 1.0 and is capped at 0.5.
  const double threshold = resolvingPower ? std::min(0.5, mass / *resolvingPower) : 0.5;
  TIsotopePattern pattern = CombinedPattern(elements, threshold);
  if (pattern.Refusal) return std::nullopt;
  for (TIsotopePeak& peak : pattern.Peaks)
    peak.Mass = MassToCharge(static_cast<double>(peak.Mass), charge);
  return pattern.Peaks;
}

TIsotopeFit FitIsotopes(const TFoundIsotopes& found, const TPeakList& pattern, double monoMz,
                        int charge, std::optional<double> resolvingPower) {
  TIsotopeFit fit;
  const double step = 1.0 / std::max(1, std::abs(charge));
  // Intensities within `width` of `mz`; the nearest group only when `nearest`.
  auto intensityAt = [&](double mz, double width, bool nearest) {
    // Sums the groups strictly inside the window and remembers the nearest one; `nearest` decides
    // which is returned. With no group inside, either way gives 0.
    long double sum = 0.0L;
    const TIsotopePeak* best = nullptr;
    for (const TIsotopePeak& peak : pattern) {
      const double distance = std::abs(static_cast<double>(peak.Mass) - mz);
      if (distance >= width) continue;
      sum += peak.Intensity;
      if (best == nullptr || distance < std::abs(static_cast<double>(best->Mass) - mz))
        best = &peak;
    }
    if (nearest) return best == nullptr ? 0.0 : static_cast<double>(best->Intensity);
    return static_cast<double>(sum);
  };
  // The floor keeps the window open at a very high resolving power, as a distance equal to the
  // width already counts as outside.
  const double monoWidth = resolvingPower ? std::max(monoMz / *resolvingPower, 1e-6) : 0.5 * step;
  const double mono = intensityAt(monoMz, monoWidth, true);
  for (const TFoundIsotope& peak : found.Peaks) {
    double calculated = 0.0;
    // If the pattern has no peak at M there is nothing to scale by, so the calculated values stay
    // 0 and the found peaks count as unexplained.
    if (mono > 0.0) {
      if (peak.Mz) {
        // A found peak may cover several calculated groups that the instrument does not separate,
        // so their intensities are added.
        const double width = resolvingPower ? *peak.Mz / *resolvingPower : 0.5 * step;
        calculated = 100.0 * intensityAt(*peak.Mz, width, false) / mono;
      } else {
        // Only the nearest group is taken, within half a step of the expected place. For charge 2,
        // M+1 is expected 0.5017 above M.
        calculated = 100.0 *
                     intensityAt(monoMz + peak.Offset * kNucleonStep * step, 0.5 * step, true) /
                     mono;
      }
    }
    const double delta = peak.Intensity - calculated;
    // The constant 0.1 keeps sigma above 0 for a found intensity of 0. Found 9.2 against
    // calculated 8.6 gives a sigma of 0.56 and adds (0.6 / 0.56)² = 1.15; as the only peak it
    // scores about 56.
    const double sigma = 0.05 * peak.Intensity + 0.1;
    fit.ChiSquare += (delta / sigma) * (delta / sigma);
    fit.Deltas.push_back({"M+" + std::to_string(peak.Offset), peak.Intensity, calculated, delta});
  }
  // Dividing by the number of peaks makes the score depend on the average misfit, so a longer list
  // is not penalised for its length. An empty list would divide by zero and is given 100.
  fit.Score =
      found.Peaks.empty()
          ? 100.0
          : 100.0 * std::exp(-fit.ChiSquare / (2.0 * static_cast<double>(found.Peaks.size())));
  return fit;
}
