// The pattern engine held to oracles that share no code with it, on the element table that
// ships (data/ptable.dat):
//   - small formulas: every isotopic composition listed one by one (isotope/reference);
//   - up to 44 kDa: IsoSpec, fed the masses and abundances of ptable.dat, its fine structure
//     grouped by the same rule;
//   - counts up to 32767: the binomial and multinomial closed forms, and a long-double
//     convolution of nucleon-number distributions written here.
// Tolerance everywhere: every peak of 0.01 % of the base peak or more is there, within 1 mDa
// of the exact centroid and 0.05 percentage points of the exact intensity, and no other.

#include "isotope/isotope_pattern.h"

#include <IsoSpec++/isoSpec++.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "chem/numbers.h"
#include "isotope/mass_command.h"
#include "isotope/profile.h"
#include "isotope/reference/plain_pattern.h"

namespace {

const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtoms("ptable.dat", table);
    return table;
  }();
  return atoms;
}

std::vector<TElementAtoms> Elements(const std::string& formula) {
  std::vector<TElementAtoms> elements;
  const auto refusal = MassElements(ShippedTable(), formula, elements);
  EXPECT_FALSE(refusal.has_value()) << *refusal;
  return elements;
}

void ExpectSamePattern(const TPeakList& tested, const TPeakList& exact) {
  const auto difference = plain::PatternDifference(tested, exact);
  EXPECT_FALSE(difference.has_value()) << *difference;
}

// Peak for peak: the same number of peaks, and each exact peak matched by one tested peak
// within 1e-6 Da whose probability is within 1e-9 of it (relative).
void ExpectPeakForPeak(TPeakList tested, TPeakList exact, double relative = 1e-9) {
  ASSERT_EQ(tested.size(), exact.size());
  auto lighter = [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass < b.Mass; };
  std::sort(tested.begin(), tested.end(), lighter);
  std::vector<bool> used(tested.size(), false);
  for (const TIsotopePeak& peak : exact) {
    auto at =
        std::lower_bound(tested.begin(), tested.end(), TIsotopePeak{peak.Mass - 1e-6L, 0}, lighter);
    bool found = false;
    for (; at != tested.end() && at->Mass <= peak.Mass + 1e-6L && !found; ++at) {
      const std::size_t i = static_cast<std::size_t>(at - tested.begin());
      if (used[i] || std::fabs(static_cast<double>(at->Intensity - peak.Intensity)) >
                         relative * static_cast<double>(peak.Intensity))
        continue;
      used[i] = true;
      found = true;
    }
    EXPECT_TRUE(found) << "no peak at " << static_cast<double>(peak.Mass) << " of probability "
                       << static_cast<double>(peak.Intensity);
    if (!found) return;
  }
}

// Small formulas, every composition enumerated: the fine structure is every composition of at
// least 1e-5 of the most probable one, at its exact mass; combined below 0.5 Da those grouped
// by the rule, from 0.5 Da on the whole nucleon bins grouped by it. Polyisotopic metals at odd
// and even counts, halogens, sulfur, light molecules.
TEST(IsotopePattern, SmallFormulasMatchEveryCompositionPeakForPeak) {
  const char* const formulas[] = {"H2O",    "CO2",     "NH3",     "C2H6O",     "C6H6",
                                  "CHCl3",  "CH2Cl2",  "C6H4Br2", "SO2Cl2",    "H2SO4",
                                  "C8H9NO", "C6H12O6", "Hg3",     "Sn5",       "Zn5",
                                  "Se5",    "B6H4",    "Fe14K3",  "C12O12Ru3", "C2HO11S4F4"};
  for (const char* formula : formulas) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    const TFineStructure fine = FineStructure(elements);
    ASSERT_FALSE(fine.Refusal.has_value());
    ExpectPeakForPeak(WidenedPeaks(fine.Peaks), *plain::Pattern(elements, false, 0.5, 200000));
    for (const double threshold : {0.01, 0.1, 0.3, 0.5, 1.0, 2.5}) {
      SCOPED_TRACE(threshold);
      const TIsotopePattern pattern = CombinedPattern(elements, threshold);
      ASSERT_FALSE(pattern.Refusal.has_value());
      ExpectPeakForPeak(pattern.Peaks, *plain::Pattern(elements, true, threshold, 200000));
    }
  }
}

// A fine structure of exactly the most peaks allowed is listed, one more is refused: ten
// atoms of tin have 32414 compositions of at least 1e-5 of the best (counted here from all
// 92378), and the estimate that refuses the widest patterns at once does not refuse it early.
TEST(IsotopePattern, TheFineStructureIsListedUpToItsLimitAndRefusedBeyond) {
  const std::vector<TElementAtoms> tin = Elements("Sn10");
  const std::size_t count = plain::FineStructure(tin, kPatternThreshold).size();
  ASSERT_GT(count, 30000u);
  const TFineStructure listed = FineStructure(tin, count);
  EXPECT_FALSE(listed.Refusal.has_value());
  EXPECT_EQ(listed.Peaks.size(), count);
  const TFineStructure refused = FineStructure(tin, count - 1);
  EXPECT_EQ(refused.Refusal, std::optional<std::string>(kTooManyFinePeaks));
  EXPECT_TRUE(refused.Peaks.empty());
}

// Molecules with too many compositions to list them all (insulin has 1.6e12): the
// compositions of at least 1e-5 of the best from every element's compositions listed one by
// one, and grouped at 0.01, 0.1 and 0.3 Da. The mass defects of S, O, Br, Ru and 13C keep the
// compositions of one nucleon number apart by millidaltons.
TEST(IsotopePattern, FineStructureIsEveryCompositionAndNarrowGroupsAreMadeFromIt) {
  for (const char* formula : {"C2HO11S4F4", "C6H4Br2", "C12O12Ru3", "C254H377N65O75S6"}) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    const TPeakList exact = plain::FineStructure(elements, kPatternThreshold);
    const TFineStructure fine = FineStructure(elements);
    ASSERT_FALSE(fine.Refusal.has_value());
    ExpectPeakForPeak(WidenedPeaks(fine.Peaks), exact);
    for (const double threshold : {0.01, 0.1, 0.3}) {
      SCOPED_TRACE(threshold);
      const TIsotopePattern pattern = CombinedPattern(elements, threshold);
      ASSERT_FALSE(pattern.Refusal.has_value());
      ExpectPeakForPeak(pattern.Peaks, plain::Grouped(exact, {}, threshold));
    }
  }
  // One 34S and one 18O, 8.4 mDa apart near 406.83 Da: both listed, each at its exact mass.
  const TFineStructure fine = FineStructure(Elements("C2HO11S4F4"));
  int near = 0;
  for (const TFinePeak& peak : fine.Peaks)
    near += std::fabs(static_cast<double>(peak.Mass) - 406.8296) < 0.0001 ||
            std::fabs(static_cast<double>(peak.Mass) - 406.8380) < 0.0001;
  EXPECT_EQ(near, 2);
}

// IsoSpec's fine structure down to all but 1e-7 of the probability, grouped at 0.5 Da.
TPeakList IsoSpecPattern(const std::vector<TElementAtoms>& elements) {
  std::vector<int> isotopes, counts;
  std::vector<std::vector<double>> masses, abundances;
  std::vector<const double*> massRows, abundanceRows;
  for (const TElementAtoms& element : elements) {
    isotopes.push_back(static_cast<int>(element.Isotopes->size()));
    counts.push_back(element.Count);
    auto& m = masses.emplace_back();
    auto& a = abundances.emplace_back();
    for (const TIsotopeIni& isotope : *element.Isotopes) {
      m.push_back(isotope.Mass);
      a.push_back(isotope.Abundance);
    }
  }
  for (std::size_t e = 0; e < elements.size(); ++e) {
    massRows.push_back(masses[e].data());
    abundanceRows.push_back(abundances[e].data());
  }
  IsoSpec::IsoLayeredGenerator generator(
      IsoSpec::Iso(static_cast<int>(elements.size()), isotopes.data(), counts.data(),
                   massRows.data(), abundanceRows.data()),
      1000, 1000, true, 0.9999999);
  TPeakList fine;
  long double total = 0;
  while (total < 0.9999999L && generator.advanceToNextConfiguration()) {
    fine.push_back({generator.mass(), generator.prob()});
    total += generator.prob();
  }
  CombinePeaks(fine, 0.5);
  return fine;
}

// Proteins up to 44 kDa, polyisotopic metals at odd and larger counts, a heteropolyanion,
// halogens: each nucleon cluster a peak at its centroid.
TEST(IsotopePattern, FormulasUpTo44kDaMatchIsoSpecFedTheSameTable) {
  const char* const formulas[] = {"C8H9NO",
                                  "C6H12O6",
                                  "C254H377N65O75S6",
                                  "C100H150O50S10Cl5Br3",
                                  "N6H24Mo7O24",
                                  "C12O12Ru3",
                                  "Sn10",
                                  "Hg10",
                                  "Xe20",
                                  "Mg50",
                                  "Pb20",
                                  "S1001",
                                  "C2000H3000N500O600S20"};
  for (const char* formula : formulas) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    const TIsotopePattern pattern = CombinedPattern(elements, 0.5);
    ASSERT_FALSE(pattern.Refusal.has_value());
    ExpectSamePattern(pattern.Peaks, IsoSpecPattern(elements));
  }
}

// The n-atom distribution of one element over nucleon numbers, from its compositions: every
// composition (multinomial, in logs) of at least 1e-30 of the most probable.
struct TExactBin {
  long double Probability = 0;
  long double Moment = 0;  // Σ probability × mass
};

// Counts of an isotope more than 12 standard deviations (and 12 atoms) from its mean carry
// nothing that counts, and are skipped.
void AddCompositions(const std::vector<TIsotopeIni>& isotopes, int n, std::size_t at, int left,
                     long double logP, long double mass, long long nucleons, long double best,
                     std::map<long long, TExactBin>& bins) {
  const long long offset = std::llround(isotopes[at].Mass - isotopes[0].Mass);
  const long double logA = std::log(static_cast<long double>(isotopes[at].Abundance));
  if (at + 1 == isotopes.size()) {
    const long double p = logP + left * logA - std::lgamma(left + 1.0L);
    if (p < best - 69) return;  // below 1e-30 of the best
    TExactBin& bin = bins[nucleons + left * offset];
    bin.Probability += std::exp(p);
    bin.Moment += std::exp(p) * (mass + left * static_cast<long double>(isotopes[at].Mass));
    return;
  }
  const double a = isotopes[at].Abundance;
  const double spread = 12 * std::sqrt(n * a * (1 - a)) + 12;
  const int from = std::max(0, static_cast<int>(n * a - spread));
  const int to = std::min(left, static_cast<int>(n * a + spread));
  for (int c = from; c <= to; ++c) {
    const long double p = logP + c * logA - std::lgamma(c + 1.0L);
    AddCompositions(isotopes, n, at + 1, left - c, p,
                    mass + c * static_cast<long double>(isotopes[at].Mass), nucleons + c * offset,
                    best, bins);
  }
}

// Long double convolution of nucleon-number distributions (probability and Σ p × mass per
// bin), by repeated squaring, keeping bins down to 1e-25 of the best.
using TExactSeries = std::map<long long, TExactBin>;

TExactSeries Convolve(const TExactSeries& a, const TExactSeries& b) {
  TExactSeries out;
  long double best = 0;
  for (const auto& [i, x] : a)
    for (const auto& [j, y] : b) {
      TExactBin& bin = out[i + j];
      bin.Probability += x.Probability * y.Probability;
      bin.Moment += x.Probability * y.Moment + x.Moment * y.Probability;
      best = std::max(best, bin.Probability);
    }
  std::erase_if(out, [&](const auto& bin) { return bin.second.Probability < best * 1e-25L; });
  return out;
}

TExactSeries ElementByConvolution(const std::vector<TIsotopeIni>& isotopes, int count) {
  TExactSeries atom;
  for (const TIsotopeIni& isotope : isotopes) {
    TExactBin& bin = atom[std::llround(isotope.Mass - isotopes[0].Mass)];
    bin.Probability += isotope.Abundance;
    bin.Moment += static_cast<long double>(isotope.Abundance) * isotope.Mass;
  }
  TExactSeries result{{0, {1, 0}}};
  for (int bit = count; bit > 0; bit >>= 1) {
    if (bit & 1) result = Convolve(result, atom);
    if (bit > 1) atom = Convolve(atom, atom);
  }
  return result;
}

TPeakList AsPeaks(const TExactSeries& bins) {
  TPeakList peaks;
  for (const auto& [nucleons, bin] : bins)
    peaks.push_back({bin.Moment / bin.Probability, bin.Probability});
  return peaks;
}

// Counts up to the limit, where the old expansion overflowed or shifted the envelope: the
// binomial closed form for two isotopes, the multinomial one for S and O, and for tin and
// xenon (whose nucleon numbers spread over hundreds of values) the convolution above.
TEST(IsotopePattern, LargeCountsFollowTheClosedFormsAndTheExactConvolution) {
  const char* const closedForms[] = {"C32767", "Br32767", "Cl32767", "H32767",
                                     "Br2001", "S1001",   "O32767"};
  for (const char* formula : closedForms) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    const std::vector<TIsotopeIni>& isotopes = *elements[0].Isotopes;
    const int n = elements[0].Count;
    // The most probable composition's log-probability bounds what is worth listing.
    long double best = -1e300L;
    std::vector<double> share;
    for (const TIsotopeIni& isotope : isotopes) share.push_back(isotope.Abundance * n);
    {
      long double p = std::lgamma(n + 1.0L);
      for (std::size_t i = 0; i < isotopes.size(); ++i)
        p += std::floor(share[i]) * std::log(static_cast<long double>(isotopes[i].Abundance)) -
             std::lgamma(std::floor(share[i]) + 1.0L);
      best = p;
    }
    std::map<long long, TExactBin> bins;
    AddCompositions(isotopes, n, 0, n, std::lgamma(n + 1.0L), 0, 0, best, bins);
    const TIsotopePattern pattern = CombinedPattern(elements, 0.5);
    ASSERT_FALSE(pattern.Refusal.has_value());
    ExpectSamePattern(pattern.Peaks, AsPeaks(bins));
  }
  for (const char* formula : {"Sn4000", "Xe3000"}) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    const TExactSeries exact = ElementByConvolution(*elements[0].Isotopes, elements[0].Count);
    const TNucleonDistribution bins = NucleonBins(elements);
    ASSERT_FALSE(bins.Refusal.has_value());
    TPeakList tested;
    for (const TNucleonBin& bin : bins.Bins) tested.push_back({bin.Mass, bin.Probability});
    ExpectSamePattern(tested, AsPeaks(exact));
  }
}

// Every element of the table at odd and even counts: the exact convolution above, grouped by
// nucleon number as the rule does for one element up to hundreds of atoms; at the count limit,
// a pattern, and bins that hold the whole probability at the mean mass n × Σ abundance ×
// isotope mass (a closed form).
TEST(IsotopePattern, EveryElementOfTheTableAtEveryCount) {
  const TAtomTable& atoms = ShippedTable();
  for (std::size_t i = 0; i < atoms.Count(); ++i) {
    const TAtomIni& atom = atoms[i];
    if (!atom.Isotopes) continue;
    for (const int count : {1, 2, 3, 8, 51, 301, 32767}) {
      SCOPED_TRACE(atom.Symbol + std::to_string(count));
      const std::vector<TElementAtoms> elements{{atom.Symbol, &*atom.Isotopes, count}};
      const TIsotopePattern pattern = CombinedPattern(elements, 0.5);
      ASSERT_FALSE(pattern.Refusal.has_value());
      if (count <= 301) {
        ExpectSamePattern(pattern.Peaks, AsPeaks(ElementByConvolution(*atom.Isotopes, count)));
        continue;
      }
      // The nucleon bins the pattern is grouped from hold all of it.
      long double total = 0, moment = 0, mean = 0;
      for (const TNucleonBin& bin : NucleonBins(elements).Bins) {
        total += bin.Probability;
        moment += bin.Probability * bin.Mass;
      }
      for (const TIsotopeIni& isotope : *atom.Isotopes)
        mean += count * static_cast<long double>(isotope.Abundance) * isotope.Mass;
      EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-9);
      EXPECT_NEAR(static_cast<double>(moment / total), static_cast<double>(mean), 1e-5);
    }
  }
}

// The exact nucleon bins of a molecule: the convolution above over its elements.
TPeakList ExactBins(const std::vector<TElementAtoms>& elements) {
  TExactSeries molecule{{0, {1, 0}}};
  for (const TElementAtoms& element : elements)
    molecule = Convolve(molecule, ElementByConvolution(*element.Isotopes, element.Count));
  return AsPeaks(molecule);
}

// At 1 and 2.5 Da (and 0.5) whole nucleon bins, grouped by the rule over their centroids:
// halogen- and sulfur-rich molecules where compositions of one nucleon number lie tens of mDa
// apart, insulin, many atoms of polyisotopic elements.
TEST(IsotopePattern, WideThresholdsGroupWholeNucleonBins) {
  for (const char* formula : {"C2HO11S4F4", "C6H4Br2", "C12O12Ru3", "C254H377N65O75S6",
                              "C4H9N3O9S2Cl3", "C40H56O8S4Cl4", "S1001", "Xe20", "Mg50", "Ce19"}) {
    const std::vector<TElementAtoms> elements = Elements(formula);
    const TPeakList bins = ExactBins(elements);
    for (const double threshold : {0.5, 1.0, 2.5}) {
      SCOPED_TRACE(std::string(formula) + " at " + std::to_string(threshold));
      const TIsotopePattern pattern = CombinedPattern(elements, threshold);
      ASSERT_FALSE(pattern.Refusal.has_value());
      ExpectPeakForPeak(pattern.Peaks, plain::Grouped({}, bins, threshold), 1e-7);
    }
  }
  // Insulin at 2.5 Da: the monoisotopic bin shares its group with the bins above it.
  const std::vector<TElementAtoms> insulin = Elements("C254H377N65O75S6");
  const TIsotopePattern pattern = CombinedPattern(insulin, 2.5);
  ASSERT_FALSE(pattern.Refusal.has_value());
  const TPeakList bins = ExactBins(insulin);
  EXPECT_GT(static_cast<double>(pattern.Peaks.back().Mass - bins.front().Mass), 0.5);
  EXPECT_GT(static_cast<double>(pattern.Peaks.back().Intensity),
            2 * static_cast<double>(bins.front().Intensity));
}

// 4000 atoms of tin at 0.5 Da: one peak per nucleon bin of at least 1e-5 of the best, and no
// satellite beside them.
TEST(IsotopePattern, ManyAtomsOfAPolyisotopicMetalGiveOnePeakPerNucleonBin) {
  for (const char* formula : {"Sn4000", "Cd2000"}) {
    SCOPED_TRACE(formula);
    const std::vector<TElementAtoms> elements = Elements(formula);
    TPeakList exact = AsPeaks(ElementByConvolution(*elements[0].Isotopes, elements[0].Count));
    long double best = 0;
    for (const TIsotopePeak& bin : exact) best = std::max(best, bin.Intensity);
    std::erase_if(exact, [&](const TIsotopePeak& p) { return p.Intensity < best * 1e-5L; });
    const TIsotopePattern pattern = CombinedPattern(elements, 0.5);
    ASSERT_FALSE(pattern.Refusal.has_value());
    EXPECT_EQ(pattern.Peaks.size(), exact.size());
    ExpectSamePattern(pattern.Peaks, exact);
  }
}

// Whatever the count, groups of whole bins hold every composition once: all but what lies
// below 0.001 % of the largest peak, at the mean mass Σ n × Σ abundance × isotope mass. Below
// 0.5 Da the fine structure of such molecules has far more than a million peaks: refused.
TEST(IsotopePattern, GroupsOfWholeBinsCountEveryCompositionOnce) {
  for (const char* formula :
       {"Sn32767", "Sn32767Xe32767Hg32767Cd32767", "C32767H32767N32767O32767S32767"}) {
    const std::vector<TElementAtoms> elements = Elements(formula);
    long double mean = 0;
    for (const TElementAtoms& element : elements)
      for (const TIsotopeIni& isotope : *element.Isotopes)
        mean += element.Count * static_cast<long double>(isotope.Abundance) * isotope.Mass;
    for (const double threshold : {2.5, 1.0, 0.5}) {
      SCOPED_TRACE(std::string(formula) + " at " + std::to_string(threshold));
      const TIsotopePattern pattern = CombinedPattern(elements, threshold);
      ASSERT_FALSE(pattern.Refusal.has_value());
      long double sum = 0, moment = 0;
      for (const TIsotopePeak& peak : pattern.Peaks) {
        sum += peak.Intensity;
        moment += peak.Intensity * peak.Mass;
      }
      EXPECT_GE(static_cast<double>(sum), 1.0 - 1e-5);
      EXPECT_LE(static_cast<double>(sum), 1.0 + 1e-9);
      EXPECT_NEAR(static_cast<double>(moment / sum), static_cast<double>(mean), 0.01);
    }
    SCOPED_TRACE(std::string(formula) + " at 0.05");
    const TIsotopePattern narrow = CombinedPattern(elements, 0.05);
    EXPECT_EQ(narrow.Refusal, std::optional<std::string>(kTooManyFinePeaks));
    EXPECT_TRUE(narrow.Peaks.empty());
  }
}

// Where the fine structure is drawn, compositions a fiftieth of the width apart are drawn as
// one: at every sample the profile stays within 0.03 points (of the tallest, 100) of the sum
// of every composition's Gaussian, computed here.
TEST(IsotopePattern, AProfileFromTheFineStructureIsTheSumOfEveryComposition) {
  for (const char* formula : {"C254H377N65O75S6", "C12O12Ru3"}) {
    for (const double power : {100000.0, 1000000.0}) {
      SCOPED_TRACE(std::string(formula) + " at R " + std::to_string(power));
      const std::vector<TElementAtoms> elements = Elements(formula);
      const TIsotopePattern drawn = ProfilePattern(elements, power);
      ASSERT_FALSE(drawn.Refusal.has_value());
      const auto drawnProfile = Profile(drawn.Peaks, power);
      ASSERT_TRUE(drawnProfile.has_value());
      const std::vector<TProfilePoint>& profile = *drawnProfile;
      ASSERT_FALSE(profile.empty());
      const TPeakList fine = plain::FineStructure(elements, kPatternThreshold);
      std::vector<double> exact;
      double top = 0;
      for (const TProfilePoint& point : profile) {
        double sum = 0;
        for (const TIsotopePeak& peak : fine) {
          const double sigma = static_cast<double>(peak.Mass) / power / 2.3548200450309493;
          const double z = (point.Mass - static_cast<double>(peak.Mass)) / sigma;
          sum += static_cast<double>(peak.Intensity) * std::exp(-0.5 * z * z);
        }
        exact.push_back(sum);
        top = std::max(top, sum);
      }
      double worst = 0;
      for (std::size_t i = 0; i < profile.size(); ++i)
        worst = std::max(worst, std::fabs(profile[i].Intensity - exact[i] / top * 100));
      EXPECT_LT(worst, 0.03);
      EXPECT_LT(drawn.Peaks.size(), fine.size());
    }
  }
}

// An antibody of 150 kDa: its fine structure has millions of peaks, but a profile as broad as
// 1.5 Da (R 100 000) or 15 Da (R 10 000) is drawn from its nucleon bins, its tallest sample
// near the mean mass. At R 1 000 000 (0.15 Da) the refusal names a resolving power at which
// the profile can be drawn, below the one typed.
TEST(IsotopePattern, ABroadProfileOfALargeMoleculeIsDrawnFromItsNucleonBins) {
  const char* const antibody = "C6666H10472N1833O1994S56";
  long double mean = 0;
  for (const TElementAtoms& element : Elements(antibody))
    for (const TIsotopeIni& isotope : *element.Isotopes)
      mean += element.Count * static_cast<long double>(isotope.Abundance) * isotope.Mass;
  TLog log("/dev/null");
  for (const char* power : {"10000", "100000", "1000000"}) {
    SCOPED_TRACE(power);
    TMassInput input;
    input.Formula = antibody;
    input.Spectrum.Profile = true;
    input.Spectrum.ResolvingPower = power;
    const TMassResult result = CalculateMass(ShippedTable(), input, log);
    ASSERT_TRUE(result.HasPattern());
    if (std::string(power) == "1000000") {
      ASSERT_TRUE(result.Spectrum.ProfileRefusal.has_value());
      // Widths of at least 0.5 Da over the whole pattern, which starts near 149 950 Da.
      const std::string& refusal = *result.Spectrum.ProfileRefusal;
      const std::size_t at = refusal.find("a resolving power of ");
      ASSERT_NE(at, std::string::npos) << refusal;
      const double suggested = ReadTypedNumber(refusal.substr(at + 21));
      EXPECT_GE(suggested, 149000 / 0.5) << refusal;
      EXPECT_LE(suggested, 150000 / 0.5) << refusal;
      EXPECT_TRUE(result.Spectrum.Profile.empty());
      continue;
    }
    EXPECT_FALSE(result.Spectrum.ProfileRefusal.has_value()) << *result.Spectrum.ProfileRefusal;
    ASSERT_FALSE(result.Spectrum.Profile.empty());
    const TProfilePoint tallest = *std::max_element(
        result.Spectrum.Profile.begin(), result.Spectrum.Profile.end(),
        [](const TProfilePoint& a, const TProfilePoint& b) { return a.Intensity < b.Intensity; });
    EXPECT_NEAR(tallest.Mass, static_cast<double>(mean), 1.5);
  }
}

}  // namespace
