#include "isotope/mass_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/formula_reading.h"
#include "chem/numbers.h"
#include "isotope/isotope_pattern.h"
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
  // One threshold either side of the one bar: 5 % of no span is less.
  EXPECT_EQ(result.AxisMin, 94.5);
  EXPECT_EQ(result.AxisMax, 95.5);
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
      {"U0H", "Undefined atom: U"},  // symbols first, counts after
      {"C0H", "The count of C must be a whole number from 1 to 32767, not 0"},
      // No atom at all: no 100 % peak at mass 0.
      {"", kFormulaHasNoAtoms},
      {"  ", kFormulaHasNoAtoms},
      {"()", kFormulaHasNoAtoms},
      {"C0", kFormulaHasNoAtoms},
      {"U0", kFormulaHasNoAtoms},
      {"[(])", kCheckBrackets},
      {"HC0.5", "The count of C must be a whole number from 1 to 32767, not 0.5"},
      {"H2O0", "The count of O must be a whole number from 1 to 32767, not 0"},
      {"C32768", "The count of C must be a whole number from 1 to 32767, not 32768"},
      {"(C20000)2", "The count of C must be a whole number from 1 to 32767, not 40000"},
      {"C1000000000000000000000000000000",
       "The count of C must be a whole number from 1 to 32767, not 1E30"},
      // An isotope pattern needs whole atoms: a count of 1 or more is not cut silently.
      {"C1.9H2", "The count of C must be a whole number from 1 to 32767, not 1.9"},
      {"C32767.9", "The count of C must be a whole number from 1 to 32767, not 32767.9"},
      {"C6H4(H2O)0.5", "The count of O must be a whole number from 1 to 32767, not 0.5"},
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
  // 10^7 combinations of one isotope per element, all within a factor 3^7 of the best: too
  // many to list one by one, but a pattern once combined.
  const TMassResult fine = Run("ABDEFGJ", false);
  ASSERT_TRUE(fine.MainMemoLine.has_value());
  EXPECT_EQ(*fine.MainMemoLine, kTooManyFinePeaks);
  EXPECT_TRUE(fine.Peaks.empty());
  EXPECT_TRUE(Run("ABDEFGJ").HasPattern());
}

// P, Q and R combine into eight peaks: 60.000, 61.000, 61.004, 61.013, 62.004, 62.013,
// 62.017 and 63.017 Da, with probabilities from 0.6·0.7·0.8 down to 0.4·0.3·0.2. A group
// stands at the mean of its members weighted by probability: at 0.02 Da, 61.013 (0.084),
// 61.004 (0.144) and 61.000 (0.224) give 61.0037. The mass axis reaches beyond the bars by
// one threshold or 5 % of their span, whichever is more: 5 % of 60 to 63.017 is 0.15085 Da,
// more than 0.01 and 0.02 Da and less than 0.5 Da (which serves when peaks are not combined).
TEST_F(MassCommandTest, TheThresholdTextDecidesWhichPeaksAreCombined) {
  const std::vector<std::string> at0_01{"60.0000       100.0000", "61.0073       67.8571",
                                        "61.0000       66.6667",  "62.0040       28.5714",
                                        "62.0146       27.3810",  "63.0170       7.1429"};
  const std::vector<std::string> at0_02{"61.0037       100.0000", "60.0000       74.3363",
                                        "62.0092       41.5929", "63.0170       5.3097"};
  const struct {
    bool UseCombine;
    const char* Threshold;
    std::vector<std::string> Peaks;
    double AxisMin, AxisMax;
  } cases[] = {
      {true, "0", at0_01, 59.84915, 63.16785},
      {true, "-3", at0_01, 59.84915, 63.16785},
      {true, "abc", at0_01, 59.84915, 63.16785},
      {true, "", at0_01, 59.84915, 63.16785},
      {true, "0.01", at0_01, 59.84915, 63.16785},
      {true, "0.02", at0_02, 59.84915, 63.16785},
      {true, "0.5", at0_02, 59.5, 63.517},
      // 60 and 61.3611446, 2.5 Da either side
      {true, "2.5x", {"61.3611       100.0000", "60.0000       50.6024"}, 57.5, 63.8611446},
      {false,
       "2.5x",
       {"60.0000       100.0000", "61.0000       66.6667", "61.0040       42.8571",
        "62.0040       28.5714", "61.0130       25.0000", "62.0130       16.6667",
        "62.0170       10.7143", "63.0170       7.1429"},
       59.5,
       63.517},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.UseCombine ? "combined at " : "not combined, ") + c.Threshold);
    const TMassResult result = Run("PQR", c.UseCombine, c.Threshold);
    EXPECT_EQ(result.Lines, WithHeader("0.001", c.Peaks));
    ASSERT_EQ(result.Points.size(), c.Peaks.size());
    EXPECT_NEAR(result.AxisMin, c.AxisMin, 1e-7);
    EXPECT_NEAR(result.AxisMax, c.AxisMax, 1e-7);
  }
  // The user's decimal separator serves beside '.': under a comma, "0,02" is 0.02 Da.
  SetDecimalSeparator(',');
  const TMassResult comma = Run("PQR", true, "0,02");
  SetDecimalSeparator('.');
  EXPECT_EQ(comma.CombineThreshold.value_or(0), 0.02);
  EXPECT_EQ(comma.Peaks.size(), at0_02.size());
}

TEST_F(MassCommandTest, TextLeftOutOfTheFormulaIsNotedWhateverTheOutcome) {
  const TMassResult left = Run("PQR*P");
  ASSERT_TRUE(left.HasPattern());
  EXPECT_EQ(left.Notes,
            std::vector<std::string>{"The formula was read up to \"PQR\"; \"*P\" was not read."});
  EXPECT_EQ(left.Lines, Run("PQR").Lines);
  const TMassResult refused = Run("+PQR");
  EXPECT_EQ(refused.MainMemoLine.value_or(""), kFormulaHasNoAtoms);
  EXPECT_EQ(refused.Notes.size(), 1u);
  EXPECT_TRUE(Run("PQR").Notes.empty());
}

TEST_F(MassCommandTest, TheTableStopsAt101PeaksAndTheChartAt5000) {
  // 10^5 combinations of one isotope per element, every one listed.
  const TMassResult result = Run("ABDEF", false);
  ASSERT_TRUE(result.HasPattern());
  ASSERT_EQ(result.Peaks.size(), 100000u);
  ASSERT_EQ(result.Lines.size(), 2u + 101u);
  EXPECT_EQ(result.Lines[0], "Threshold %: 0.001");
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
  // Not combined: 0.5 Da or 5 % of the span of the bars drawn.
  const double margin = std::max(0.5, (heaviest - lightest) * 0.05);
  EXPECT_DOUBLE_EQ(result.AxisMin, lightest - margin);
  EXPECT_DOUBLE_EQ(result.AxisMax, heaviest + margin);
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

TEST_F(MassCommandTest, AnElementWhoseIsotopesCannotMakeAPatternIsRefusedByName) {
  TAtomTable atoms;
  TAtomIni& empty = atoms.Add();
  empty.Symbol = "Em";
  empty.Isotopes.emplace();
  TAtomIni& spent = atoms.Add();
  spent.Symbol = "Sp";
  spent.Isotopes = std::vector<TIsotopeIni>{{10.0, 0.0}, {11.0, -0.5}};
  TAtomIni& far = atoms.Add();
  far.Symbol = "Fa";
  far.Isotopes = std::vector<TIsotopeIni>{{10.0, 0.5}, {2010.0, 0.5}};
  const struct {
    const char* Formula;
    const char* Line;
  } cases[] = {
      {"Em", "The isotopes of Em have no abundance: no isotope pattern can be calculated"},
      {"Sp2", "The isotopes of Sp have no abundance: no isotope pattern can be calculated"},
      {"Fa",
       "The isotopes of Fa lie more than 1000 Da apart: no isotope pattern can be calculated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    for (const bool combine : {true, false}) {
      TMassInput input;
      input.Formula = c.Formula;
      input.UseCombine = combine;
      const TMassResult result = CalculateMass(atoms, input, *Log);
      ASSERT_TRUE(result.MainMemoLine.has_value());
      EXPECT_EQ(*result.MainMemoLine, c.Line);
      EXPECT_TRUE(result.Lines.empty());
    }
  }
  EXPECT_TRUE(Boxes.empty());
}

// A cation of an element whose isotope weighs less than an electron (a made-up table: 0.1 mDa)
// would have a negative m/z: refused, as the fuzz target found. The anion, heavier by its
// electron, and the neutral atom have patterns.
TEST_F(MassCommandTest, AnIonLighterThanItsLostElectronsIsRefused) {
  TAtomTable atoms;
  LoadAtomsFromText("header\nXl 5 Made-up 0.0001 50 4 50\n", "light", atoms);
  const struct {
    const char* Formula;
    bool Refused;
  } cases[] = {{"Xl+", true}, {"Xl2+", true}, {"Xl", false}, {"Xl-", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TMassInput input;
    input.Formula = c.Formula;
    const TMassResult result = CalculateMass(atoms, input, *Log);
    EXPECT_EQ(result.MainMemoLine.value_or(""), c.Refused ? kMassToChargeNotAboveZero : "");
    for (const TIsotopePeak& peak : result.Peaks) EXPECT_GT(peak.Mass, 0.0L);
  }
}

TEST_F(MassCommandTest, MemoLinesUseTheUsersSeparatorAndCsvRowsAPointWithSixDecimals) {
  SetDecimalSeparator(',');
  const TMassResult result = Run("PQR", true, "2.5x");
  const std::vector<std::string> csv = MassCsvLines(result);
  SetDecimalSeparator('.');
  EXPECT_EQ(result.Lines, WithHeader("0,001", {"61,3611       100,0000", "60,0000       50,6024"}));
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
  // The heavier group at its centroid; 0.336 / 0.664 of the largest = 50.6024096...
  EXPECT_EQ(csv[1], "61.361145,100.000000");
  EXPECT_EQ(csv[2], "60.000000,50.602410");
}

// Brute force: every isotopic species of the molecule, atom by atom, with its exact
// probability. For small molecules each peak at 0.5 Da is one nominal mass: the centroid of
// all its species, carrying all their probability.
struct TNominalGroup {
  long double Probability = 0;
  long double Moment = 0;  // Σ probability × mass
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

  std::map<int, TNominalGroup> groups;
  for (const auto& [key, state] : species) {
    int nominal = 0;
    for (std::size_t e = 0; e < key.size(); ++e) {
      const auto& isotopes = *atoms.FindAtom(composition.Items()[e].Symbol)->Isotopes;
      for (std::size_t i = 0; i < key[e].size(); ++i)
        nominal += key[e][i] * static_cast<int>(std::lround(isotopes[i].Mass));
    }
    TNominalGroup& group = groups[nominal];
    group.Probability += state.Probability;
    group.Moment += state.Probability * state.Mass;
  }
  return groups;
}

TEST_F(MassCommandTest, SmallMoleculesMatchTheBruteForceConvolutionOfTheirAtoms) {
  for (const char* formula : {"CH2Cl2", "C2H6O", "C6H12O6"}) {
    SCOPED_TRACE(formula);
    const std::map<int, TNominalGroup> groups = BruteForcePattern(Atoms, formula);
    long double top = 0;
    for (const auto& [nominal, group] : groups) top = std::max(top, group.Probability);
    std::size_t shown = 0;  // at least 0.001 % of the largest
    for (const auto& [nominal, group] : groups) shown += group.Probability >= top * 1e-5L;

    const TMassResult result = Run(formula);
    ASSERT_TRUE(result.HasPattern());
    ASSERT_EQ(result.Peaks.size(), shown);
    for (const TIsotopePeak& peak : result.Peaks) {
      const auto group = groups.find(static_cast<int>(std::lround(static_cast<double>(peak.Mass))));
      ASSERT_NE(group, groups.end()) << static_cast<double>(peak.Mass);
      SCOPED_TRACE(group->first);
      EXPECT_NEAR(static_cast<double>(peak.Mass),
                  static_cast<double>(group->second.Moment / group->second.Probability), 1e-9);
      const long double expected = group->second.Probability / top * 100;
      EXPECT_NEAR(static_cast<double>(peak.Intensity / expected), 1.0, 1e-9);
    }
  }
}

// The table as a spreadsheet takes it: one tab between name and value, mass and intensity.
TEST_F(MassCommandTest, TheTableAsTabSeparatedText) {
  const TMassResult result = Run("PQR", true, "2.5");
  EXPECT_EQ(result.TabSeparatedLines(),
            (std::vector<std::string>{"Monoisotopic Mass\t60.0000", "Average Mass\t60.9",
                                      "Mean Mass (pattern)\t60.9038", "Threshold %\t0.001",
                                      "Mass\t%", "61.3611\t100.0000", "60.0000\t50.6024"}));
  SetDecimalSeparator(',');
  const TMassResult comma = Run("PQR", true, "2.5");
  SetDecimalSeparator('.');
  EXPECT_EQ(comma.TabSeparatedLines().back(), "60,0000\t50,6024");
}

}  // namespace
