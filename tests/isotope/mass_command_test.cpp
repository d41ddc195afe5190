#include "isotope/mass_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "isotope/mass_polynom.h"
#include "isotope_fixture.h"
#include "log/float_fault.h"

namespace {

class MassCommandTest : public IsotopeTest {
 protected:
  TMassResult Run(const std::string& formula, bool useCombine = true,
                  const std::string& threshold = "0.5") {
    TMassInput input;
    input.Formula = formula;
    input.UseCombine = useCombine;
    input.Threshold = threshold;
    return CalculateMass(Atoms, input, *Log);
  }

  const TAtomTable Atoms = IsotopeTable();
};

std::vector<std::string> WithHeader(const char* threshold, std::vector<std::string> peaks) {
  std::vector<std::string> lines{std::string("Threshold %: ") + threshold, "Mass          %"};
  lines.insert(lines.end(), peaks.begin(), peaks.end());
  return lines;
}

TEST_F(MassCommandTest, OneIsotopeOfAbundanceOneGivesOneBarAtNTimesItsMass) {
  const TMassResult result = Run("X5");
  ASSERT_TRUE(result.HasPattern());
  EXPECT_EQ(result.Lines, WithHeader("0.001", {"95.0000       100.0000"}));
  ASSERT_EQ(result.Points.size(), 1u);
  EXPECT_EQ(result.Points[0].Mass, 95.0);
  EXPECT_EQ(result.Points[0].Intensity, 100.0);
  EXPECT_EQ(result.AxisMin, 85.0);
  EXPECT_EQ(result.AxisMax, 105.0);
}

TEST_F(MassCommandTest, RefusedFormulasGiveOneMainMemoLineAndNothingElse) {
  const struct {
    const char* Formula;
    const char* Line;
  } cases[] = {
      {"(H2O", kCheckBrackets},
      {"U", "Undefined atom: U"},
      {"NoU", "Isotopes are not defined for: No"},  // only the first failing symbol
      {"UNo", "Undefined atom: U"},
      {"U0", "Undefined atom: U"},  // symbols first, counts after
      {"C0", "The count of C must be from 1 to 32767, not 0"},
      {"HC0.5", "The count of C must be from 1 to 32767, not 0.5"},
      {"H2O0", "The count of O must be from 1 to 32767, not 0"},
      {"C32768", "The count of C must be from 1 to 32767, not 32768"},
      {"(C20000)2", "The count of C must be from 1 to 32767, not 40000"},
      {"C1000000000000000000000000000000", "The count of C must be from 1 to 32767, not 1E30"},
      {"ABDEFGJ", kTooManyCombinations},  // 10^7 combinations at the last threshold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TMassResult result = Run(c.Formula);
    ASSERT_TRUE(result.MainMemoLine.has_value());
    EXPECT_EQ(*result.MainMemoLine, c.Line);
    EXPECT_TRUE(result.Lines.empty());
    EXPECT_TRUE(result.Points.empty());
    EXPECT_TRUE(result.Peaks.empty());
    EXPECT_FALSE(result.Fault.has_value());
  }
  EXPECT_TRUE(Run("C32767.9").HasPattern());  // truncated to 32767
}

// P, Q and R combine into eight peaks: 60.000, 61.000, 61.004, 61.013, 62.004, 62.013,
// 62.017 and 63.017 Da, with probabilities from 0.6·0.7·0.8 down to 0.4·0.3·0.2.
TEST_F(MassCommandTest, TheThresholdTextDecidesWhichPeaksAreCombined) {
  const std::vector<std::string> at0_01{"60.0000       100.0000", "61.0130       67.8571",
                                        "61.0000       66.6667",  "62.0040       28.5714",
                                        "62.0170       27.3810",  "63.0170       7.1429"};
  const std::vector<std::string> at0_02{"61.0130       100.0000", "60.0000       74.3363",
                                        "62.0170       41.5929", "63.0170       5.3097"};
  const struct {
    bool UseCombine;
    const char* Threshold;
    std::vector<std::string> Peaks;
  } cases[] = {
      {true, "0", at0_01},
      {true, "-3", at0_01},
      {true, "abc", at0_01},
      {true, "", at0_01},
      {true, "0.01", at0_01},
      {true, "0.02", at0_02},
      {true, "0.5", at0_02},
      {true, "2.5x", {"63.0170       100.0000", "60.0000       50.6024"}},
      {false,
       "2.5x",
       {"60.0000       100.0000", "61.0000       66.6667", "61.0040       42.8571",
        "62.0040       28.5714", "61.0130       25.0000", "62.0130       16.6667",
        "62.0170       10.7143", "63.0170       7.1429"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.UseCombine ? "combined at " : "not combined, ") + c.Threshold);
    const TMassResult result = Run("PQR", c.UseCombine, c.Threshold);
    EXPECT_EQ(result.Lines, WithHeader("0.001", c.Peaks));
    ASSERT_EQ(result.Points.size(), c.Peaks.size());
    EXPECT_EQ(result.AxisMin, 50.0);
    EXPECT_NEAR(result.AxisMax, 73.017, 1e-12);
  }
}

TEST_F(MassCommandTest, TheTableStopsAt101PeaksAndTheChartAt5000) {
  // 10^5 combinations at every threshold step: the last one, 10 %, and all of them built.
  const TMassResult result = Run("ABDEF", false);
  ASSERT_TRUE(result.HasPattern());
  ASSERT_EQ(result.Peaks.size(), 100000u);
  ASSERT_EQ(result.Lines.size(), 2u + 101u);
  EXPECT_EQ(result.Lines[0], "Threshold %: 10");
  EXPECT_EQ(result.Lines[2].substr(14), "100.0000");
  ASSERT_EQ(result.Points.size(), 5000u);

  double lightest = result.Points[0].Mass, heaviest = result.Points[0].Mass;
  for (std::size_t i = 0; i < result.Peaks.size(); ++i) {
    if (i > 0) {
      ASSERT_GE(result.Peaks[i - 1].Intensity, result.Peaks[i].Intensity);
    }
    if (i >= 5000) continue;
    EXPECT_EQ(result.Points[i].Mass, static_cast<double>(result.Peaks[i].Mass));
    EXPECT_EQ(result.Points[i].Intensity, static_cast<double>(result.Peaks[i].Intensity));
    lightest = std::min(lightest, result.Points[i].Mass);
    heaviest = std::max(heaviest, result.Points[i].Mass);
  }
  EXPECT_EQ(result.AxisMin, lightest - 10);
  EXPECT_EQ(result.AxisMax, heaviest + 10);
  std::string last = FormatF4(result.Points[100].Mass);
  PadText(last, 14, ' ');
  EXPECT_EQ(result.Lines.back(), last + FormatF4(result.Points[100].Intensity));
}

TEST_F(MassCommandTest, AFloatingPointFaultStopsTheCommandWithItsMessageAndNothingToDraw) {
  const struct {
    std::string Formula;
    const char* Threshold;
    const char* Fault;
  } cases[] = {
      {"Br20000", "0.5", kFloatOverflow},  // multinomial counts beyond a long double
      {"H1" + std::string(400, '0'), "0.5", kFloatOverflow},
      {"C6H12O6", "1e400", kFloatOverflow},  // read after the pattern is made
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula.substr(0, 10));
    const TMassResult result = Run(c.Formula, true, c.Threshold);
    ASSERT_TRUE(result.Fault.has_value());
    EXPECT_EQ(*result.Fault, c.Fault);
    EXPECT_FALSE(result.MainMemoLine.has_value());
    EXPECT_TRUE(result.Lines.empty());
    EXPECT_TRUE(result.Points.empty());
  }
}

TEST_F(MassCommandTest, AnInternalFailureLeavesTheCommandAsAnException) {
  TAtomTable atoms;
  TAtomIni& empty = atoms.Add();
  empty.Symbol = "Em";
  empty.Isotopes.emplace();
  TMassInput input;
  input.Formula = "Em";
  EXPECT_THROW(CalculateMass(atoms, input, *Log), TDebugExeption);
  EXPECT_EQ(LogText(), std::string("\nExeption Message:\n") + kCannotCompact);
  ASSERT_EQ(Boxes.size(), 1u);
}

TEST_F(MassCommandTest, MemoLinesUseTheUsersSeparatorAndCsvRowsAPointWithSixDecimals) {
  SetDecimalSeparator(',');
  const TMassResult result = Run("PQR", true, "2.5x");
  const std::vector<std::string> csv = MassCsvLines(result);
  SetDecimalSeparator('.');
  EXPECT_EQ(result.Lines, WithHeader("0,001", {"63,0170       100,0000", "60,0000       50,6024"}));
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0], "mass,intensity");
  for (std::size_t i = 0; i < result.Peaks.size(); ++i) {
    SCOPED_TRACE(csv[i + 1]);
    const std::size_t comma = csv[i + 1].find(',');
    ASSERT_NE(comma, std::string::npos);
    EXPECT_NEAR(std::strtod(csv[i + 1].c_str(), nullptr), static_cast<double>(result.Peaks[i].Mass),
                5e-7);
    EXPECT_NEAR(std::strtod(csv[i + 1].c_str() + comma + 1, nullptr),
                static_cast<double>(result.Peaks[i].Intensity), 5e-7);
  }
  // 0.336 / 0.664 of the largest = 50.6024096...
  EXPECT_EQ(csv[1], "63.017000,100.000000");
  EXPECT_EQ(csv[2], "60.000000,50.602410");
}

// Brute force: every isotopic species of the molecule, atom by atom, with its exact
// probability. The command prunes each element's compositions below 1e-5 of its best and
// merges within 0.5 Da, so for small molecules each peak is one nominal mass: the heaviest
// kept species of it, carrying the probabilities of all its kept species.
struct TNominalGroup {
  long double Probability = 0;
  long double Heaviest = -1;
};

std::map<int, TNominalGroup> BruteForcePattern(const TAtomTable& atoms,
                                               const std::string& formula) {
  TCHNExp exp;
  std::string error;
  EXPECT_TRUE(ParseFormula(exp, formula, error, atoms));
  const TComposition composition = SumAtoms(exp);

  // A species: per element, how many atoms of each isotope.
  using TSpecies = std::vector<std::vector<int>>;
  struct TState {
    long double Mass;
    long double Probability;
  };
  std::map<TSpecies, TState> species;
  TSpecies none;
  for (const TElementCount& item : composition.Items())
    none.emplace_back(atoms.FindAtom(item.Symbol)->Isotopes->size(), 0);
  species[none] = {0, 1};
  for (std::size_t e = 0; e < composition.Count(); ++e) {
    const auto& isotopes = *atoms.FindAtom(composition.Items()[e].Symbol)->Isotopes;
    for (int atom = 0; atom < composition.Items()[e].Count; ++atom) {
      std::map<TSpecies, TState> next;
      for (const auto& [key, state] : species)
        for (std::size_t i = 0; i < isotopes.size(); ++i) {
          TSpecies grown = key;
          ++grown[e][i];
          TState& target =
              next.try_emplace(grown, TState{state.Mass + isotopes[i].Mass, 0}).first->second;
          target.Probability += state.Probability * isotopes[i].Abundance;
        }
      species.swap(next);
    }
  }

  // Each element's share of a species is kept when its probability (the multinomial count
  // times the abundances) is at least 1e-5 of that element's most probable composition.
  auto share = [&](std::size_t e, const std::vector<int>& counts) {
    const auto& isotopes = *atoms.FindAtom(composition.Items()[e].Symbol)->Isotopes;
    int n = 0;
    long double p = 1;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      for (int k = 1; k <= counts[i]; ++k) p = p * (n + k) / k * isotopes[i].Abundance;
      n += counts[i];
    }
    return p;
  };
  std::vector<long double> best(composition.Count(), 0);
  for (const auto& [key, state] : species)
    for (std::size_t e = 0; e < key.size(); ++e) best[e] = std::max(best[e], share(e, key[e]));

  std::map<int, TNominalGroup> groups;
  for (const auto& [key, state] : species) {
    bool kept = true;
    int nominal = 0;
    for (std::size_t e = 0; e < key.size(); ++e) {
      kept = kept && share(e, key[e]) >= 0.00001L * best[e];
      const auto& isotopes = *atoms.FindAtom(composition.Items()[e].Symbol)->Isotopes;
      for (std::size_t i = 0; i < key[e].size(); ++i)
        nominal += key[e][i] * static_cast<int>(std::lround(isotopes[i].Mass));
    }
    if (!kept) continue;
    TNominalGroup& group = groups[nominal];
    group.Probability += state.Probability;
    group.Heaviest = std::max(group.Heaviest, state.Mass);
  }
  return groups;
}

TEST_F(MassCommandTest, SmallMoleculesMatchTheBruteForceConvolutionOfTheirAtoms) {
  for (const char* formula : {"CH2Cl2", "C2H6O", "C6H12O6"}) {
    SCOPED_TRACE(formula);
    const std::map<int, TNominalGroup> groups = BruteForcePattern(Atoms, formula);
    long double top = 0;
    for (const auto& [nominal, group] : groups) top = std::max(top, group.Probability);

    const TMassResult result = Run(formula);
    ASSERT_TRUE(result.HasPattern());
    ASSERT_EQ(result.Peaks.size(), groups.size());
    for (const TIsotopePeak& peak : result.Peaks) {
      const auto group = groups.find(static_cast<int>(std::lround(static_cast<double>(peak.Mass))));
      ASSERT_NE(group, groups.end()) << static_cast<double>(peak.Mass);
      SCOPED_TRACE(group->first);
      EXPECT_NEAR(static_cast<double>(peak.Mass), static_cast<double>(group->second.Heaviest),
                  1e-11);
      const long double expected = group->second.Probability / top * 100;
      EXPECT_NEAR(static_cast<double>(peak.Intensity / expected), 1.0, 1e-12);
    }
  }
}

}  // namespace
