#include "fit/solvate_advisor.h"

#include <algorithm>
#include <cmath>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "fit/molecule_check.h"
#include "fit/rival_explanations.h"
#include "fit/solvate_ranking.h"
#include "fit/solvate_set_fit.h"
#include "fit/solvent_fit.h"
#include "log/float_fault.h"

namespace {

constexpr const char* kMiddleDot = "\u00B7";

TAtoms AtomsOf(const TCHNExp& exp) {
  TAtoms atoms;
  const TComposition composition = SumAtoms(exp);
  for (const TElementCount& item : composition.Items())
    if (item.Count != 0.0) atoms[item.Symbol] += item.Count;
  return atoms;
}

bool SameComposition(const TAtoms& a, const TAtoms& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [symbol, count] : a) {
    const auto other = b.find(symbol);
    if (other == b.end() || std::fabs(other->second - count) > 1e-9 * std::max(1.0, count))
      return false;
  }
  return true;
}

// Sets that add the same atoms, each element within 0.05 or 10 %: methanol and ½ water +
// ½ ethanol.
bool SameAtoms(const TAtoms& a, const TAtoms& b) {
  auto close = [](double p, double q) {
    return std::fabs(p - q) <= std::max(0.05, 0.1 * std::max(p, q)) + 1e-12;
  };
  for (const auto& [symbol, count] : a) {
    const auto other = b.find(symbol);
    if (!close(count, other == b.end() ? 0.0 : other->second)) return false;
  }
  for (const auto& [symbol, count] : b)
    if (a.find(symbol) == a.end() && !close(count, 0.0)) return false;
  return true;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " or ") + name;
  return text;
}

// A suggestion with what the ranking needs besides.
struct TRow {
  TSuggestion Suggestion;
  TAtoms Added;  // a solvate's stated atoms, for grouping
  double LogWeight = 0.0;
  std::size_t Order = 0;
};

int Tier(const TSuggestion& s) {
  const int evidence = s.Evidence == TEvidence::Consistent ? 0
                       : s.Evidence == TEvidence::ExactFit ? 1
                                                           : 2;
  return 2 * evidence + (s.WithinTolerance ? 0 : 1);
}

bool Before(const TRow& a, const TRow& b) {
  const int ta = Tier(a.Suggestion), tb = Tier(b.Suggestion);
  if (ta != tb) return ta < tb;
  if (a.Suggestion.Probability != b.Suggestion.Probability)
    return a.Suggestion.Probability > b.Suggestion.Probability;
  return a.Order < b.Order;
}

class TAdvisor {
 public:
  TAdvisor(const TAtomTable& atoms, const TAdviceOptions& options)
      : Atoms_(atoms), Options_(options) {
    if (!(Options_.Sigma > 0.0) || !std::isfinite(Options_.Sigma)) Options_.Sigma = 0.1;
    Sigma_ = std::clamp(Options_.Sigma, kMinSigma, kMaxSigma);
    if (!(Options_.Tolerance >= 0.0)) Options_.Tolerance = 0.0;
  }

  TSolvateAdvice Run(const TCHNInput& input, const std::vector<TSolventRow>& rows) {
    TSolvateAdvice advice;
    TCHNExp exp;
    if (!ReadKnown(input.Formula, exp)) return advice;
    TFitCompound compound;
    compound.Atoms = AtomsOf(exp);
    compound.Hill = HillText(compound.Atoms);
    compound.Weight = CHNMasses(exp, Atoms_).MolecularWeight;
    const std::string* found[3] = {&input.C, &input.H, &input.N};
    const char* symbols[3] = {"C", "H", "N"};
    for (int e = 0; e < 3; ++e) {
      const double value = ReadNumber(*found[e]);
      if (value == 0.0) continue;
      compound.Elements.push_back(symbols[e]);
      compound.Found.push_back(value);
    }
    if (compound.Elements.size() < 2) return advice;
    NitrogenFree_ = compound.Atoms.count("N") == 0 &&
                    std::find(compound.Elements.begin(), compound.Elements.end(), "N") ==
                        compound.Elements.end();
    for (const std::string& symbol : compound.Elements) {
      const auto count = compound.Atoms.find(symbol);
      const double mass =
          count == compound.Atoms.end() ? 0.0 : count->second * Atoms_.FindAtom(symbol)->Mass;
      compound.Mass.push_back(mass);
      compound.Own.push_back(mass / compound.Weight * 100.0);
    }
    for (std::size_t e = 0; e < compound.Elements.size(); ++e)
      compound.Offset.push_back(compound.Found[e] - compound.Own[e]);
    advice.Elements = compound.Elements;
    advice.Found = compound.Found;
    std::vector<TFitSolvent> solvents = LoadSolvents(rows, compound);
    Model_.emplace(std::move(compound), std::move(solvents), Sigma_, Options_.Tolerance);
    CheckFloatFaults();

    std::vector<TRow> all = Explain();
    Rank(all, advice);
    advice.Verdict.Line = VerdictLine(advice);
    double sum = 0.0;
    for (const double value : advice.Found) sum += PrintedValue(value);
    if (sum > 100.0 + 1e-9)
      advice.Notes.push_back("The found values add up to " + FormatF2(sum) +
                             " %: more than the whole sample; check them.");
    advice.Advised = true;
    advice.Lines = AdviceLines(advice, Options_.Tolerance, Options_.Sigma);
    CheckFloatFaults();
    return advice;
  }

 private:
  // Parses `formula` into `exp`; false when it does not parse, has a symbol the table lacks or
  // holds no atom, since such a formula has no percentages to fit.
  bool ReadKnown(const std::string& formula, TCHNExp& exp) const {
    std::string message;
    if (!ParseFormula(exp, formula, message, Atoms_)) return false;
    MolecularWeight(exp, message, Atoms_);
    return message.empty() && HasAtoms(exp);
  }

  std::vector<TFitSolvent> LoadSolvents(const std::vector<TSolventRow>& rows,
                                        const TFitCompound& compound) const {
    std::vector<TFitSolvent> solvents;
    for (const TSolventRow& row : rows) {
      if (!row.Checked) continue;
      TCHNExp exp;
      if (!ReadKnown(row.Composition, exp)) continue;
      TAtoms atoms = AtomsOf(exp);
      // Found N of 0 for a compound without nitrogen rules out every solvent with nitrogen.
      if (NitrogenFree_ && atoms.count("N") != 0) continue;
      const auto twin = std::find_if(solvents.begin(), solvents.end(), [&](const TFitSolvent& s) {
        return SameComposition(s.Atoms, atoms);
      });
      if (twin != solvents.end()) {
        twin->Names.push_back(row.Name);
        continue;
      }
      TFitSolvent solvent;
      solvent.Names = {row.Name};
      solvent.Hill = HillText(atoms);
      solvent.Weight = CHNMasses(exp, Atoms_).MolecularWeight;
      for (std::size_t e = 0; e < compound.Elements.size(); ++e) {
        const auto count = atoms.find(compound.Elements[e]);
        const double mass = count == atoms.end()
                                ? 0.0
                                : count->second * Atoms_.FindAtom(compound.Elements[e])->Mass;
        solvent.Mass.push_back(mass);
        solvent.D.push_back(mass / solvent.Weight * 100.0 - compound.Own[e]);
      }
      solvent.Atoms = std::move(atoms);
      solvent.Penalty = solvent.Hill == "H2O" ? kWaterPrice : kSolventPrice;
      solvents.push_back(std::move(solvent));
    }
    return solvents;
  }

  // Every explanation, as rows with their probabilities.
  std::vector<TRow> Explain() {
    const TSetModel& model = *Model_;
    const TFitCompound& compound = model.Compound();
    const int m = static_cast<int>(model.ElementCount());
    std::vector<std::pair<int, TAtoms>> changes;
    for (std::size_t i = 0; i < FormulaChanges().size(); ++i)
      if (std::optional<TAtoms> changed = ChangedAtoms(compound.Atoms, FormulaChanges()[i]))
        changes.emplace_back(static_cast<int>(i), std::move(*changed));
    const TKindPriors priors =
        PriorsFor(model.Solvents().size(), model.ElementCount(), changes.size());
    TWeightSum weights;
    std::vector<TExplanation> explanations =
        EnumerateSolvates(model, priors, std::max<std::size_t>(64, 16 * Options_.Count), weights);

    TExplanation alone;
    alone.Kind = TAdviceKind::Compound;
    alone.ChiSquare = model.ChiSquare(compound.Own);
    alone.Degrees = m;
    Weigh(alone, 0.0, priors.Compound);
    weights.Add(alone.LogWeight);
    explanations.push_back(alone);
    if (std::optional<double> r = FitResidue(compound)) {
      TExplanation residue;
      residue.Kind = TAdviceKind::Residue;
      residue.Residue = *r;
      std::vector<double> calcd = compound.Own;
      for (double& value : calcd) value *= 1.0 - *r;
      residue.ChiSquare = model.ChiSquare(calcd);
      residue.Degrees = m - 1;
      Weigh(residue, kResiduePrice, priors.Residue);
      weights.Add(residue.LogWeight);
      explanations.push_back(residue);
    }
    for (const auto& [index, atoms] : changes) {
      TExplanation change;
      change.Kind = TAdviceKind::Formula;
      change.Change = index;
      change.ChiSquare = model.ChiSquare(PercentagesOf(atoms, compound.Elements, Atoms_));
      change.Degrees = m;
      Weigh(change, 0.0, priors.Formula);
      weights.Add(change.LogWeight);
      explanations.push_back(change);
    }
    std::vector<TRow> rows;
    rows.reserve(explanations.size());
    for (std::size_t i = 0; i < explanations.size(); ++i) {
      TRow row = State(explanations[i], changes);
      row.LogWeight = explanations[i].LogWeight;
      row.Order = i;
      rows.push_back(std::move(row));
    }
    for (TRow& row : rows) row.Suggestion.Probability = weights.Share(row.LogWeight);
    return rows;
  }

  TRow State(const TExplanation& fit, const std::vector<std::pair<int, TAtoms>>& changes) const {
    const TSetModel& model = *Model_;
    const TFitCompound& compound = model.Compound();
    TRow row;
    TSuggestion& s = row.Suggestion;
    s.Kind = fit.Kind;
    s.Formula = compound.Hill;
    switch (fit.Kind) {
      case TAdviceKind::Compound:
        s.Names = "as it is";
        s.Calcd = compound.Own;
        break;
      case TAdviceKind::Solvate: {
        double fitted[kMaxSetSize], stated[kMaxSetSize];
        model.Amounts(fit.Set, fitted);
        model.State(fit.Set, fitted, stated);
        for (int i = 0; i < fit.Set.Count; ++i) {
          const TFitSolvent& solvent = model.Solvents()[static_cast<std::size_t>(fit.Set.Index[i])];
          s.Solvents.push_back(
              {solvent.Names.front(), solvent.Names, solvent.Hill, stated[i], fitted[i]});
          s.Formula += kMiddleDot;
          if (stated[i] != 1.0) s.Formula += AmountText(stated[i]);
          s.Formula += solvent.Hill;
          if (!s.Names.empty()) s.Names += " + ";
          s.Names += AmountText(stated[i]) + " " + JoinedNames(solvent.Names);
          for (const auto& [symbol, count] : solvent.Atoms) row.Added[symbol] += stated[i] * count;
        }
        s.Calcd = model.Calculated(fit.Set, stated);
        break;
      }
      case TAdviceKind::Residue: {
        const double percent = StatedResiduePercent(fit.Residue);
        s.ResiduePercent = percent;
        s.Names = FormatFixed(percent, 1) + " % residue";
        s.Calcd = compound.Own;
        for (double& value : s.Calcd) value *= 1.0 - percent / 100.0;
        break;
      }
      case TAdviceKind::Formula: {
        const auto change = std::find_if(changes.begin(), changes.end(),
                                         [&](const auto& c) { return c.first == fit.Change; });
        s.FormulaChange = FormulaChanges()[static_cast<std::size_t>(fit.Change)].Name;
        s.Names = s.FormulaChange;
        s.Formula = HillText(change->second);
        s.Calcd = PercentagesOf(change->second, compound.Elements, Atoms_);
        break;
      }
    }
    for (std::size_t e = 0; e < s.Calcd.size(); ++e)
      s.Delta.push_back(compound.Found[e] - s.Calcd[e]);
    s.WithinTolerance = model.Passes(s.Calcd);
    s.ExactlyDetermined = fit.Degrees <= 0;
    s.Evidence = fit.Evidence;
    s.ChiSquare = fit.ChiSquare;
    s.Degrees = fit.Degrees;
    s.Criterion = fit.Criterion;
    const std::string what =
        fit.Kind == TAdviceKind::Residue ? s.Formula + " with " + s.Names : s.Formula;
    s.Journal = JournalSentence(what, compound.Elements, s.Calcd, compound.Found);
    return row;
  }

  // Groups sets of the same atoms, orders the rows, decides the verdict and keeps the rows
  // shown.
  void Rank(std::vector<TRow>& rows, TSolvateAdvice& advice) const {
    std::stable_sort(rows.begin(), rows.end(), Before);
    std::vector<TRow> grouped;
    for (TRow& row : rows) {
      TRow* group = nullptr;
      if (row.Suggestion.Kind == TAdviceKind::Solvate)
        for (TRow& kept : grouped)
          if (kept.Suggestion.Kind == TAdviceKind::Solvate && SameAtoms(kept.Added, row.Added)) {
            group = &kept;
            break;
          }
      if (group == nullptr) {
        grouped.push_back(std::move(row));
        continue;
      }
      group->Suggestion.Probability += row.Suggestion.Probability;
      const TEquivalentSet equivalent{row.Suggestion.Formula, row.Suggestion.Names};
      auto& list = group->Suggestion.Equivalents;
      if (group->Suggestion.Formula != equivalent.Formula &&
          std::none_of(list.begin(), list.end(),
                       [&](const TEquivalentSet& e) { return e.Formula == equivalent.Formula; }))
        list.push_back(equivalent);
    }
    for (TRow& row : grouped)
      row.Suggestion.Probability = std::min(row.Suggestion.Probability, 1.0);
    std::stable_sort(grouped.begin(), grouped.end(), Before);

    // The verdict, over every row.
    const auto compound = std::find_if(grouped.begin(), grouped.end(), [](const TRow& r) {
      return r.Suggestion.Kind == TAdviceKind::Compound;
    });
    std::vector<std::size_t> consistent;
    for (std::size_t i = 0; i < grouped.size(); ++i)
      if (grouped[i].Suggestion.Evidence == TEvidence::Consistent) consistent.push_back(i);
    TVerdict verdict;
    std::vector<std::size_t> named;
    const TSuggestion& alone = compound->Suggestion;
    if (alone.WithinTolerance && alone.Evidence == TEvidence::Consistent) {
      verdict.Kind = TVerdictKind::Passes;
      named = {static_cast<std::size_t>(compound - grouped.begin())};
    } else {
      for (const std::size_t i : consistent) {
        const TSuggestion& s = grouped[i].Suggestion;
        if (s.Kind == TAdviceKind::Compound || s.Probability < 0.5) continue;
        verdict.Kind = s.Kind == TAdviceKind::Solvate   ? TVerdictKind::Solvate
                       : s.Kind == TAdviceKind::Residue ? TVerdictKind::Residue
                                                        : TVerdictKind::Formula;
        named = {i};
        break;
      }
      if (named.empty() && consistent.empty()) {
        verdict.Kind = TVerdictKind::Unexplained;
        named = {static_cast<std::size_t>(compound - grouped.begin())};
      } else if (named.empty()) {
        // Two consistent rows within a factor of 3 are what the values cannot tell apart;
        // with no second one, or one far behind, nothing above settled it either.
        verdict.Kind = TVerdictKind::Ambiguous;
        const std::size_t first = consistent[0];
        const std::size_t second = consistent.size() >= 2 ? consistent[1] : (first == 0 ? 1 : 0);
        named = {first};
        if (second < grouped.size()) named.push_back(second);
      }
    }
    const std::size_t compoundIndex = static_cast<std::size_t>(compound - grouped.begin());
    // The rows the verdict names and the compound alone are always among those shown; the
    // best of the others fill up to Count.
    std::vector<std::size_t> kept = named;
    if (std::find(kept.begin(), kept.end(), compoundIndex) == kept.end())
      kept.push_back(compoundIndex);
    for (std::size_t i = 0; i < grouped.size() && kept.size() < Options_.Count; ++i)
      if (std::find(kept.begin(), kept.end(), i) == kept.end()) kept.push_back(i);
    std::sort(kept.begin(), kept.end());
    if (verdict.Kind != TVerdictKind::Unexplained)
      for (const std::size_t i : named)
        verdict.Rows.push_back(
            static_cast<std::size_t>(std::find(kept.begin(), kept.end(), i) - kept.begin()));
    const std::size_t journal =
        verdict.Rows.empty()
            ? static_cast<std::size_t>(std::find(kept.begin(), kept.end(), compoundIndex) -
                                       kept.begin())
            : verdict.Rows.front();
    std::vector<TRow> shown;
    for (const std::size_t i : kept) shown.push_back(std::move(grouped[i]));
    for (TRow& row : shown) advice.Suggestions.push_back(std::move(row.Suggestion));
    advice.Verdict = std::move(verdict);
    advice.Journal = advice.Suggestions[journal].Journal;
    advice.JournalRow = journal;
  }

  const TAtomTable& Atoms_;
  TAdviceOptions Options_;
  double Sigma_ = 0.1;
  bool NitrogenFree_ = false;
  std::optional<TSetModel> Model_;
};

}  // namespace

TSolvateAdvice AdviseSolvates(const TAtomTable& atoms, const TCHNInput& input,
                              const std::vector<TSolventRow>& rows, const TAdviceOptions& options) {
  TAdvisor advisor(atoms, options);
  return advisor.Run(input, rows);
}

const TSuggestion* SuggestionOnLine(const TSolvateAdvice& advice, std::size_t line) {
  if (advice.Lines.empty() || line < advice.FirstLine + advice.SuggestionLines) return nullptr;
  const std::size_t index = line - advice.FirstLine - advice.SuggestionLines;
  return index < advice.Suggestions.size() ? &advice.Suggestions[index] : nullptr;
}

TCHNResult CalculateCHNWithAdvice(const TAtomTable& atoms, const TCHNInput& input,
                                  const std::vector<TSolventRow>& rows,
                                  const TAdviceOptions& options, TSolvateAdvice* adviceOut,
                                  std::vector<TCHN>* candidatesOut) {
  TSolvateAdvice advice;
  std::vector<TCHN> candidates;
  bool staged = false;
  TCHNFinalStage stage;
  if (options.CandidateTable)
    stage = [&](const TCHNStage& finalStage, TCHNResult& stageResult) {
      staged = true;
      advice = AdviseSolvates(atoms, finalStage.Input, rows, options);
      advice.FirstLine = stageResult.Lines.size();
      stageResult.Lines.insert(stageResult.Lines.end(), advice.Lines.begin(), advice.Lines.end());
      SolventFinalStage(atoms, finalStage, rows, candidates, stageResult);
    };
  TCHNResult result = CalculateCHN(atoms, input, stage);
  if (!staged && !result.InputError && !result.Fault) {
    try {
      ClearFloatFaults();
      // The found values as Calculate CHN read them (the user's decimal separator included).
      advice = AdviseSolvates(atoms, result.ReadInput.value_or(input), rows, options);
      advice.FirstLine = result.Lines.size();
      result.Lines.insert(result.Lines.end(), advice.Lines.begin(), advice.Lines.end());
    } catch (const TFloatFault& fault) {
      result.Fault = fault.what();
    }
  }
  if (adviceOut != nullptr) *adviceOut = std::move(advice);
  if (candidatesOut != nullptr) *candidatesOut = std::move(candidates);
  return result;
}
