#include "isotope/masses.h"

#include <gtest/gtest.h>

#include "chem/monoisotopic_mass.h"
#include "chem/numbers.h"
#include "isotope_fixture.h"
#include "ms_fixture.h"

namespace {

// The most abundant isotope, which for boron is the heavier one, and none where an isotopic
// species cannot be named.
TEST(MolecularMasses, MonoisotopicTakesTheMostAbundantIsotope) {
  const TAtomTable atoms = []() {
    TAtomTable table;
    LoadAtomsFromText(
        std::string(kIsotopeTable) + "Bo 10.81 Made-up-boron 10.0129 19.9 11.0093 80.1\n",
        "masses fixture", table);
    // Isotopes without abundance, which no table file may hold, but a table built in code can.
    TAtomIni& z = table.Add();
    z.Symbol = "Z";
    z.Mass = 1.0;
    z.Isotopes = std::vector<TIsotopeIni>{{5.0, 0.0}, {6.0, 0.0}};
    return table;
  }();
  const struct {
    const char* Formula;
    std::optional<double> Expected;
  } cases[] = {
      // 8 × 12 + 9 × 1.00782503223 + 14.00307400443 + 15.99491461957
      {"C8H9NO", 135.06841391407},
      // 2 × 11.0093 + 6 × 1.00782503223: 11B, not the lighter 10B
      {"Bo2H6", 28.06555019338},
      // 35Cl
      {"CHCl3", 12 + 1.00782503223 + 3 * 34.968852682},
      {"C8H9NO(H2O)0.5", std::nullopt},
      {"C1.5", std::nullopt},
      {"NoH", std::nullopt},
      {"ZH", std::nullopt},
      {"", std::nullopt},
      {"C0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const auto mass = MonoisotopicMass(Composition(c.Formula, atoms), atoms);
    ASSERT_EQ(mass.has_value(), c.Expected.has_value());
    if (mass) {
      EXPECT_NEAR(*mass, *c.Expected, 1e-9);
    }
  }
}

// By hand from the fixture's table: C 12 × 0.9893 + 13.00335483507 × 0.0107 = 12.0107359;
// H 1.0079408, N 14.0067032, O 15.9994049 as abundance-weighted means, so the pattern's mean of
// C8H9NO is 135.1634621 and of C8H10NO+ 136.1714029 − me = 136.1708543; the ion's average m/z
// 8 × 12.011 + 10 × 1.008 + 14.007 + 15.999 − me = 136.1734514.
TEST(MolecularMasses, LinesAboveTheTable) {
  const TAtomTable atoms = IsotopeTable();
  const TComposition paracetamol = Composition("C8H9NO", atoms);
  std::string error;
  const struct {
    const char* Ion;
    const char* Formula;
    double AverageMz;
    double MeanMz;
    std::vector<std::string> Lines;
  } cases[] = {
      {"",
       "C8H9NO",
       135.166,
       135.1634621,
       {"Monoisotopic Mass: 135.0684", "Average Mass: 135.166", "Mean Mass (pattern): 135.1635"}},
      {"[M+H]+",
       "C8H10NO",
       136.1734514,
       136.1708543,
       {"Monoisotopic m/z: 136.0757", "Average Mass (M): 135.166", "Mean Mass (pattern): 135.1635",
        "Average m/z: 136.1735", "Mean m/z (pattern): 136.1709"}},
      // (2 × 135.166 + 1.008 − me) / 1 and the radical cation at M − me.
      {"[2M+H]+",
       "C16H19N2O2",
       271.3394514,
       271.3343164,
       {"Monoisotopic m/z: 271.1441", "Average Mass (M): 135.166", "Mean Mass (pattern): 135.1635",
        "Average m/z: 271.3395", "Mean m/z (pattern): 271.3343"}},
      {"[M]+\xE2\x80\xA2",
       "C8H9NO",
       135.1654514,
       135.1629135,
       {"Monoisotopic m/z: 135.0679", "Average Mass (M): 135.166", "Mean Mass (pattern): 135.1635",
        "Average m/z: 135.1655", "Mean m/z (pattern): 135.1629"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ion);
    const auto ion = ParseIon(c.Ion, atoms, error);
    ASSERT_TRUE(ion.has_value()) << error;
    const auto masses = MolecularMasses(paracetamol, *ion, atoms, error);
    ASSERT_TRUE(masses.has_value()) << error;
    EXPECT_EQ(masses->IonFormula, c.Formula);
    EXPECT_DOUBLE_EQ(masses->Average, 135.166);
    EXPECT_NEAR(masses->AverageMz, c.AverageMz, 1e-6);
    EXPECT_NEAR(*masses->Mean, 135.1634621, 1e-6);
    EXPECT_NEAR(*masses->MeanMz, c.MeanMz, 1e-6);
    EXPECT_EQ(MolecularMassLines(*masses, *ion), c.Lines);
  }
  // Without whole atoms only the average mass is left, with the user's separator: there is no
  // isotope pattern to take a mean of.
  const auto neutral = ParseIon("", atoms, error);
  const auto hydrate =
      MolecularMasses(Composition("C8H9NO(H2O)0.5", atoms), *neutral, atoms, error);
  ASSERT_TRUE(hydrate.has_value());
  EXPECT_FALSE(hydrate->MonoisotopicMz.has_value());
  EXPECT_FALSE(hydrate->Mean.has_value());
  SetDecimalSeparator(',');
  EXPECT_EQ(MolecularMassLines(*hydrate, *neutral),
            std::vector<std::string>{"Average Mass: 144,1735"});
  SetDecimalSeparator('.');
}

TEST(MolecularMasses, MostAbundantIsTheTallestPeak) {
  EXPECT_FALSE(MostAbundantMass({}).has_value());
  const TPeakList peaks = {{235.87L, 51.0L}, {233.87L, 26.0L}, {237.87L, 25.0L}};
  EXPECT_DOUBLE_EQ(*MostAbundantMass(peaks), 235.87);
}

}  // namespace
