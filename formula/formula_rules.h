#pragma once
// The chemical rules a formula finder applies to a neutral molecule M: the ring-plus-double-
// bond equivalent, the Lewis and Senior valence rules, and the element-ratio and multi-element
// checks of the Seven Golden Rules (Kind & Fiehn 2007) in their common ranges, the ranges
// that hold 99.7 % of the formulas of known compounds.

#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"

enum class TRuleSet {
  None,     // only the element ranges and the RDBE range
  Valence,  // also the Lewis and Senior rules
  Golden,   // also the element ratios to carbon and the multi-element checks (needs carbon)
};

// The lowest common valence of an element: C 4, H 1, N 3, O 2, S 2, P 3, halogens 1, Si 4,
// B 3, alkali metals 1, alkaline-earth metals 2, Al 3; noble gases 0; transition metals and
// any other element 2.
int LowestValence(const std::string& symbol);

// An element-ratio bound of the Golden Rules: Low/10 <= count/C <= High/10, in tenths so
// that the bound is checked on whole numbers.
struct TRatioBound {
  std::string Symbol;
  int LowTenths = 0;
  int HighTenths = 0;
};

// The common ranges: H/C 0.2-3.1, F/C 0-1.5, Cl/C 0-0.8, Br/C 0-0.5, N/C 0-1.3, O/C 0-1.2,
// P/C 0-0.3, S/C 0-0.8, Si/C 0-0.5.
const std::vector<TRatioBound>& GoldenRatioBounds();

// One multi-element check: when every element of `Symbols` has more than `Above` atoms, each
// must have fewer than its `Below` (NOPS all > 1: N < 10, O < 20, P < 4, S < 3).
struct TMultiElementCheck {
  std::vector<std::string> Symbols;
  int Above = 0;
  std::vector<int> Below;
};
const std::vector<TMultiElementCheck>& GoldenMultiElementChecks();

// The rules compiled for one alphabet of element symbols, so that a candidate is checked on
// an array of counts in the alphabet's order.
class TFormulaRules {
 public:
  TFormulaRules(const std::vector<std::string>& alphabet, TRuleSet rules, double rdbeMin,
                double rdbeMax);

  // The ring-plus-double-bond equivalent 1 + Σ n (v − 2) / 2 with the lowest valences:
  // C8H9NO -> 5; C6H6 -> 4; C2H7N -> 0. Half-integer for an odd number of odd-valence atoms.
  double Rdbe(const int* counts) const;

  // True when the counts pass the RDBE range and the rule set.
  bool Passes(const int* counts) const { return Check(counts) == TCheck::Pass; }

  // Why the counts fail, in a chemist's words ("RDBE 4.5 outside 0 to 40", "the H/C ratio
  // 3.5 is outside 0.2 to 3.1", "the valence sum is odd (Lewis rule)"); none when they pass.
  std::optional<std::string> Failure(const int* counts) const;

  TRuleSet Rules() const { return Rules_; }
  double RdbeMin() const { return RdbeMin_; }
  double RdbeMax() const { return RdbeMax_; }
  const std::vector<int>& Valences() const { return Valences_; }

  // Index in the alphabet of carbon (-1 when absent), and per element its ratio bound to
  // carbon under the Golden Rules (none when it has none or the rules are not Golden).
  int Carbon() const { return Carbon_; }
  const std::vector<std::optional<TRatioBound>>& RatioBounds() const { return Ratios_; }

 private:
  enum class TCheck { Pass, Rdbe, Lewis, SeniorMax, SeniorAtoms, NoCarbon, Ratio, Multi };
  // The first rule the counts fail; `which` the ratio's element or the multi-element check.
  TCheck Check(const int* counts, std::size_t* which = nullptr,
               std::size_t* element = nullptr) const;

  std::size_t Size_;
  TRuleSet Rules_;
  double RdbeMin_;
  double RdbeMax_;
  std::vector<int> Valences_;
  int Carbon_ = -1;
  std::vector<std::optional<TRatioBound>> Ratios_;
  // The same bounds as a list to run through: the element's index and its tenths.
  struct TRatioLimit {
    std::size_t Index;
    long LowTenths, HighTenths;
  };
  std::vector<TRatioLimit> RatioLimits_;
  // The multi-element checks whose symbols are all in the alphabet (no other can apply):
  // the check's place in GoldenMultiElementChecks, its bound, and per symbol the alphabet
  // index and the limit.
  struct TMultiLimit {
    std::size_t Which;
    int Above;
    std::vector<std::pair<std::size_t, int>> Below;
  };
  std::vector<TMultiLimit> MultiLimits_;
};

// The same rules for one composition (whole counts; symbols of any alphabet).
std::optional<std::string> RuleFailure(const TComposition& molecule, TRuleSet rules, double rdbeMin,
                                       double rdbeMax);
