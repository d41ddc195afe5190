/*
 * Tests the formula search against answers obtained by other means: the brute-force oracle, m/z
 * values worked out from isotope masses, and the search itself run under other settings. Oracle
 * and FindFormulas results are both reduced to sets of "formula ion" keys, which ExpectComplete
 * compares for each rule set. Later tests cover what sets cannot show, namely order, ranks,
 * limits, reuse of one finder, the line about a claimed formula, refusals and printed lines.
 */
#include "formula/formula_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "brute_force.h"
#include "chem/numbers.h"

namespace {

constexpr double kElectron = 0.000548579909065;

double Iso(const char* symbol) {
  return IsotopeMass(ShippedAtoms(), symbol);
}

// An ion written out by hand: n molecules, the mass the adducts add, the charge, and what the
// molecule must hold for the adducts it loses.
struct THandIon {
  const char* Text;
  int Molecules;
  // This is the net change, negative when the ion loses more than it gains, as for [M-H]-.
  double AdductMass;
  int Charge;
  // Counts are net of what the adducts bring: [M+H-H2O]+ loses two H but gains one, so the
  // molecule needs one H and one O.
  TBruteFormula MustHold;
};

// Tests pick ions by position (0 is [M+H]+, 1 is [M+Na]+, 4 is [M+NH4]+), so the order of this
// list matters.
const std::vector<THandIon>& HandIons() {
  static const std::vector<THandIon> ions = {
      {"[M+H]+", 1, Iso("H"), 1, {}},
      {"[M+Na]+", 1, Iso("Na"), 1, {}},
      {"[M-H]-", 1, -Iso("H"), -1, {{"H", 1}}},
      {"[M+2H]2+", 1, 2 * Iso("H"), 2, {}},
      {"[M+NH4]+", 1, Iso("N") + 4 * Iso("H"), 1, {}},
      {"[2M+H]+", 2, Iso("H"), 1, {}},
      {"[M+H-H2O]+", 1, Iso("H") - 2 * Iso("H") - Iso("O"), 1, {{"H", 1}, {"O", 1}}},
  };
  return ions;
}

// A positive charge takes electrons away and a negative one adds them, which the signed charge
// covers. C8H9NO as [M+H]+ gives 135.0684 + 1.0078 - 0.0005 = 136.0757; a 2+ ion is divided by 2
// at the end.
double HandMz(const TBruteFormula& formula, const THandIon& ion) {
  return (ion.Molecules * BruteMass(ShippedAtoms(), formula) + ion.AdductMass -
          ion.Charge * kElectron) /
         std::abs(ion.Charge);
}

// The brute-force candidates "formula ion" within `ppm`, and those of them the valence and
// the Golden Rules keep (RDBE 0 to 40).
struct TOracle {
  std::set<std::string> All, Valence, Golden;
};

// Works per ion: turn the m/z window into a window of molecule masses, enumerate it by brute
// force, then sort each hit into nested sets. Golden is a subset of Valence, and Valence of All.
TOracle Oracle(double mz, const std::vector<TBruteElement>& elements,
               const std::vector<THandIon>& ions, double ppm = 5.0) {
  TOracle oracle;
  for (const THandIon& ion : ions) {
    // The inverse of HandMz, solved for the mass of a single molecule.
    auto molecule = [&](double ionMz) {
      return (ionMz * std::abs(ion.Charge) + ion.Charge * kElectron - ion.AdductMass) /
             ion.Molecules;
    };
    // The window is widened by 0.001 on both sides so that rounding cannot lose a formula at the
    // edge; the ppm test on the calculated m/z below makes the real decision.
    const double low = molecule(mz / (1 + ppm * 1e-6)) - 0.001;
    const double high = molecule(mz / (1 - ppm * 1e-6)) + 0.001;
    // The adducts alone already outweigh the ion, so no molecule is left to look for.
    if (high <= 0) continue;
    for (const TBruteFormula& formula :
         BruteForceFormulas(ShippedAtoms(), elements, std::max(low, 0.0), high)) {
      const double calculated = HandMz(formula, ion);
      if (std::abs((mz - calculated) / calculated * 1e6) > ppm) continue;
      bool holds = true;
      for (const auto& [symbol, count] : ion.MustHold)
        holds = holds && formula.count(symbol) && formula.at(symbol) >= count;
      if (!holds) continue;
      // The ion is part of the key, so one formula reached through two ions counts as two
      // candidates, as it does in the finder's list.
      const std::string key = BruteHill(formula) + " " + ion.Text;
      oracle.All.insert(key);
      const double rdbe = BruteRdbe(formula);
      if (rdbe < 0 || rdbe > 40 || !BruteValence(formula)) continue;
      oracle.Valence.insert(key);
      if (BruteGolden(formula)) oracle.Golden.insert(key);
    }
  }
  return oracle;
}

// Being a set, this drops both order and repeats; tests that care about either compare the list or
// its count as well.
std::set<std::string> Keys(const TFinderResult& result) {
  std::set<std::string> out;
  for (const TFormulaCandidate& candidate : result.Candidates)
    out.insert(candidate.Formula + " " + candidate.Ion);
  return out;
}

std::vector<TElementRange> Ranges(const std::vector<TBruteElement>& elements) {
  std::vector<TElementRange> ranges;
  for (const TBruteElement& e : elements) ranges.push_back({e.Symbol, e.Min, e.Max});
  return ranges;
}

TFinderInput Unlimited(double mz, const std::vector<TBruteElement>& elements, TRuleSet rules,
                       const std::vector<std::string>& ions = {"[M+H]+"}) {
  TFinderInput input;
  input.FoundMz = mz;
  input.Ions = ions;
  input.Elements = Ranges(elements);
  input.Rules = rules;
  input.Limit = 0;
  // The oracle's All set has no RDBE bound, so the range is opened far enough for the finder's to
  // be comparable.
  if (rules == TRuleSet::None) {
    input.RdbeMin = -100;
    input.RdbeMax = 100;
  }
  return input;
}

// Searches the same m/z under three rule sets and expects the oracle's matching set each time, so
// both missing and surplus candidates fail.
void ExpectComplete(double mz, const std::vector<TBruteElement>& elements,
                    const std::vector<THandIon>& ions) {
  std::vector<std::string> texts;
  for (const THandIon& ion : ions) texts.push_back(ion.Text);
  const TOracle oracle = Oracle(mz, elements, ions);
  const TFinderResult none =
      FindFormulas(ShippedAtoms(), Unlimited(mz, elements, TRuleSet::None, texts));
  ASSERT_FALSE(none.Refusal) << *none.Refusal;
  EXPECT_EQ(Keys(none), oracle.All);
  // A candidate reported twice would vanish in the key set; the count reveals it.
  EXPECT_EQ(none.Count, oracle.All.size());
  const TFinderResult valence =
      FindFormulas(ShippedAtoms(), Unlimited(mz, elements, TRuleSet::Valence, texts));
  EXPECT_EQ(Keys(valence), oracle.Valence);
  const TFinderResult golden =
      FindFormulas(ShippedAtoms(), Unlimited(mz, elements, TRuleSet::Golden, texts));
  EXPECT_EQ(Keys(golden), oracle.Golden);
}

TEST(FormulaFinder, ProtonatedC8H9NOIsCompleteWithAndWithoutRules) {
  const TOracle oracle = Oracle(136.0757, BruteDefaultRanges(), {HandIons()[0]});
  // Fixed numbers for the oracle itself, so that agreement between two wrong or empty sets cannot
  // pass.
  EXPECT_EQ(oracle.All.size(), 11u);
  EXPECT_EQ(oracle.Golden, (std::set<std::string>{"C8H9NO [M+H]+"}));
  ExpectComplete(136.0757, BruteDefaultRanges(), {HandIons()[0]});
}

// Thirty m/z values from 100 to 600, each with one ion of the list in turn; above 250 the
// ranges are narrowed so that the brute force stays quick.
TEST(FormulaFinder, ThirtyMassesWithEveryIonAreComplete) {
  const std::vector<TBruteElement> narrow = {{"C", 0, 40}, {"H", 0, 70}, {"N", 0, 5},
                                             {"O", 0, 10}, {"S", 0, 2},  {"P", 0, 1},
                                             {"F", 0, 3},  {"Cl", 0, 2}, {"Br", 0, 1}};
  std::size_t total = 0;
  for (int i = 0; i < 30; ++i) {
    // The main term runs evenly from 100 to 600 and the small one shifts the decimals. For i = 8
    // it is 100 + 137.931 + 0.0373 = 237.968, searched as [M+Na]+ with the default ranges.
    const double mz = 100.0 + 500.0 * i / 29.0 + 0.0373 * (i % 7);
    const THandIon& ion = HandIons()[i % HandIons().size()];
    SCOPED_TRACE(std::to_string(mz) + " " + ion.Text);
    const auto& elements = mz <= 250 ? BruteDefaultRanges() : narrow;
    total += Oracle(mz, elements, {ion}).All.size();
    ExpectComplete(mz, elements, {ion});
  }
  // Guards against a run in which oracle and finder agree because hardly anything was found.
  EXPECT_GT(total, 3000u);
}

TEST(FormulaFinder, SeveralIonsAtOnceGiveEachIonsCandidates) {
  // The m/z used is that of C8H9NO as [M+Na]+, 135.0684 + 22.9898 - 0.0005, while the other two
  // ions reach different molecules at the same value.
  const std::vector<THandIon> esi = {HandIons()[0], HandIons()[1], HandIons()[4]};
  ExpectComplete(158.0576, BruteDefaultRanges(), esi);
}

TEST(FormulaFinder, RanksByMassErrorAndReportsTheIonAndItsFormula) {
  TFinderInput input;
  input.FoundMz = 136.0757;
  const TFinderResult result = FindFormulas(ShippedAtoms(), input);
  ASSERT_EQ(result.Candidates.size(), 1u);
  const TFormulaCandidate& best = result.Candidates.front();
  EXPECT_EQ(best.Formula, "C8H9NO");
  EXPECT_EQ(best.Ion, "[M+H]+");
  // The ion formula includes the added proton's hydrogen, so H9 becomes H10.
  EXPECT_EQ(best.IonFormula, "C8H10NO");
  // C8H10NO+ by hand from the table's isotope masses, less one electron.
  const double mz = 8 * Iso("C") + 10 * Iso("H") + Iso("N") + Iso("O") - kElectron;
  EXPECT_NEAR(best.Mz, mz, 1e-9);
  // The error is signed, found minus calculated, and relative to the calculated m/z.
  EXPECT_NEAR(best.Ppm, (136.0757 - mz) / mz * 1e6, 1e-9);
  EXPECT_EQ(FormatPpm(best.Ppm), "+0.07");
  EXPECT_EQ(best.Rdbe, 5.0);
  EXPECT_EQ(best.Rank, 1u);

  input.Rules = TRuleSet::None;
  input.Limit = 0;
  const TFinderResult all = FindFormulas(ShippedAtoms(), input);
  for (std::size_t i = 1; i < all.Candidates.size(); ++i) {
    // Order goes by the size of the error, whatever its sign.
    EXPECT_LE(std::abs(all.Candidates[i - 1].Ppm), std::abs(all.Candidates[i].Ppm));
    EXPECT_EQ(all.Candidates[i].Rank, i + 1);
  }
  input.Limit = 3;
  const TFinderResult three = FindFormulas(ShippedAtoms(), input);
  EXPECT_EQ(three.Candidates.size(), 3u);
  // The limit shortens the list but not the count of what was found.
  EXPECT_EQ(three.Count, all.Count);
}

// A finder keeps its tables for the next m/z of a batch: searches with other ranges of the
// same elements and at other masses, one after the other, find what a fresh finder finds.
TEST(FormulaFinder, ABatchFindsWhatSingleSearchesFind) {
  const std::vector<TElementRange> defaults = DefaultElementRanges();
  // Copies the default ranges and raises or lowers the maximum of one symbol; the symbols and
  // their order stay the same.
  auto with = [&](const char* symbol, int max) {
    std::vector<TElementRange> ranges = defaults;
    for (TElementRange& range : ranges)
      if (range.Symbol == symbol) range.Max = max;
    return ranges;
  };
  std::vector<TElementRange> wide = with("N", 60);
  for (TElementRange& range : wide)
    if (range.Symbol == "O") range.Max = 120;
  // The order of the searches matters: the ranges widen, narrow again, the mass goes up and then
  // down, and the last search repeats the first. Tables left over from a wider or heavier search
  // would show up as a difference from the fresh finder.
  const struct {
    double Mz;
    std::vector<TElementRange> Elements;
  } searches[] = {{400.2, defaults}, {400.2, wide},      {400.2, with("N", 30)},
                  {612.3, wide},     {150.05, defaults}, {400.2, defaults}};
  // One finder serves the whole loop; creating it inside would leave nothing to test.
  TFormulaFinder batch(ShippedAtoms());
  std::size_t total = 0;
  for (const auto& search : searches) {
    SCOPED_TRACE(search.Mz);
    TFinderInput input;
    input.FoundMz = search.Mz;
    input.Elements = search.Elements;
    input.Limit = 0;
    const TFinderResult kept = batch.Find(input);
    const TFinderResult fresh = FindFormulas(ShippedAtoms(), input);
    EXPECT_EQ(Keys(kept), Keys(fresh));
    EXPECT_EQ(kept.Count, fresh.Count);
    total += fresh.Count;
  }
  EXPECT_GT(total, 500u);
}

// Fewer candidates given out than found: whatever the limit, the list is the head of the
// unlimited one, equal errors broken alike (an ion given twice ties every formula with
// itself), and the count and the claim's rank are those of the whole list.
TEST(FormulaFinder, ALimitedListIsTheHeadOfTheUnlimitedOne) {
  const std::vector<TElementRange> ranges = {{"C", 0, 40}, {"H", 0, 70}, {"N", 0, 5},
                                             {"O", 0, 10}, {"S", 0, 2},  {"P", 0, 1},
                                             {"F", 0, 3},  {"Cl", 0, 2}, {"Br", 0, 1}};
  const struct {
    const char* Name;
    std::vector<std::string> Ions;
    TRuleSet Rules;
    const char* Isotopes;
  } cases[] = {
      {"one ion, no rules", {"[M+H]+"}, TRuleSet::None, ""},
      {"an ion twice", {"[M+H]+", "[M+H]+"}, TRuleSet::Valence, ""},
      {"the ESI set", {"[M+H]+", "[M+Na]+", "[M+K]+", "[M+NH4]+"}, TRuleSet::Golden, ""},
      {"isotopes", {"[M+H]+", "[M+Na]+"}, TRuleSet::Valence, "M+1=18;M+2=1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFinderInput input;
    input.FoundMz = 301.1;
    input.TolerancePpm = 10;
    input.Ions = c.Ions;
    input.Elements = ranges;
    input.Rules = c.Rules;
    if (c.Rules == TRuleSet::None) {
      input.RdbeMin = -100;
      input.RdbeMax = 100;
    }
    std::string error;
    if (*c.Isotopes != '\0') input.Isotopes = ParseIsotopeText(c.Isotopes, error);
    input.Limit = 0;
    const TFinderResult all = FindFormulas(ShippedAtoms(), input);
    const std::size_t count = all.Candidates.size();
    // With at least 30 candidates the limits 1, 2, 7 and 20 really cut the list, and the claim
    // taken below sits at index 20 or later, well outside a list of five.
    ASSERT_GE(count, 30u);
    ASSERT_EQ(all.Count, count);
    // The repeated ion must put the same formula in the first two places with the same error,
    // which proves that the case contains real ties.
    if (c.Ions.size() == 2 && c.Ions[0] == c.Ions[1]) {
      EXPECT_EQ(all.Candidates[0].Formula, all.Candidates[1].Formula);
      EXPECT_EQ(all.Candidates[0].Ppm, all.Candidates[1].Ppm);
    }
    // Besides small limits, the values around the full length are tried: one short of it, exactly
    // it, and more than there is.
    for (const std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{20},
                                    count - 1, count, count + 3}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      input.Limit = limit;
      const TFinderResult head = FindFormulas(ShippedAtoms(), input);
      EXPECT_EQ(head.Count, count);
      ASSERT_EQ(head.Candidates.size(), std::min(limit, count));
      for (std::size_t i = 0; i < head.Candidates.size(); ++i) {
        // Compared place by place and with exact equality, since a limited search must keep the
        // same candidates in the same order, even among equal errors.
        const TFormulaCandidate& x = head.Candidates[i];
        const TFormulaCandidate& y = all.Candidates[i];
        EXPECT_EQ(x.Formula + " " + x.Ion, y.Formula + " " + y.Ion) << "rank " << i + 1;
        EXPECT_EQ(x.Ppm, y.Ppm);
        EXPECT_EQ(x.Score, y.Score);
        EXPECT_EQ(x.Rank, i + 1);
      }
    }
    // A claim from far down the list ranks where the list has it first.
    const std::string claim = all.Candidates[count * 2 / 3].Formula;
    // The same formula can stand in the list under several ions, so its first place is searched
    // for. The loop ends because the claim was taken from this list.
    std::size_t rank = 0;
    while (all.Candidates[rank].Formula != claim) ++rank;
    input.Limit = 5;
    input.Claim = claim;
    const TFinderResult claimed = FindFormulas(ShippedAtoms(), input);
    ASSERT_TRUE(claimed.Claim);
    // The index counts from 0 and the printed rank from 1. The total in the line is that of the
    // unlimited search, not the five kept.
    EXPECT_EQ(claimed.Claim->Line, claim + " ranks " + std::to_string(rank + 1) + " of " +
                                       std::to_string(count) + " within 10 ppm");
    ASSERT_EQ(claimed.Candidates.size(), 5u);
    EXPECT_EQ(claimed.Candidates[4].Formula, all.Candidates[4].Formula);
  }
}

TEST(FormulaFinder, TheClaimedFormulaSaysWhereItRanksOrWhyItIsNotACandidate) {
  const struct {
    const char* Claim;
    TRuleSet Rules;
    const char* Line;
  } cases[] = {
      {"C8H9NO", TRuleSet::Golden, "C8H9NO ranks 1 of 1 within 5 ppm"},
      {"CH3C(O)NHC6H5", TRuleSet::Golden, "C8H9NO ranks 1 of 1 within 5 ppm"},
      {"C8H9NO", TRuleSet::None, "C8H9NO ranks 1 of 11 within 5 ppm"},
      {"C9H9O", TRuleSet::Golden,
       "C9H9O is not among the 1 formulas within 5 ppm: its [M+H]+ m/z 134.0726 is +14940.29 "
       "ppm from the found m/z"},
      {"C8H9NNa", TRuleSet::Golden,
       "C8H9NNa is not among the 1 formulas within 5 ppm: it holds Na, which the element "
       "ranges leave out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Claim);
    TFinderInput input;
    input.FoundMz = 136.0757;
    input.Rules = c.Rules;
    if (c.Rules == TRuleSet::None) {
      input.RdbeMin = -100;
      input.RdbeMax = 100;
    }
    input.Claim = c.Claim;
    const TFinderResult result = FindFormulas(ShippedAtoms(), input);
    ASSERT_FALSE(result.Refusal) << *result.Refusal;
    ASSERT_TRUE(result.Claim);
    EXPECT_EQ(result.Claim->Line, c.Line);
  }
  // A formula whose m/z fits but that the rules refuse says which rule.
  TFinderInput input;
  input.FoundMz = 136.0757;
  // C8H9NO has RDBE 5 and was the sole candidate under the default rules, so a maximum of 4 leaves
  // none and the expected line counts 0 formulas.
  input.RdbeMax = 4;
  input.Claim = "C8H9NO";
  const TFinderResult refused = FindFormulas(ShippedAtoms(), input);
  ASSERT_TRUE(refused.Claim);
  EXPECT_EQ(refused.Claim->Line,
            "C8H9NO is not among the 0 formulas within 5 ppm: it fails the rules: RDBE 5 is "
            "outside 0 to 4");
}

// Each row has one unusable value: m/z, tolerance, an ion without its charge, or a claim with a
// fractional count. The expected text is the start of the message.
TEST(FormulaFinder, RefusesWhatCannotBeSearched) {
  const struct {
    double Mz;
    const char* Ion;
    double Ppm;
    const char* Claim;
    const char* Message;
  } cases[] = {
      {0, "[M+H]+", 5, "", "The found m/z must be a number above 0"},
      {136, "[M+H]+", 0, "", "The tolerance must be a number of ppm above 0"},
      {136, "[M+H]", 5, "", "The charge must follow ']'"},
      {136, "[M+H]+", 5, "C8H9NO0.5", "The claimed formula C8H9NO0.5 must have whole counts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    TFinderInput input;
    input.FoundMz = c.Mz;
    input.Ions = {c.Ion};
    input.TolerancePpm = c.Ppm;
    input.Claim = c.Claim;
    const TFinderResult result = FindFormulas(ShippedAtoms(), input);
    ASSERT_TRUE(result.Refusal);
    EXPECT_EQ(result.Refusal->rfind(c.Message, 0), 0u) << *result.Refusal;
  }
}

// The first expected line pins the column widths as well as the values, so a change of layout
// fails here.
TEST(FormulaFinder, LinesShowOneCandidateALineAndTheClaim) {
  TFinderInput input;
  input.FoundMz = 136.0757;
  input.Claim = "C8H9NO";
  const TFinderResult result = FindFormulas(ShippedAtoms(), input);
  EXPECT_EQ(
      result.Lines(5, 136.0757),
      (std::vector<std::string>{"C8H9NO            [M+H]+      136.0757    +0.07 ppm    RDBE 5",
                                "C8H9NO ranks 1 of 1 within 5 ppm"}));
  // Taking 1.00728 for the proton from 1.5 leaves about 0.49, less than the lightest atom, so no
  // formula can fit. The claim is cleared so that the message for an empty result is the whole
  // output.
  input.FoundMz = 1.5;
  input.Claim.clear();
  EXPECT_EQ(FindFormulas(ShippedAtoms(), input).Lines(5, 1.5),
            (std::vector<std::string>{"No formula within 5 ppm of m/z 1.5000"}));
}

}  // namespace
