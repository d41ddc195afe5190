// How often the true formula of a real compound comes first: formulas of 481 compounds of 150
// to 800 Da (NCI structures from rdkit-data, converted by RDKit: make_compound_formulas.py),
// their [M+H]+ m/z moved by up to ±2 ppm and their M+1 and M+2 intensities (closed form) by up
// to ±5 % of themselves, searched at 3 ppm with the default ranges and the Golden Rules.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "brute_force.h"
#include "formula/formula_finder.h"
#include "isotope_oracle.h"

namespace {

struct TCompound {
  TBruteFormula Formula;
  double Mass = 0.0;
};

TBruteFormula ParseHill(const std::string& text) {
  TBruteFormula formula;
  std::size_t i = 0;
  while (i < text.size()) {
    std::string symbol(1, text[i++]);
    while (i < text.size() && std::islower(static_cast<unsigned char>(text[i])))
      symbol += text[i++];
    int count = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      count = count * 10 + (text[i++] - '0');
    formula[symbol] += count == 0 ? 1 : count;
  }
  return formula;
}

std::vector<TCompound> Compounds() {
  std::ifstream file(ZELMORA_COMPOUND_FORMULAS);
  std::vector<TCompound> compounds;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string formula;
    double mass = 0.0;
    fields >> formula >> mass;
    compounds.push_back({ParseHill(formula), mass});
  }
  return compounds;
}

// Uniform in [−1, 1] from the generator's own output, which the standard fixes.
double Spread(std::mt19937& random) {
  return random() / 4294967295.0 * 2.0 - 1.0;
}

struct TTally {
  int Count = 0, First = 0, TopFive = 0;
  void Add(std::optional<std::size_t> rank) {
    ++Count;
    if (rank && *rank == 1) ++First;
    if (rank && *rank <= 5) ++TopFive;
  }
  double FirstShare() const { return Count ? 100.0 * First / Count : 0.0; }
  double TopFiveShare() const { return Count ? 100.0 * TopFive / Count : 0.0; }
};

TEST(RankingEvaluation, TheTrueFormulaIsFirstForMostRealCompounds) {
  const std::vector<TCompound> compounds = Compounds();
  ASSERT_GE(compounds.size(), 300u);
  std::mt19937 random(20071);
  TFormulaFinder finder(ShippedAtoms());
  TTally withIsotopes[4], massOnly[4];  // per bin 150–300, 300–500, 500–800; [3] all
  const double proton = IsotopeMass(ShippedAtoms(), "H") - 0.000548579909065;
  for (const TCompound& compound : compounds) {
    const double mass = BruteMass(ShippedAtoms(), compound.Formula);
    // The data file's RDKit mass, from RDKit's own isotope table, agrees with the table's.
    ASSERT_NEAR(mass, compound.Mass, 2e-5) << BruteHill(compound.Formula);
    const int bin = mass < 300 ? 0 : mass < 500 ? 1 : 2;
    TBruteFormula ion = compound.Formula;
    ion["H"] += 1;
    const auto [m1, m2] = ClosedFormIsotopes(ion);
    TFinderInput input;
    input.FoundMz = (mass + proton) * (1.0 + 2e-6 * Spread(random));
    input.TolerancePpm = 3;
    input.Limit = 5;
    input.Claim = BruteHill(compound.Formula);
    const TFinderResult plain = finder.Find(input);
    ASSERT_TRUE(plain.Claim) << input.Claim;
    massOnly[bin].Add(plain.Claim->Rank);
    massOnly[3].Add(plain.Claim->Rank);
    TFoundIsotopes found;
    found.Peaks = {{1, std::nullopt, m1 * (1.0 + 0.05 * Spread(random))},
                   {2, std::nullopt, m2 * (1.0 + 0.05 * Spread(random))}};
    input.Isotopes = found;
    const TFinderResult scored = finder.Find(input);
    withIsotopes[bin].Add(scored.Claim->Rank);
    withIsotopes[3].Add(scored.Claim->Rank);
  }
  const char* names[] = {"150-300 Da", "300-500 Da", "500-800 Da", "all"};
  for (int b = 0; b < 4; ++b)
    std::printf(
        "%-11s %3d compounds: with isotopes first %5.1f %% top 5 %5.1f %%; mass alone "
        "first %5.1f %% top 5 %5.1f %%\n",
        names[b], withIsotopes[b].Count, withIsotopes[b].FirstShare(),
        withIsotopes[b].TopFiveShare(), massOnly[b].FirstShare(), massOnly[b].TopFiveShare());
  EXPECT_GE(withIsotopes[3].FirstShare(), 85.0);
  EXPECT_GE(withIsotopes[3].TopFiveShare(), 97.0);
  // Isotopes must add what the mass alone cannot tell.
  EXPECT_GT(withIsotopes[3].FirstShare(), massOnly[3].FirstShare() + 20.0);
}

}  // namespace
