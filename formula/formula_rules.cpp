/*
 * Judges whether element counts can belong to a neutral molecule and, when they cannot, puts the
 * reason into words. The constructor turns the tables keyed by symbol into lists of alphabet
 * indices, so that checking a candidate needs no string comparison. Check then runs the rules in a
 * fixed order and stops at the first one broken. Failure calls the same Check and uses the
 * positions it reports to find the symbols and bounds for its message, so a verdict and its
 * explanation cannot disagree. RuleFailure compiles the rules for a single composition and asks
 * Failure once.
 */
#include "formula/formula_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/numbers.h"

// The symbol must match exactly, case included. One in none of the sets, O and S among them, gets
// 2, which leaves the RDBE unchanged whatever its count.
int LowestValence(const std::string& symbol) {
  static const std::set<std::string> one = {"H",  "F", "Cl", "Br", "I",  "At", "Li",
                                            "Na", "K", "Rb", "Cs", "Fr", "Ag"};
  static const std::set<std::string> three = {"N",  "P",  "As", "Sb", "Bi", "B", "Al",
                                              "Ga", "In", "Tl", "Sc", "Y",  "La"};
  static const std::set<std::string> four = {"C", "Si", "Ge", "Sn", "Pb", "Ti", "Zr", "Hf"};
  static const std::set<std::string> zero = {"He", "Ne", "Ar", "Kr", "Xe", "Rn"};
  if (one.count(symbol)) return 1;
  if (three.count(symbol)) return 3;
  if (four.count(symbol)) return 4;
  if (zero.count(symbol)) return 0;
  return 2;
}

const std::vector<TRatioBound>& GoldenRatioBounds() {
  static const std::vector<TRatioBound> bounds = {{"H", 2, 31}, {"F", 0, 15}, {"Cl", 0, 8},
                                                  {"Br", 0, 5}, {"N", 0, 13}, {"O", 0, 12},
                                                  {"P", 0, 3},  {"S", 0, 8},  {"Si", 0, 5}};
  return bounds;
}

// The order matters: TMultiLimit::Which and the message in Failure refer to a check by its
// position here.
const std::vector<TMultiElementCheck>& GoldenMultiElementChecks() {
  static const std::vector<TMultiElementCheck> checks = {
      {{"N", "O", "P", "S"}, 1, {10, 20, 4, 3}}, {{"N", "O", "P"}, 3, {11, 22, 6}},
      {{"O", "P", "S"}, 1, {14, 3, 3}},          {{"P", "S", "N"}, 1, {3, 3, 4}},
      {{"N", "O", "S"}, 6, {19, 14, 8}},
  };
  return checks;
}

TFormulaRules::TFormulaRules(const std::vector<std::string>& alphabet, TRuleSet rules,
                             double rdbeMin, double rdbeMax)
    : Size_(alphabet.size()), Rules_(rules), RdbeMin_(rdbeMin), RdbeMax_(rdbeMax) {
  // Sized under any rule set, so that RatioBounds() can be indexed by element even when it holds
  // no bounds.
  Ratios_.resize(Size_);
  for (std::size_t i = 0; i < Size_; ++i) {
    Valences_.push_back(LowestValence(alphabet[i]));
    if (alphabet[i] == "C") Carbon_ = static_cast<int>(i);
    if (rules != TRuleSet::Golden) continue;
    for (const TRatioBound& bound : GoldenRatioBounds())
      if (bound.Symbol == alphabet[i]) Ratios_[i] = bound;
  }
  if (rules != TRuleSet::Golden) return;
  // Only elements that have a bound are copied, so Check does not step over empty entries for each
  // candidate.
  for (std::size_t i = 0; i < Size_; ++i)
    if (Ratios_[i]) RatioLimits_.push_back({i, Ratios_[i]->LowTenths, Ratios_[i]->HighTenths});
  const auto& checks = GoldenMultiElementChecks();
  for (std::size_t c = 0; c < checks.size(); ++c) {
    TMultiLimit limit{c, checks[c].Above, {}};
    for (std::size_t k = 0; k < checks[c].Symbols.size(); ++k) {
      const auto found = std::find(alphabet.begin(), alphabet.end(), checks[c].Symbols[k]);
      if (found != alphabet.end())
        limit.Below.emplace_back(static_cast<std::size_t>(found - alphabet.begin()),
                                 checks[c].Below[k]);
    }
    // A check with a symbol outside the alphabet is dropped: that element's count is 0, so "all
    // above" could not hold. Keeping only complete checks also makes position k in Below the same
    // as position k in Symbols, which Failure relies on.
    if (limit.Below.size() == checks[c].Symbols.size()) MultiLimits_.push_back(limit);
  }
}

// Sums twice the value in whole numbers and halves at the end, so half-integers stay exact. C6H6
// gives 2 + 6 × 2 − 6 × 1 = 8, hence 4.
double TFormulaRules::Rdbe(const int* counts) const {
  long twice = 2;
  for (std::size_t i = 0; i < Size_; ++i)
    twice += static_cast<long>(counts[i]) * (Valences_[i] - 2);
  return twice / 2.0;
}

namespace {

std::string Tenths(int tenths) {
  return FormatGeneral(tenths / 10.0);
}

}  // namespace

TFormulaRules::TCheck TFormulaRules::Check(const int* counts, std::size_t* which,
                                           std::size_t* element) const {
  long twice = 2;
  long valenceSum = 0;
  long atoms = 0;
  int maxValence = 0;
  for (std::size_t i = 0; i < Size_; ++i) {
    const long n = counts[i];
    twice += n * (Valences_[i] - 2);
    valenceSum += n * Valences_[i];
    atoms += n;
    // An element with count 0 must not set the largest valence: H2 in an alphabet with carbon
    // would otherwise need a sum of 8 and fail.
    maxValence = std::max(maxValence, n != 0 ? Valences_[i] : 0);
  }
  if (twice < 2.0 * RdbeMin_ || twice > 2.0 * RdbeMax_) return TCheck::Rdbe;
  if (Rules_ == TRuleSet::None) return TCheck::Pass;
  if (valenceSum % 2 != 0) return TCheck::Lewis;
  // CH2 has the sum 6, less than 2 × 4, so carbon's bonds cannot all be met.
  if (valenceSum < 2 * maxValence) return TCheck::SeniorMax;
  // The doubled RDBE equals valenceSum − 2 × atoms + 2, so this test is the same as RDBE < 0. It
  // can be reached only when RdbeMin_ is negative. CH6 has the sum 10 against 2 × 6 = 12.
  if (valenceSum < 2 * (atoms - 1)) return TCheck::SeniorAtoms;
  if (Rules_ != TRuleSet::Golden) return TCheck::Pass;
  // Leaving on zero carbon here also protects the division by the carbon count in Failure.
  const long carbon = Carbon_ < 0 ? 0 : counts[Carbon_];
  if (carbon == 0) return TCheck::NoCarbon;
  for (const TRatioLimit& limit : RatioLimits_) {
    // Cross-multiplied to avoid division, with both ends allowed. For C2, H6 gives 60 against 31 ×
    // 2 = 62 and passes; H7 gives 70 and fails.
    const long scaled = 10L * counts[limit.Index];
    if (scaled < limit.LowTenths * carbon || scaled > limit.HighTenths * carbon) {
      // For a ratio, `which` is an alphabet index; for a multi-element check it is the check's
      // position in the table, and `element` the position in its Symbols.
      if (which != nullptr) *which = limit.Index;
      return TCheck::Ratio;
    }
  }
  for (const TMultiLimit& limit : MultiLimits_) {
    // A check applies only when each count is strictly above the bound, and then a count equal to
    // its limit already fails. N2O2P2S3 triggers the NOPS check, and its S3 breaks the limit of 3.
    const bool all = std::all_of(limit.Below.begin(), limit.Below.end(),
                                 [&](const auto& below) { return counts[below.first] > limit.Above; });
    if (!all) continue;
    for (std::size_t k = 0; k < limit.Below.size(); ++k)
      if (counts[limit.Below[k].first] >= limit.Below[k].second) {
        if (which != nullptr) *which = limit.Which;
        if (element != nullptr) *element = k;
        return TCheck::Multi;
      }
  }
  return TCheck::Pass;
}

std::optional<std::string> TFormulaRules::Failure(const int* counts) const {
  std::size_t which = 0, element = 0;
  switch (Check(counts, &which, &element)) {
    case TCheck::Pass:
      return std::nullopt;
    case TCheck::Rdbe:
      return "RDBE " + FormatGeneral(Rdbe(counts)) + " is outside " + FormatGeneral(RdbeMin_) +
             " to " + FormatGeneral(RdbeMax_);
    case TCheck::Lewis:
      return std::string(
          "the sum of valences is odd: no neutral molecule closes its bonds "
          "(Lewis rule)");
    case TCheck::SeniorMax:
      return std::string(
          "the sum of valences is less than twice the largest valence (Senior rule)");
    case TCheck::SeniorAtoms:
      return std::string(
          "the sum of valences is less than twice the number of atoms less one: the atoms "
          "cannot be joined (Senior rule)");
    case TCheck::NoCarbon:
      return std::string("the Golden Rules' element ratios need carbon");
    case TCheck::Ratio: {
      // The optional is set here, because RatioLimits_ was filled only from set entries.
      const TRatioBound& bound = *Ratios_[which];
      const double ratio = static_cast<double>(counts[which]) / counts[Carbon_];
      // The ratio is rounded for the text only; the verdict came from the whole numbers in Check.
      return "the " + bound.Symbol + "/C ratio " +
             FormatGeneral(std::round(100.0 * ratio) / 100.0) + " is outside " +
             Tenths(bound.LowTenths) + " to " + Tenths(bound.HighTenths);
    }
    case TCheck::Multi: {
      const TMultiElementCheck& check = GoldenMultiElementChecks()[which];
      std::string names;
      for (const std::string& s : check.Symbols) names += s;
      return "with " + names + " all above " + std::to_string(check.Above) + ", " +
             check.Symbols[element] + " must stay below " + std::to_string(check.Below[element]) +
             " (multi-element check)";
    }
  }
  return std::nullopt;
}

std::optional<std::string> RuleFailure(const TComposition& molecule, TRuleSet rules, double rdbeMin,
                                       double rdbeMax) {
  std::vector<std::string> alphabet;
  std::vector<int> counts;
  for (const TElementCount& item : molecule.Items()) {
    alphabet.push_back(item.Symbol);
    // Counts are rounded to the nearest whole number, since the rules work on integers.
    counts.push_back(static_cast<int>(std::lround(item.Count)));
  }
  const TFormulaRules compiled(alphabet, rules, rdbeMin, rdbeMax);
  return compiled.Failure(counts.data());
}
