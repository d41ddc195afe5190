/*
 * Turns the typed ion, found m/z and resolving power into the spectrum part of a result, in two
 * stages with the pattern calculation between them. SpectrumAtoms comes first: it fills the ion
 * and the masses, reports the found m/z and hands out the atoms of the pattern. FinishSpectrum
 * then takes peak lists already converted by ToMassToCharge and relies on the ion stored earlier.
 * Only an ion that cannot be read or made refuses the whole input; a bad found m/z, tolerance or
 * resolving power leaves its message in the result and the rest stands. The titles, file names and
 * lines are built from that filled result.
 */
#include "isotope/ms_view.h"

#include <cstdlib>

#include "chem/numbers.h"

namespace {

// Blanks alone count as nothing typed, so they give neither a report nor a refusal, while "abc"
// counts as typed and is judged as a number.
bool Typed(const std::string& text) {
  return text.find_first_not_of(' ') != std::string::npos;
}

// The ion the found m/z refers to, with its formula and m/z, or why it has none.
std::optional<std::string> FoundIon(const TAtomTable& atoms, const TComposition& molecule,
                                    const TSpectrumInput& input, TSpectrumResult& result) {
  // The charged ion's figures were already worked out by SpectrumAtoms. FoundMz may be empty here;
  // ReportFound tests for that afterwards.
  if (!result.Ion.Neutral()) {
    result.FoundIon = result.Ion;
    result.FoundIonFormula = result.Masses.IonFormula;
    result.FoundMz = result.Masses.MonoisotopicMz;
    return std::nullopt;
  }
  const std::string& source = input.Hrms.Source;
  std::string error;
  const auto ion = DefaultFoundIon(source, atoms, error);
  if (!ion) return "The default ion [M+H]+ for " + source + ": " + error;
  // Kept in a local so that result.Masses goes on describing the neutral molecule whose pattern is
  // shown.
  const auto masses = MolecularMasses(molecule, *ion, atoms, error);
  if (!masses) return error;
  result.FoundIon = *ion;
  result.FoundIonFormula = masses->IonFormula;
  result.FoundMz = masses->MonoisotopicMz;
  if (!IsElectronIonisation(source))
    result.FoundNote = "No ion was chosen: the found m/z is compared with " + ion->Text() +
                       ", the default for " + source;
  return std::nullopt;
}

// The report of the found m/z, or why there is none.
void ReportFound(const TAtomTable& atoms, const TComposition& molecule, const TSpectrumInput& input,
                 TSpectrumResult& result) {
  if (!Typed(input.Found)) return;
  const double found = ReadTypedNumber(input.Found);
  // A copy, because a typed tolerance replaces the configured one for this report only.
  THrmsSettings hrms = input.Hrms;
  const bool typedTolerance = Typed(input.TolerancePpm);
  if (typedTolerance) hrms.TolerancePpm = ReadTypedNumber(input.TolerancePpm);
  // The order of this chain matters: FoundIon runs inside a condition, only once both numbers have
  // passed, and fills the fields that the later branches read. The negated comparisons also refuse
  // a NaN, which a plain "found <= 0" would let through.
  if (!(found > 0.0)) {
    result.FoundRefusal = "The found m/z must be a number above 0";
  } else if (typedTolerance && !(hrms.TolerancePpm > 0.0 && hrms.TolerancePpm <= 1e6)) {
    result.FoundRefusal =
        "The tolerance must be a number of ppm above 0, not " + input.TolerancePpm;
  } else if (auto refusal = FoundIon(atoms, molecule, input, result)) {
    result.FoundRefusal = std::move(refusal);
  } else if (!result.FoundMz) {
    result.FoundRefusal =
        "Without whole atoms of isotopic elements the formula has no monoisotopic m/z";
  } else {
    // Both optionals are certain to be set here: FoundIon returned no refusal, and the branch
    // before this one caught an empty FoundMz.
    result.Hrms =
        HrmsReport(*result.FoundIon, result.FoundIonFormula, *result.FoundMz, found, hrms);
    // Over the molecule's pattern the marker says which ion its ppm is reckoned against.
    if (result.Ion.Neutral())
      result.Hrms->Marker = FormatF4(found) + " (" + result.FoundIon->Text() + ", " +
                            FormatF2(result.Hrms->Ppm) + " ppm)";
  }
}

}  // namespace

std::optional<std::string> SpectrumAtoms(const TAtomTable& atoms, const TComposition& molecule,
                                         const TSpectrumInput& input, TSpectrumResult& result,
                                         TComposition& patternAtoms) {
  std::string error;
  const auto ion = ParseIon(input.Ion, atoms, error);
  if (!ion) return error;
  result.Ion = *ion;
  auto masses = MolecularMasses(molecule, *ion, atoms, error);
  if (!masses) return error;
  result.Masses = std::move(*masses);
  // Copied, not moved, since result.Masses keeps its own IonAtoms.
  patternAtoms = result.Masses.IonAtoms;
  // Comes after Ion and Masses are stored, because it reads both. Its refusal stays in
  // result.FoundRefusal and does not stop the pattern.
  ReportFound(atoms, molecule, input, result);
  return std::nullopt;
}

void ToMassToCharge(TPeakList& peaks, int charge) {
  // Charge 0 would divide by zero below.
  if (charge == 0) return;
  // The product keeps the sign of the charge, so a cation loses electron mass and an anion gains
  // it: mass 200 at charge 2 becomes (200 - 0.001097) / 2 = 99.999451, and mass 100 at charge -1
  // becomes 100.000549. Each call shifts the peaks again, so a list must pass through once only.
  const long double electrons = charge * static_cast<long double>(kElectronMass);
  const long double charges = charge < 0 ? -charge : charge;
  for (TIsotopePeak& peak : peaks) peak.Mass = (peak.Mass - electrons) / charges;
}

void FinishSpectrum(const TSpectrumInput& input, const TPeakList& combined, const TPeakList& fine,
                    TSpectrumResult& result) {
  result.MostAbundant = MostAbundantMass(combined);
  result.MassAxisTitle = result.Ion.Neutral() ? "mass" : "m/z";

  if (input.Profile) {
    const double power = ReadTypedNumber(input.ResolvingPower);
    // Both limits are accepted, and a NaN fails both comparisons and so reaches the refusal.
    if (power >= kMinResolvingPower && power <= kMaxResolvingPower) {
      if (std::optional<std::vector<TProfilePoint>> profile = Profile(fine, power)) {
        result.Profile = std::move(*profile);
        // Set only along with a profile, so ChartTitle adds "R = " just when one was drawn.
        result.ResolvingPower = power;
      } else {
        result.ProfileRefusal = kProfileTooLarge;
      }
    } else {
      result.ProfileRefusal = "The resolving power must be a number from " +
                              FormatGeneral(kMinResolvingPower) + " to " +
                              FormatGeneral(kMaxResolvingPower) + ", not " + input.ResolvingPower;
    }
  }
}

std::vector<std::string> SpectrumLines(const TSpectrumResult& result) {
  return MolecularMassLines(result.Masses, result.Ion);
}

std::string ChartTitle(const TSpectrumResult& result) {
  std::string title = result.Masses.Formula;
  if (!result.Ion.Neutral()) title += ", " + result.Ion.WrittenText();
  if (result.ResolvingPower) title += ", R = " + FormatGeneral(*result.ResolvingPower);
  return title;
}

std::string PatternFileStem(const TSpectrumResult& result) {
  const TIon& ion = result.Ion;
  if (ion.Neutral()) return result.Masses.Formula;
  // The typed text "[M+2H]2+" holds the inside of the brackets as a file name wants it.
  const std::string text = ion.Text();
  // For "[M+2H]2+" the bracket closes at index 5, so substr(1, 4) gives "M+2H", and the charge
  // follows as "2+". The number is written even for a single charge: "1+".
  return result.Masses.Formula + "_" + text.substr(1, text.find(']') - 1) + "_" +
         std::to_string(std::abs(ion.Charge)) + (ion.Charge > 0 ? "+" : "-");
}

std::vector<std::string> ProfileCsvLines(const std::vector<TProfilePoint>& profile) {
  std::vector<std::string> lines;
  lines.reserve(profile.size() + 1);
  lines.push_back("mz,intensity");
  // The fixed point matters because the comma separates the columns: a decimal comma would split a
  // value in two.
  for (const TProfilePoint& point : profile)
    lines.push_back(FormatFixedWithPoint(point.Mass, 6) + "," +
                    FormatFixedWithPoint(point.Intensity, 6));
  return lines;
}
