// Calculate Mass for an ion, a found m/z and a profile.

#include "isotope/ms_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "isotope/mass_command.h"
#include "isotope_fixture.h"
#include "ms_fixture.h"

namespace {

class MsViewTest : public IsotopeTest {
 protected:
  TMassResult Run(const std::string& formula, const TSpectrumInput& spectrum) {
    TMassInput input;
    input.Formula = formula;
    input.Spectrum = spectrum;
    return CalculateMass(Atoms, input, *Log);
  }
  static TSpectrumInput Ion(const std::string& ion) {
    TSpectrumInput spectrum;
    spectrum.Ion = ion;
    return spectrum;
  }

  const TAtomTable Atoms = ShippedTable();
};

// Σ mass × intensity / Σ intensity over the peaks a pattern lists.
double WeightedMean(const TPeakList& peaks) {
  long double weighted = 0.0L, total = 0.0L;
  for (const TIsotopePeak& peak : peaks) {
    weighted += peak.Mass * peak.Intensity;
    total += peak.Intensity;
  }
  return static_cast<double>(weighted / total);
}

const TIsotopePeak& Heaviest(const TPeakList& peaks) {
  return *std::max_element(peaks.begin(), peaks.end(),
                           [](const auto& a, const auto& b) { return a.Mass < b.Mass; });
}

const TIsotopePeak& Lightest(const TPeakList& peaks) {
  return *std::min_element(peaks.begin(), peaks.end(),
                           [](const auto& a, const auto& b) { return a.Mass < b.Mass; });
}

// The ion's pattern is its formula's pattern seen at m/z: (m − z·me)/|z|, intensities unchanged.
TEST_F(MsViewTest, TheIonsPatternIsItsFormulasAtMassToCharge) {
  const struct {
    const char* Ion;
    const char* Formula;
    int Charge;
    double MonoisotopicMz;  // by hand, as in the ion tests
  } cases[] = {
      {"[M+H]+", "C8H10NO", 1, 136.075690},
      {"[M+2H]2+", "C8H11NO", 2, 68.541483},
      {"[M-H]-", "C8H8NO", -1, 134.061137},
      {"[M+Cl]-", "C8H9NOCl", -1, 170.037815},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ion);
    const TMassResult ion = Run("C8H9NO", Ion(c.Ion));
    const TMassResult formula = Run(c.Formula, {});
    ASSERT_TRUE(ion.HasPattern()) << ion.MainMemoLine.value_or("");
    ASSERT_TRUE(formula.HasPattern());
    EXPECT_EQ(ion.Spectrum.Ion.Charge, c.Charge);
    EXPECT_EQ(ion.Spectrum.MassAxisTitle, "m/z");
    ASSERT_EQ(ion.Peaks.size(), formula.Peaks.size());
    for (std::size_t i = 0; i < ion.Peaks.size(); ++i) {
      const double mass = static_cast<double>(formula.Peaks[i].Mass);
      EXPECT_NEAR(static_cast<double>(ion.Peaks[i].Mass),
                  (mass - c.Charge * kElectronMass) / std::abs(c.Charge), 1e-9);
      EXPECT_DOUBLE_EQ(static_cast<double>(ion.Peaks[i].Intensity),
                       static_cast<double>(formula.Peaks[i].Intensity));
    }
    EXPECT_NEAR(static_cast<double>(Lightest(ion.Peaks).Mass), c.MonoisotopicMz, 2e-5);
    EXPECT_NEAR(*ion.Spectrum.Masses.MonoisotopicMz, c.MonoisotopicMz, 2e-5);
    // The axis in m/z: the 0.5 Da threshold per charge is the margin, or 5 % of the span.
    const double span = static_cast<double>(Heaviest(ion.Peaks).Mass - Lightest(ion.Peaks).Mass);
    EXPECT_NEAR(ion.AxisMin,
                static_cast<double>(Lightest(ion.Peaks).Mass) -
                    std::max(0.5 / std::abs(c.Charge), 0.05 * span),
                1e-9);
  }
  // A doubly charged ion's isotope peaks stand half a unit apart: 13C − 12C = 1.00335 Da.
  const TMassResult doubly = Run("C8H9NO", Ion("[M+2H]2+"));
  std::vector<double> masses;
  for (const TIsotopePeak& peak : doubly.Peaks) masses.push_back(static_cast<double>(peak.Mass));
  std::sort(masses.begin(), masses.end());
  EXPECT_NEAR(masses[1] - masses[0], 1.00335 / 2, 0.002);
}

TEST_F(MsViewTest, TheMoleculesMassesComeAboveTheTable) {
  const TMassResult neutral = Run("C8H9NO", {});
  ASSERT_TRUE(neutral.HasPattern());
  EXPECT_EQ(neutral.Spectrum.MassAxisTitle, "mass");
  // 8 × 12.011 + 9 × 1.0080 + 14.007 + 15.999 in the shipped table.
  const std::vector<std::string> lines = neutral.WindowLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Monoisotopic Mass: 135.0684");
  EXPECT_EQ(lines[1], "Average Mass: 135.166");
  EXPECT_EQ(lines[2], "Mean Mass (pattern): 135.1635");
  EXPECT_EQ(lines[3], "Threshold %: 0.001");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), neutral.Lines);
  // The monoisotopic peak is paracetamol's tallest.
  EXPECT_NEAR(*neutral.Spectrum.MostAbundant, 135.068414, 1e-6);

  // Dibromobenzene's tallest peak is 79Br81Br: 6 × 12 + 4 × 1.0078250319 + 78.9183376 +
  // 80.9162897 = 235.8659274, the centroid of its group within 1 mDa; deprotonated, less H and
  // plus the electron.
  EXPECT_NEAR(*Run("C6H4Br2", {}).Spectrum.MostAbundant, 235.8659274, 1e-3);
  EXPECT_NEAR(*Run("C6H4Br2", Ion("[M-H]-")).Spectrum.MostAbundant,
              235.8659274 - 1.0078250319 + kElectronMass, 1e-3);
  // Not the shown pattern's but the one combined at 0.5 Da, whatever the view: within 3 Da the
  // tallest group is another.
  TMassInput wide;
  wide.Formula = "C6H4Br2";
  wide.Threshold = "3";
  const TMassResult widely = CalculateMass(Atoms, wide, *Log);
  EXPECT_GT(std::abs(static_cast<double>(widely.Peaks.front().Mass) - 235.8659274), 0.01);
  EXPECT_NEAR(*widely.Spectrum.MostAbundant, 235.8659274, 1e-3);

  const TMassResult protonated = Run("C8H9NO", Ion("[M+H]+"));
  EXPECT_EQ(protonated.WindowLines()[0], "Monoisotopic m/z: 136.0757");
  EXPECT_EQ(protonated.WindowLines()[1], "Average Mass (M): 135.166");
  EXPECT_EQ(protonated.WindowLines()[3], "Average m/z: 136.1735");
  // 8 × 12.011 + 10 × 1.0080 + 14.007 + 15.999 − me
  EXPECT_NEAR(protonated.Spectrum.Masses.AverageMz, 136.173, 0.001);
  EXPECT_NEAR(*protonated.Spectrum.MostAbundant, 136.075690, 2e-5);
}

// The mean of the isotope distribution against the probability-weighted mean of the peaks the
// pattern lists (grouped at 0.5 Da: one per nucleon number), where the abridged atomic weights
// of the table make the average mass differ by +12 ppm, -82 ppm and -77 ppm.
TEST_F(MsViewTest, TheMeanMassIsThePatternsMean) {
  const struct {
    const char* Formula;
    double AverageLessMeanPpm;
  } cases[] = {
      {"C2000H3000N500O600S20", 11.6},
      {"Pb20", -81.6},
      {"B10H14", -77.3},
      {"C8H9NO", 18.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TMassResult result = Run(c.Formula, {});
    ASSERT_TRUE(result.HasPattern()) << result.MainMemoLine.value_or("");
    const TMolecularMasses& masses = result.Spectrum.Masses;
    ASSERT_TRUE(masses.Mean.has_value());
    EXPECT_NEAR(*masses.Mean, WeightedMean(result.Peaks), 1e-4);
    EXPECT_NEAR((masses.Average - *masses.Mean) / *masses.Mean * 1e6, c.AverageLessMeanPpm, 0.1);
  }
  // An ion's pattern, at m/z, has the mean of its formula's less the electrons, per charge.
  const TMassResult doubly = Run("C2000H3000N500O600S20", Ion("[M+2H]2+"));
  EXPECT_NEAR(*doubly.Spectrum.Masses.MeanMz, WeightedMean(doubly.Peaks), 1e-4);
}

// A found m/z is compared with an ion: the formula's own or the one chosen, else the source's
// default. The default changes nothing but the report: the pattern, its axis and the m/z shown
// stay the molecule's.
TEST_F(MsViewTest, AFoundMassToChargeAlwaysRefersToAnIon) {
  const std::string defaultNote = "No ion was chosen: the found m/z is compared with [M+H]+, ";
  const struct {
    const char* Source;
    const char* Ion;
    const char* Found;
    const char* FoundIon;
    double Ppm;  // by hand from the m/z of the ion tests
    const char* Sentence;
    std::string Note;
    const char* Marker;
  } cases[] = {
      // (135.0679 − 135.0678653) / 135.0678653 × 10^6
      {"EI", "", "135.0679", "[M]+\xE2\x80\xA2", 0.26,
       "HRMS (EI) m/z: [M]+\xE2\x80\xA2 Calcd for C8H9NO 135.0679; Found 135.0679.", "",
       "135.0679 ([M]+\xE2\x80\xA2, 0.26 ppm)"},
      // (136.0760 − 136.0756904) / 136.0756904 × 10^6
      {"ESI", "", "136.0760", "[M+H]+", 2.28,
       "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.",
       defaultNote + "the default for ESI", "136.0760 ([M+H]+, 2.28 ppm)"},
      {"MALDI", "M", "136.0760", "[M+H]+", 2.28,
       "HRMS (MALDI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.",
       defaultNote + "the default for MALDI", "136.0760 ([M+H]+, 2.28 ppm)"},
      // The ion chosen wins over the source: (158.0577 − 158.0576353) / 158.0576353 × 10^6
      {"EI", "[M+Na]+", "158.0577", "[M+Na]+", 0.41,
       "HRMS (EI) m/z: [M + Na]+ Calcd for C8H9NNaO 158.0576; Found 158.0577.", "",
       "158.0577 (0.41 ppm)"},
      {"ESI", "[M]+", "135.0679", "[M]+", 0.26,
       "HRMS (ESI) m/z: [M]+ Calcd for C8H9NO 135.0679; Found 135.0679.", "",
       "135.0679 (0.26 ppm)"},
  };
  const TMassResult plain = Run("C8H9NO", {});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Source) + " " + c.Ion);
    TSpectrumInput spectrum = Ion(c.Ion);
    spectrum.Hrms.Source = c.Source;
    spectrum.Found = c.Found;
    const TMassResult result = Run("C8H9NO", spectrum);
    ASSERT_TRUE(result.Spectrum.Hrms.has_value()) << result.Spectrum.FoundRefusal.value_or("");
    EXPECT_EQ(result.Spectrum.FoundIon->Text(), c.FoundIon);
    EXPECT_NEAR(result.Spectrum.Hrms->Ppm, c.Ppm, 0.05);
    EXPECT_EQ(result.Spectrum.Hrms->Sentence, c.Sentence);
    EXPECT_EQ(result.Spectrum.FoundNote.value_or(""), c.Note);
    EXPECT_EQ(result.Spectrum.Hrms->Marker, c.Marker);
    if (result.Spectrum.Ion.Neutral()) {
      EXPECT_EQ(result.Spectrum.MassAxisTitle, "mass");
      EXPECT_EQ(result.Spectrum.Masses.MonoisotopicMz, plain.Spectrum.Masses.MonoisotopicMz);
      EXPECT_EQ(result.TableLines(), plain.TableLines());
      EXPECT_EQ(result.AxisMin, plain.AxisMin);
      EXPECT_EQ(result.AxisMax, plain.AxisMax);
    } else {
      EXPECT_EQ(result.Spectrum.FoundMz, result.Spectrum.Masses.MonoisotopicMz);
    }
  }
}

TEST_F(MsViewTest, FoundMassToCharge) {
  TSpectrumInput spectrum = Ion("[M+H]+");
  spectrum.Found = "136.0760";
  const TMassResult result = Run("C8H9NO", spectrum);
  ASSERT_TRUE(result.Spectrum.Hrms.has_value());
  // (136.0760 − 136.0756904) / 136.0756904 × 10^6
  EXPECT_NEAR(result.Spectrum.Hrms->Ppm, 2.28, 0.01);
  EXPECT_EQ(result.Spectrum.Hrms->Sentence,
            "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");

  // 2.28 ppm lies within 3 ppm and outside 2 ppm.
  spectrum.TolerancePpm = "2";
  EXPECT_EQ(Run("C8H9NO", spectrum).Spectrum.Hrms->Line,
            "Found m/z: 136.0760; error: 2.28 ppm, not within 2 ppm");
  spectrum.TolerancePpm = "3";
  EXPECT_TRUE(Run("C8H9NO", spectrum).Spectrum.Hrms->Within);

  const struct {
    const char* Found;
    const char* Tolerance;
    const char* Refusal;
  } refused[] = {
      {"abc", "", "The found m/z must be a number above 0"},
      {"-136", "", "The found m/z must be a number above 0"},
      {"136.0760", "abc", "The tolerance must be a number of ppm above 0, not abc"},
      {"136.0760", "0", "The tolerance must be a number of ppm above 0, not 0"},
      {"136.0760", "-5", "The tolerance must be a number of ppm above 0, not -5"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.Found) + " / " + c.Tolerance);
    spectrum.Found = c.Found;
    spectrum.TolerancePpm = c.Tolerance;
    const TMassResult run = Run("C8H9NO", spectrum);
    EXPECT_FALSE(run.Spectrum.Hrms.has_value());
    EXPECT_EQ(run.Spectrum.FoundRefusal.value_or(""), c.Refusal);
  }
  spectrum.TolerancePpm = "";
  spectrum.Found = " ";
  EXPECT_FALSE(Run("C8H9NO", spectrum).Spectrum.FoundRefusal.has_value());
}

TEST_F(MsViewTest, ProfileOfTheIon) {
  TSpectrumInput spectrum = Ion("[M+H]+");
  spectrum.Profile = true;
  const TMassResult result = Run("C8H9NO", spectrum);
  ASSERT_FALSE(result.Spectrum.Profile.empty());
  const auto top =
      std::max_element(result.Spectrum.Profile.begin(), result.Spectrum.Profile.end(),
                       [](const auto& a, const auto& b) { return a.Intensity < b.Intensity; });
  // At R 10 000 the width is 0.0136, the samples a tenth of it apart.
  EXPECT_NEAR(top->Mass, 136.075690, 0.0007);
  EXPECT_EQ(top->Intensity, 100.0);
  EXPECT_EQ(ProfileCsvLines(result.Spectrum.Profile).size(), result.Spectrum.Profile.size() + 1);
  EXPECT_EQ(ProfileCsvLines(result.Spectrum.Profile)[0], "mz,intensity");

  for (const char* power : {"50", "abc", "2e7"}) {
    SCOPED_TRACE(power);
    spectrum.ResolvingPower = power;
    const TMassResult refused = Run("C8H9NO", spectrum);
    EXPECT_TRUE(refused.HasPattern());
    EXPECT_TRUE(refused.Spectrum.Profile.empty());
    EXPECT_EQ(
        refused.Spectrum.ProfileRefusal.value_or(""),
        std::string("The resolving power must be a number from 100 to 10000000, not ") + power);
  }
}

TEST_F(MsViewTest, RefusedIonsGiveOneLine) {
  const struct {
    const char* Formula;
    const char* Ion;
    const char* Line;
  } cases[] = {
      {"C8H9NO", "[M+H]", "The charge must follow ']'"},
      {"CH4", "[M+H-H2O]+", "The ion takes away 1 O, but the molecule holds only 0 O"},
      // The molecule's own refusals come first.
      {"C8H9NOXx", "[M+H", "Undefined atom: X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ion);
    const TMassResult result = Run(c.Formula, Ion(c.Ion));
    ASSERT_TRUE(result.MainMemoLine.has_value());
    EXPECT_EQ(result.MainMemoLine->find(c.Line), 0u) << *result.MainMemoLine;
    EXPECT_TRUE(result.Peaks.empty());
  }
}

TEST_F(MsViewTest, AChargedFormulaIsItsOwnIonAndRefusesAnother) {
  const double me = 0.000548579909065;
  const struct {
    const char* Formula;
    double Mz;  // (m - z·me)/|z| of 1H, 14N, 16O, 32S by hand from ptable.dat
    const char* Line;
  } cases[] = {
      {"NH4^+", 14.00307400425 + 4 * 1.0078250319 - me, "Monoisotopic m/z: 18.0338"},
      {"SO4^2-", (31.9720711735 + 4 * 15.9949146193 + 2 * me) / 2, "Monoisotopic m/z: 47.9764"},
      {"SO4 2-", (31.9720711735 + 4 * 15.9949146193 + 2 * me) / 2, "Monoisotopic m/z: 47.9764"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    for (const char* none : {"", "M"}) {
      const TMassResult result = Run(c.Formula, Ion(none));
      ASSERT_FALSE(result.MainMemoLine) << *result.MainMemoLine;
      EXPECT_EQ(result.TableLines()[0], c.Line);
      EXPECT_NEAR(*result.Spectrum.Masses.MonoisotopicMz, c.Mz, 1e-9);
      EXPECT_EQ(result.Spectrum.MassAxisTitle, "m/z");
      const auto lightest = std::min_element(
          result.Peaks.begin(), result.Peaks.end(),
          [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass < b.Mass; });
      EXPECT_NEAR(static_cast<double>(lightest->Mass), c.Mz, 1e-6);
    }
    for (const char* ion : {"[M+H]+", "[M]-", "[M+"})
      EXPECT_EQ(Run(c.Formula, Ion(ion)).MainMemoLine.value_or(""), kChargedFormulaWithIon);
  }
}

// A found m/z of a charged formula is compared with the formula itself, whatever the source.
TEST_F(MsViewTest, AFoundMassToChargeOfAChargedFormulaIsTheFormulas) {
  const struct {
    const char* Formula;
    const char* Source;
    const char* Found;
    const char* FoundIon;
    const char* Sentence;
  } cases[] = {
      {"NH4^+", "EI", "18.0338", "[M]+",
       "HRMS (EI) m/z: [M]+ Calcd for H4N 18.0338; Found 18.0338."},
      {"SO4^2-", "ESI", "47.9764", "[M]2-",
       "HRMS (ESI) m/z: [M]2\xE2\x88\x92 Calcd for O4S 47.9764; Found 47.9764."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TSpectrumInput spectrum;
    spectrum.Hrms.Source = c.Source;
    spectrum.Found = c.Found;
    const TMassResult result = Run(c.Formula, spectrum);
    ASSERT_TRUE(result.Spectrum.Hrms.has_value()) << result.Spectrum.FoundRefusal.value_or("");
    EXPECT_EQ(result.Spectrum.FoundIon->Text(), c.FoundIon);
    EXPECT_EQ(result.Spectrum.FoundMz, result.Spectrum.Masses.MonoisotopicMz);
    EXPECT_FALSE(result.Spectrum.FoundNote.has_value());
    EXPECT_EQ(result.Spectrum.Hrms->Sentence, c.Sentence);
    EXPECT_LT(std::abs(result.Spectrum.Hrms->Ppm), 1.5);
  }
}

TEST_F(MsViewTest, ALabelledAtomIsOneIsotopeOfThePattern) {
  // [13C]6H12O6: the lightest peak is 6 13C, 12 1H and 6 16O; the next nucleon number holds
  // only one 2H or one 17O, none of carbon: 12 × 0.0115/99.9885 + 6 × 0.038/99.757 of it.
  const TMassResult result = Run("[13C]6H12O6", Ion(""));
  ASSERT_FALSE(result.MainMemoLine) << *result.MainMemoLine;
  EXPECT_EQ(result.TableLines()[0], "Monoisotopic Mass: 186.0835");
  std::vector<TIsotopePeak> byMass(result.Peaks.begin(), result.Peaks.end());
  std::sort(byMass.begin(), byMass.end(),
            [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass < b.Mass; });
  ASSERT_GE(byMass.size(), 2u);
  EXPECT_NEAR(static_cast<double>(byMass[0].Mass),
              6 * 13.00335483534 + 12 * 1.0078250319 + 6 * 15.9949146193, 1e-6);
  EXPECT_NEAR(static_cast<double>(byMass[1].Intensity / byMass[0].Intensity),
              12 * 0.0115 / 99.9885 + 6 * 0.038 / 99.757, 1e-9);
}

// What a figure of the pattern is named after: the title names the formula, the ion and R; the
// file name holds nothing a file system refuses.
TEST_F(MsViewTest, TitleAndFileNameOfTheFigure) {
  const struct {
    const char* Formula;
    const char* Ion;
    bool Profile;
    const char* Title;
    const char* Stem;
  } cases[] = {
      {"C8H9NO", "", false, "C8H9NO", "C8H9NO"},
      {"ONC8H9", "[M+H]+", false, "C8H9NO, [M + H]+", "C8H9NO_M+H_1+"},
      {"C8H9NO", "[M-H]-", true, "C8H9NO, [M \xE2\x88\x92 H]\xE2\x88\x92, R = 10000",
       "C8H9NO_M-H_1-"},
      {"C8H9NO", "[M+2H]2+", false, "C8H9NO, [M + 2H]2+", "C8H9NO_M+2H_2+"},
      {"C8H9NO", "[2M+Na]+", false, "C8H9NO, [2M + Na]+", "C8H9NO_2M+Na_1+"},
      {"C8H9NO", "[M+H-H2O]+", false, "C8H9NO, [M + H \xE2\x88\x92 H2O]+", "C8H9NO_M+H-H2O_1+"},
      {"C8H9NO", "[M]+.", false, "C8H9NO, [M]+\xE2\x80\xA2", "C8H9NO_M_1+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Formula) + " " + c.Ion);
    TSpectrumInput spectrum = Ion(c.Ion);
    spectrum.Profile = c.Profile;
    const TMassResult result = Run(c.Formula, spectrum);
    ASSERT_TRUE(result.HasPattern());
    EXPECT_EQ(ChartTitle(result.Spectrum), c.Title);
    EXPECT_EQ(PatternFileStem(result.Spectrum), c.Stem);
  }
}

}  // namespace
