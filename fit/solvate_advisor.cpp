/*
 * Weighs every explanation of the found values against the others and turns the result into ranked
 * advice. Run reads the compound and the measurements, Load merges the solvent list, Explain fits
 * and weighs the candidates, State words each one as a row, and Rank groups the rows and picks the
 * verdict. These steps share the advisor's members and depend on that order, since later ones hold
 * pointers into the lists built earlier. CalculateCHNWithAdvice appends the advice to the lines of
 * Calculate CHN, either inside its final stage or after it returns.
 */
#include "fit/solvate_advisor.h"

#include <algorithm>
#include <cmath>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "fit/molecule_check.h"
#include "fit/rival_explanations.h"
#include "fit/settling_measurement.h"
#include "fit/solvate_ranking.h"
#include "fit/solvate_set_fit.h"
#include "fit/solvent_catalogue.h"
#include "fit/solvent_fit.h"
#include "log/float_fault.h"

namespace {

constexpr const char* kMiddleDot = "\u00B7";

// Zero counts are left out because SameComposition compares the number of symbols and the nitrogen
// tests ask only whether "N" is present.
TAtoms AtomsOf(const TCHNExp& exp) {
  TAtoms atoms;
  const TComposition composition = SumAtoms(exp);
  for (const TElementCount& item : composition.Items())
    if (item.Count != 0.0) atoms[item.Symbol] += item.Count;
  return atoms;
}

// Equal sizes make a walk over one side enough. The margin is 1e-9, relative for counts above 1,
// so only rounding is forgiven; SameAtoms is the loose comparison.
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
  // The larger count sets the margin: 2 and 2.2 differ by 0.2, within 0.22, so they are close; 0.1
  // and 0.2 differ by 0.1, beyond 0.05, so they are not. The 1e-12 keeps rounding from deciding a
  // case on the limit.
  auto close = [](double p, double q) {
    return std::fabs(p - q) <= std::max(0.05, 0.1 * std::max(p, q)) + 1e-12;
  };
  for (const auto& [symbol, count] : a) {
    const auto other = b.find(symbol);
    if (!close(count, other == b.end() ? 0.0 : other->second)) return false;
  }
  // The loop above has not seen symbols that only `b` holds. They are compared with 0, so a trace
  // of up to 0.05 atoms still passes.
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
  TAtoms Added;        // a solvate's stated atoms, for grouping
  TAtoms Whole;        // every atom of the explanation, for the element that would settle it
  double Scale = 1.0;  // the burning share of the sample (a residue leaves less)
  double LogWeight = 0.0;
  // Position among the explanations as they were generated, the last tie-break in Before.
  std::size_t Order = 0;
};

// Gives 0 to 5, lower being better. Evidence outweighs tolerance: a consistent row outside the
// tolerance gets 1 and still precedes an exact fit within it, which gets 2.
int Tier(const TSuggestion& s) {
  const int evidence = s.Evidence == TEvidence::Consistent ? 0
                       : s.Evidence == TEvidence::ExactFit ? 1
                                                           : 2;
  return 2 * evidence + (s.WithinTolerance ? 0 : 1);
}

// Probability decides only within a tier, so a probable but inconsistent row cannot pass a
// consistent one. Order makes the result repeatable when both are equal.
bool Before(const TRow& a, const TRow& b) {
  const int ta = Tier(a.Suggestion), tb = Tier(b.Suggestion);
  if (ta != tb) return ta < tb;
  if (a.Suggestion.Probability != b.Suggestion.Probability)
    return a.Suggestion.Probability > b.Suggestion.Probability;
  return a.Order < b.Order;
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Parses `formula` into `exp`; false when it does not parse, has a symbol the table lacks or
// holds no atom, since such a formula has no percentages to fit.
bool ReadKnown(const std::string& formula, TCHNExp& exp, const TAtomTable& atoms) {
  // The message serves as the second test: a formula can parse and still leave a text here when
  // its weight is worked out, and then it is refused.
  std::string message;
  if (!ParseFormula(exp, formula, message, atoms)) return false;
  MolecularWeight(exp, message, atoms);
  return message.empty() && HasAtoms(exp);
}

// The journal text of the catalogue's salt former of this composition, "" for none.
std::string SaltTextOf(const TAtoms& atoms, const TAtomTable& table) {
  // Matched by composition, not spelling, so a list row is recognised as a salt former however its
  // formula orders the atoms.
  for (const TCatalogueMolecule& molecule : SolventCatalogue()) {
    if (molecule.Salt.empty()) continue;
    TCHNExp exp;
    if (ReadKnown(molecule.Formula, exp, table) && SameComposition(AtomsOf(exp), atoms))
      return molecule.Salt;
  }
  return "";
}

// A molecule of the list as read, before it is set against a compound.
struct TListed {
  TFitSolvent Solvent;  // Names, Hill, Atoms, Weight, Order, Salt
  // True when at least one of the merged rows is checked.
  bool Checked = false;
  // The amount given in the options; when set, the molecule goes into the base of every model
  // instead of being fitted.
  std::optional<double> Fixed;
};

// A molecule held in every set at its amount: an amount fixed by NMR.
struct TFixedPart {
  // Points into Listed_, which must not grow while a part exists.
  const TFitSolvent* Solvent;
  double Amount;
};

// A set's molecules as stated, in the order a formula lists them: salt formers first (journals
// write the salt before what crystallised with it), then the solvents in list order.
struct TStatedPart {
  // Points into Listed_ for a fixed part or a salt, and into a model's solvents for a fitted one.
  const TFitSolvent* Solvent;
  double Amount;
  // Equal to Amount for fixed parts and salts, whose amounts are not fitted.
  double Fitted;
  bool Fixed;
};

// Serves one Run: the member lists are appended to and not cleared, so a second Run on the same
// object would mix two compounds. AdviseSolvates builds a new advisor for each call.
class TAdvisor {
 public:
  TAdvisor(const TAtomTable& atoms, const TAdviceOptions& options)
      : Atoms_(atoms), Options_(options) {
    // The negated test also catches NaN. Options_.Sigma keeps the value as given for the printed
    // lines, while the models use the clamped Sigma_.
    if (!(Options_.Sigma > 0.0) || !std::isfinite(Options_.Sigma)) Options_.Sigma = 0.1;
    Sigma_ = std::clamp(Options_.Sigma, kMinSigma, kMaxSigma);
    // A negative or NaN tolerance becomes 0.
    if (!(Options_.Tolerance >= 0.0)) Options_.Tolerance = 0.0;
  }

  TSolvateAdvice Run(const TCHNInput& input, const std::vector<TSolventRow>& rows) {
    TSolvateAdvice advice;
    TCHNExp exp;
    // An early return leaves Advised false and Lines empty, so a caller appends nothing.
    if (!ReadKnown(input.Formula, exp, Atoms_)) return advice;
    Compound_ = AtomsOf(exp);
    Hill0_ = HillText(Compound_);
    // The measured elements: C, H and N as typed (a typed 0 is a measurement, an empty text is
    // not), then the others by symbol.
    const std::string* found[3] = {&input.C, &input.H, &input.N};
    const char* symbols[3] = {"C", "H", "N"};
    for (int e = 0; e < 3; ++e) {
      if (Blank(*found[e])) continue;
      Elements_.push_back(symbols[e]);
      Found_.push_back(ReadNumber(*found[e]));
    }
    std::vector<TFoundValue> others = Options_.OtherFound;
    // Sorting by symbol fixes the print order whatever the typing order. It is stable, so of two
    // entries for one symbol the earlier is met first and is the one kept below.
    std::stable_sort(others.begin(), others.end(), [](const TFoundValue& a, const TFoundValue& b) {
      return a.Symbol < b.Symbol;
    });
    for (const TFoundValue& other : others) {
      // Skips unknown symbols and those already measured. C, H or N given here therefore counts
      // only when its own field was blank.
      if (Atoms_.FindAtom(other.Symbol) == nullptr ||
          std::find(Elements_.begin(), Elements_.end(), other.Symbol) != Elements_.end())
        continue;
      Elements_.push_back(other.Symbol);
      Found_.push_back(other.Percent);
    }
    if (Elements_.size() < 2) return advice;
    const auto n = std::find(Elements_.begin(), Elements_.end(), "N");
    // An N that was not measured is treated like a found 0: in both cases a compound without
    // nitrogen gets no nitrogen-bearing solvent, unless its amount is fixed.
    NitrogenFree_ =
        Compound_.count("N") == 0 &&
        (n == Elements_.end() || Found_[static_cast<std::size_t>(n - Elements_.begin())] == 0.0);
    advice.Elements = Elements_;
    advice.Found = Found_;
    Load(rows);
    CheckFloatFaults();

    // Rank must come before VerdictLine, which reads the suggestions and verdict it stored, and
    // AdviceLines comes last because the lines include the verdict and the notes.
    std::vector<TRow> all = Explain();
    Rank(all, advice);
    advice.Verdict.Line = VerdictLine(advice);
    double sum = 0.0;
    // Adds the values as printed, so the note agrees with what a reader gets by adding them:
    // 60.00, 30.00 and 11.20 give 101.20. The 1e-9 keeps a sum of exactly 100 from being reported.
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
  double ElementMass(const TAtoms& atoms, const std::string& symbol) const {
    const auto count = atoms.find(symbol);
    // The lookup is reached only for a symbol present in `atoms`, which come from formulas
    // ReadKnown accepted, so the table has it.
    return count == atoms.end() ? 0.0 : count->second * Atoms_.FindAtom(symbol)->Mass;
  }

  // The list's molecules, rows of one composition as one under all their names; the fixed
  // amounts of the options matched to them.
  void Load(const std::vector<TSolventRow>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const TSolventRow& row = rows[r];
      // Every fixed amount is resolved against the whole list and compared with this row. If two
      // of them resolve to the same row, the later one wins.
      std::optional<double> fixed;
      for (const TFixedAmount& f : Options_.Fixed)
        if (FixedRow(rows, f.Solvent, Atoms_) == r) fixed = f.Amount;
      // A fixed amount brings a row in even when it is not checked.
      if (!row.Checked && !fixed) continue;
      TCHNExp exp;
      if (!ReadKnown(row.Composition, exp, Atoms_)) continue;
      TAtoms atoms = AtomsOf(exp);
      // Found N of 0 for a compound without nitrogen rules out every solvent with nitrogen.
      if (!fixed && NitrogenFree_ && atoms.count("N") != 0) continue;
      // Rows of equal composition cannot be told apart by percentages, so they share one entry.
      // Fitting ethyl acetate and 1,4-dioxane separately would count the same explanation twice.
      const auto twin = std::find_if(Listed_.begin(), Listed_.end(), [&](const TListed& l) {
        return SameComposition(l.Solvent.Atoms, atoms);
      });
      if (twin != Listed_.end()) {
        twin->Solvent.Names.push_back(row.Name);
        twin->Checked = twin->Checked || row.Checked;
        if (fixed) twin->Fixed = fixed;
        continue;
      }
      TListed listed;
      listed.Solvent.Names = {row.Name};
      listed.Solvent.Hill = HillText(atoms);
      listed.Solvent.Weight = CHNMasses(exp, Atoms_).MolecularWeight;
      // The first row of a composition sets its place in the list; twins add only names, a check
      // or a fixed amount.
      listed.Solvent.Order = r;
      listed.Solvent.Salt = SaltTextOf(atoms, Atoms_);
      listed.Solvent.Penalty = listed.Solvent.Hill == "H2O" ? kWaterPrice : kSolventPrice;
      listed.Solvent.Atoms = std::move(atoms);
      listed.Checked = row.Checked;
      listed.Fixed = fixed;
      Listed_.push_back(std::move(listed));
    }
    // A separate pass, because growing Listed_ can move its elements: an address taken during the
    // loop above could dangle.
    for (const TListed& listed : Listed_)
      if (listed.Fixed) Fixed_.push_back({&listed.Solvent, *listed.Fixed});
  }

  // The compound with `parts` held in it, as the fit's base.
  TFitCompound Base(const std::vector<TFixedPart>& parts) const {
    // Everything in `parts` becomes part of the reference substance, so the fit sees only what is
    // still unexplained. With C calculated at 70 and found at 69, Own is 70 and Offset is -1.
    TFitCompound base;
    base.Hill = Hill0_;
    base.Atoms = Compound_;
    for (const TFixedPart& part : parts)
      for (const auto& [symbol, count] : part.Solvent->Atoms)
        base.Atoms[symbol] += part.Amount * count;
    double weight = 0.0;
    for (const auto& [symbol, count] : base.Atoms)
      if (const TAtomIni* atom = Atoms_.FindAtom(symbol)) weight += count * atom->Mass;
    base.Weight = weight > 0.0 ? weight : 1.0;
    base.Elements = Elements_;
    base.Found = Found_;
    for (std::size_t e = 0; e < Elements_.size(); ++e) {
      base.Mass.push_back(ElementMass(base.Atoms, Elements_[e]));
      base.Own.push_back(base.Mass.back() / base.Weight * 100.0);
      base.Offset.push_back(Found_[e] - base.Own.back());
    }
    return base;
  }

  // The list's fitted molecules set against `base`.
  std::vector<TFitSolvent> Against(const TFitCompound& base) const {
    std::vector<TFitSolvent> solvents;
    for (const TListed& listed : Listed_) {
      // Fixed molecules and salt formers enter through the base, so fitting them here as well
      // would count them twice.
      if (!listed.Checked || listed.Fixed || !listed.Solvent.Salt.empty()) continue;
      TFitSolvent solvent = listed.Solvent;
      solvent.Mass.clear();
      solvent.D.clear();
      for (std::size_t e = 0; e < Elements_.size(); ++e) {
        solvent.Mass.push_back(ElementMass(solvent.Atoms, Elements_[e]));
        // The pull of pure solvent on each percentage, relative to this base. Water has no carbon,
        // so with Own C at 70 its D is -70. As Own differs between models, D is worked out anew
        // for each.
        solvent.D.push_back(solvent.Mass.back() / solvent.Weight * 100.0 - base.Own[e]);
      }
      solvents.push_back(std::move(solvent));
    }
    return solvents;
  }

  // Every explanation, as rows with their probabilities.
  std::vector<TRow> Explain() {
    const int m = static_cast<int>(Elements_.size());
    // Model 0 holds the fixed amounts; one more per salt former and amount holds the salt too.
    Models_.emplace_back(Base(Fixed_), std::vector<TFitSolvent>{}, Sigma_, Options_.Tolerance);
    // Built a second time because Against needs the finished compound of the model whose solvents
    // it prepares.
    Models_[0] = TSetModel(Models_[0].Compound(), Against(Models_[0].Compound()), Sigma_,
                           Options_.Tolerance);
    std::vector<const TFitSolvent*> salts;
    for (const TListed& listed : Listed_)
      if (listed.Checked && !listed.Fixed && !listed.Solvent.Salt.empty())
        salts.push_back(&listed.Solvent);
    for (const TFitSolvent* salt : salts)
      for (const double amount : kSaltAmounts) {
        // Starts from the fixed parts, so a salt model holds them as well as the salt at one of
        // the set amounts.
        std::vector<TFixedPart> parts = Fixed_;
        parts.push_back({salt, amount});
        TFitCompound base = Base(parts);
        std::vector<TFitSolvent> solvents = Against(base);
        Models_.emplace_back(std::move(base), std::move(solvents), Sigma_, Options_.Tolerance);
        ModelSalt_.push_back({salt, amount});
      }
    // Model 0 has no salt. Putting its empty entry in front makes ModelSalt_ and Models_ share one
    // index, which State relies on.
    ModelSalt_.insert(ModelSalt_.begin(), {nullptr, 0.0});

    // Taken only now because adding to Models_ could move the element this refers to.
    const TFitCompound& base0 = Models_[0].Compound();
    std::vector<std::pair<int, TAtoms>> changes;
    // A change the compound cannot undergo, such as -O without oxygen, is left out and does not
    // count in the number passed to PriorsFor. The index is stored because positions in `changes`
    // can then differ from those in FormulaChanges.
    for (std::size_t i = 0; i < FormulaChanges().size(); ++i)
      if (std::optional<TAtoms> changed = ChangedAtoms(Compound_, FormulaChanges()[i]))
        changes.emplace_back(static_cast<int>(i), std::move(*changed));
    const TKindPriors priors = PriorsFor(Models_[0].Solvents().size(), Elements_.size(),
                                         changes.size(), salts.size() * std::size(kSaltAmounts));
    TWeightSum weights;
    // Well above Count, since Rank may merge many sets into one row: a Count of 3 gives 64, a
    // Count of 10 gives 160.
    const std::size_t capacity = std::max<std::size_t>(64, 16 * Options_.Count);
    std::vector<TExplanation> explanations;
    for (std::size_t k = 0; k < Models_.size(); ++k) {
      // The salt takes one place in the set, so a salt model fits one molecule fewer than model 0.
      const bool salt = k > 0;
      std::vector<TExplanation> fits =
          EnumerateSolvates(Models_[k], priors, capacity, weights,
                            salt ? kMaxSetSize - 1 : kMaxSetSize, salt ? 1 : 0);
      for (TExplanation& fit : fits) fit.Model = static_cast<int>(k);
      explanations.insert(explanations.end(), fits.begin(), fits.end());
      if (salt) {
        // The salt without any solvent. Its amount is held, not fitted, so it pays no price and
        // keeps all m degrees, but it shares the prior of sets with one molecule.
        TExplanation alone;
        alone.Kind = TAdviceKind::Solvate;
        alone.Model = static_cast<int>(k);
        alone.ChiSquare = Models_[k].ChiSquare(Models_[k].Compound().Own);
        alone.Degrees = m;
        Weigh(alone, 0.0, priors.Sets[1]);
        weights.Add(alone.LogWeight);
        explanations.push_back(alone);
      }
    }

    // The reference row, added unconditionally, which lets Rank count on finding it. It includes
    // the fixed amounts, as model 0's base does.
    TExplanation alone;
    alone.Kind = TAdviceKind::Compound;
    alone.ChiSquare = Models_[0].ChiSquare(base0.Own);
    alone.Degrees = m;
    Weigh(alone, 0.0, priors.Compound);
    weights.Add(alone.LogWeight);
    explanations.push_back(alone);
    if (std::optional<double> r = FitResidue(base0)) {
      TExplanation residue;
      residue.Kind = TAdviceKind::Residue;
      residue.Residue = *r;
      std::vector<double> calcd = base0.Own;
      // Uses the fitted share, not the rounded one: for r 0.0512 the χ² is taken at a factor of
      // 0.9488, while State shows 5.1 % and scales by 0.949.
      for (double& value : calcd) value *= 1.0 - *r;
      residue.ChiSquare = Models_[0].ChiSquare(calcd);
      // One degree fewer because the residue share was fitted.
      residue.Degrees = m - 1;
      Weigh(residue, kResiduePrice, priors.Residue);
      weights.Add(residue.LogWeight);
      explanations.push_back(residue);
    }
    for (auto& [index, atoms] : changes) {
      // Changes the stored atoms in place, so State later finds the fixed amounts already
      // included.
      for (const TFixedPart& part : Fixed_)
        for (const auto& [symbol, count] : part.Solvent->Atoms)
          atoms[symbol] += part.Amount * count;
      TExplanation change;
      change.Kind = TAdviceKind::Formula;
      change.Change = index;
      change.ChiSquare = Models_[0].ChiSquare(PercentagesOf(atoms, Elements_, Atoms_));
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
    // Shares are taken once every explanation has added its weight; an earlier share would be
    // measured against an incomplete total.
    for (TRow& row : rows) row.Suggestion.Probability = weights.Share(row.LogWeight);
    return rows;
  }

  // The formula, names and atoms of the compound with `parts`.
  void Describe(std::vector<TStatedPart> parts, TRow& row) const {
    // Sorts its own copy of the parts. Salt formers come first and list order decides the rest, so
    // the same set gets the same formula whatever order the fit chose.
    std::stable_sort(parts.begin(), parts.end(), [](const TStatedPart& a, const TStatedPart& b) {
      if (a.Solvent->Salt.empty() != b.Solvent->Salt.empty()) return !a.Solvent->Salt.empty();
      return a.Solvent->Order < b.Solvent->Order;
    });
    TSuggestion& s = row.Suggestion;
    s.Formula = Hill0_;
    s.Names.clear();
    for (const TStatedPart& part : parts) {
      const TFitSolvent& solvent = *part.Solvent;
      TAdvisedSolvent advised{solvent.Names.front(), solvent.Names, solvent.Hill, part.Amount,
                              part.Fitted};
      advised.Fixed = part.Fixed;
      advised.SaltFormer = !solvent.Salt.empty();
      s.Solvents.push_back(std::move(advised));
      s.Formula += kMiddleDot;
      // An amount of 1 is left out of the formula, giving "·H2O", but Names still states it.
      if (part.Amount != 1.0) s.Formula += AmountText(part.Amount);
      s.Formula += solvent.Salt.empty() ? solvent.Hill : solvent.Salt;
      if (!s.Names.empty()) s.Names += " + ";
      s.Names += AmountText(part.Amount) + " " + JoinedNames(solvent.Names);
      if (part.Fixed) s.Names += " (fixed)";
      for (const auto& [symbol, count] : solvent.Atoms) {
        // Adds to what the row holds, so State must put the compound into Whole before calling.
        row.Added[symbol] += part.Amount * count;
        row.Whole[symbol] += part.Amount * count;
      }
    }
  }

  TRow State(const TExplanation& fit, const std::vector<std::pair<int, TAtoms>>& changes) const {
    const TSetModel& model = Models_[static_cast<std::size_t>(fit.Model)];
    const TFitCompound& base = model.Compound();
    TRow row;
    row.Whole = Compound_;
    TSuggestion& s = row.Suggestion;
    s.Kind = fit.Kind;
    std::vector<TStatedPart> parts;
    // Fixed parts belong to every kind of explanation, the compound alone included.
    for (const TFixedPart& part : Fixed_)
      parts.push_back({part.Solvent, part.Amount, part.Amount, true});
    switch (fit.Kind) {
      case TAdviceKind::Compound:
        Describe(parts, row);
        if (parts.empty()) s.Names = "as it is";
        s.Calcd = base.Own;
        break;
      case TAdviceKind::Solvate: {
        const auto& [salt, amount] = ModelSalt_[static_cast<std::size_t>(fit.Model)];
        if (salt != nullptr) parts.push_back({salt, amount, amount, false});
        double fitted[kMaxSetSize], stated[kMaxSetSize];
        // A salt alone has an empty set: nothing is fitted, the two arrays stay unset and unread,
        // and the base's own percentages serve as Calcd.
        if (fit.Set.Count > 0) {
          model.Amounts(fit.Set, fitted);
          model.State(fit.Set, fitted, stated);
        }
        for (int i = 0; i < fit.Set.Count; ++i)
          parts.push_back({&model.Solvents()[static_cast<std::size_t>(fit.Set.Index[i])], stated[i],
                           fitted[i], false});
        Describe(parts, row);
        // Calculated from the stated amounts, so the percentages belong to the formula shown: 0.5
        // and not a fitted 0.4985.
        s.Calcd = fit.Set.Count > 0 ? model.Calculated(fit.Set, stated) : base.Own;
        break;
      }
      case TAdviceKind::Residue: {
        Describe(parts, row);
        // Rounded before scaling, so the percentages match the residue in the text: 5.0 % gives a
        // Scale of 0.95 and turns C 70 into 66.5.
        const double percent = StatedResiduePercent(fit.Residue);
        s.ResiduePercent = percent;
        s.Names = FormatFixed(percent, 1) + " % residue";
        row.Scale = 1.0 - percent / 100.0;
        s.Calcd = base.Own;
        for (double& value : s.Calcd) value *= row.Scale;
        break;
      }
      case TAdviceKind::Formula: {
        Describe(parts, row);
        // Searched by stored index, since `changes` can lack entries that FormulaChanges has.
        const auto change = std::find_if(changes.begin(), changes.end(),
                                         [&](const auto& c) { return c.first == fit.Change; });
        s.FormulaChange = FormulaChanges()[static_cast<std::size_t>(fit.Change)].Name;
        s.Names = s.FormulaChange;
        // Replaces the sum made by Describe, which started from the unchanged compound.
        row.Whole = change->second;  // the changed compound with the fixed amounts
        // Has a value, because the same call succeeded when this change entered `changes`.
        TAtoms compound =
            *ChangedAtoms(Compound_, FormulaChanges()[static_cast<std::size_t>(fit.Change)]);
        // Swaps the compound's formula and keeps the fixed parts behind it: "C14H23NO·0.5H2O" with
        // +CH2 becomes "C15H25NO·0.5H2O".
        s.Formula = HillText(compound) + s.Formula.substr(Hill0_.size());
        s.Calcd = PercentagesOf(change->second, Elements_, Atoms_);
        row.Added.clear();
        break;
      }
    }
    for (std::size_t e = 0; e < s.Calcd.size(); ++e) s.Delta.push_back(Found_[e] - s.Calcd[e]);
    s.WithinTolerance = model.Passes(s.Calcd);
    // With no degrees left, as with two fitted amounts for two elements, agreement is forced and
    // proves little.
    s.ExactlyDetermined = fit.Degrees <= 0;
    s.Evidence = fit.Evidence;
    s.ChiSquare = fit.ChiSquare;
    s.Degrees = fit.Degrees;
    s.Criterion = fit.Criterion;
    const std::string what =
        fit.Kind == TAdviceKind::Residue ? s.Formula + " with " + s.Names : s.Formula;
    s.Journal = JournalSentence(what, Elements_, s.Calcd, Found_);
    return row;
  }

  // Groups sets of the same atoms, orders the rows, decides the verdict and keeps the rows
  // shown.
  void Rank(std::vector<TRow>& rows, TSolvateAdvice& advice) const {
    // Sorting before grouping makes the best-ranked set of each group its leader, since the first
    // row met founds the group.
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
      // A merged set passes its probability to the leader even when its formula is not listed
      // below, so the group's total is not lost.
      group->Suggestion.Probability += row.Suggestion.Probability;
      const TEquivalentSet equivalent{row.Suggestion.Formula, row.Suggestion.Names};
      auto& list = group->Suggestion.Equivalents;
      if (group->Suggestion.Formula != equivalent.Formula &&
          std::none_of(list.begin(), list.end(),
                       [&](const TEquivalentSet& e) { return e.Formula == equivalent.Formula; }))
        list.push_back(equivalent);
    }
    // Rounding in the sums could push a total slightly above 1.
    for (TRow& row : grouped)
      row.Suggestion.Probability = std::min(row.Suggestion.Probability, 1.0);
    // Sorted again because merging raises probabilities: 0.30 joined by 0.25 becomes 0.55 and now
    // precedes a row of 0.40 in its tier.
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
    // The iterator is valid because Explain always adds the compound and only solvates are merged
    // away.
    const TSuggestion& alone = compound->Suggestion;
    // Tested first, so a compound that passes is not displaced by a more probable solvate.
    if (alone.WithinTolerance && alone.Evidence == TEvidence::Consistent) {
      verdict.Kind = TVerdictKind::Passes;
      named = {static_cast<std::size_t>(compound - grouped.begin())};
    } else {
      for (const std::size_t i : consistent) {
        const TSuggestion& s = grouped[i].Suggestion;
        // A consistent compound outside the tolerance is not named here. Without another
        // consistent row at 0.5 or more, the verdict becomes ambiguous.
        if (s.Kind == TAdviceKind::Compound || s.Probability < 0.5) continue;
        verdict.Kind = s.Kind == TAdviceKind::Solvate   ? TVerdictKind::Solvate
                       : s.Kind == TAdviceKind::Residue ? TVerdictKind::Residue
                                                        : TVerdictKind::Formula;
        named = {i};
        break;
      }
      if (named.empty() && consistent.empty()) {
        verdict.Kind = TVerdictKind::Unexplained;
        // Named only to keep its row and journal sentence; Rows stays empty for this verdict.
        named = {static_cast<std::size_t>(compound - grouped.begin())};
      } else if (named.empty()) {
        // Two consistent rows within a factor of 3 are what the values cannot tell apart;
        // with no second one, or one far behind, nothing above settled it either.
        verdict.Kind = TVerdictKind::Ambiguous;
        // Ordered by probability alone, as the ranking also puts rows within the tolerance first.
        std::vector<std::size_t> likeliest = consistent;
        std::stable_sort(likeliest.begin(), likeliest.end(), [&](std::size_t a, std::size_t b) {
          return grouped[a].Suggestion.Probability > grouped[b].Suggestion.Probability;
        });
        const std::size_t first = likeliest[0];
        // With a single consistent row, the best-ranked other row stands against it: index 0, or 1
        // when the row itself is first. The size test below covers a list with no other row.
        const std::size_t second = likeliest.size() >= 2 ? likeliest[1] : (first == 0 ? 1 : 0);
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
    // Count limits only this filling. An ambiguous verdict with Count 1 can still show three rows:
    // the two named and the compound.
    for (std::size_t i = 0; i < grouped.size() && kept.size() < Options_.Count; ++i)
      if (std::find(kept.begin(), kept.end(), i) == kept.end()) kept.push_back(i);
    std::sort(kept.begin(), kept.end());
    // Rows index the shown suggestions, not all groups: with groups 0, 2 and 5 kept, group 2
    // becomes row 1.
    if (verdict.Kind != TVerdictKind::Unexplained)
      for (const std::size_t i : named)
        verdict.Rows.push_back(
            static_cast<std::size_t>(std::find(kept.begin(), kept.end(), i) - kept.begin()));
    const std::size_t journal =
        verdict.Rows.empty()
            ? static_cast<std::size_t>(std::find(kept.begin(), kept.end(), compoundIndex) -
                                       kept.begin())
            : verdict.Rows.front();
    // Must precede the moves below, because the two settled rows refer to the suggestions and
    // atoms in `grouped`.
    if (verdict.Kind == TVerdictKind::Ambiguous && named.size() == 2)
      advice.Settle = SettlingMeasurement(
          {grouped[named[0]].Suggestion, grouped[named[0]].Whole, grouped[named[0]].Scale},
          {grouped[named[1]].Suggestion, grouped[named[1]].Whole, grouped[named[1]].Scale}, Hill0_,
          Elements_, Atoms_);
    std::vector<TRow> shown;
    for (const std::size_t i : kept) shown.push_back(std::move(grouped[i]));
    for (TRow& row : shown) advice.Suggestions.push_back(std::move(row.Suggestion));
    advice.Verdict = std::move(verdict);
    advice.Journal = advice.Suggestions[journal].Journal;
    advice.JournalRow = journal;
  }

  // Held by reference, so the table must outlive the advisor.
  const TAtomTable& Atoms_;
  TAdviceOptions Options_;
  // The σ given to every model, clamped from Options_.Sigma.
  double Sigma_ = 0.1;
  bool NitrogenFree_ = false;
  TAtoms Compound_;
  std::string Hill0_;
  std::vector<std::string> Elements_;
  std::vector<double> Found_;
  std::vector<TListed> Listed_;  // addresses held by Fixed_ and the models' salts: not resized
  std::vector<TFixedPart> Fixed_;
  // Index 0 holds the fixed amounts alone; each later model adds one salt at one amount.
  std::vector<TSetModel> Models_;
  std::vector<std::pair<const TFitSolvent*, double>> ModelSalt_;  // per model: its salt, amount
};

}  // namespace

TSolvateAdvice AdviseSolvates(const TAtomTable& atoms, const TCHNInput& input,
                              const std::vector<TSolventRow>& rows, const TAdviceOptions& options) {
  TAdvisor advisor(atoms, options);
  return advisor.Run(input, rows);
}

std::optional<std::size_t> FixedRow(const std::vector<TSolventRow>& rows,
                                    const std::string& solvent, const TAtomTable& atoms) {
  // All names are tried before any composition, so a name match further down beats a composition
  // match higher up. Checked and unchecked rows count alike.
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (SameName(rows[r].Name, solvent)) return r;
  TCHNExp wanted;
  if (!ReadKnown(solvent, wanted, atoms)) return std::nullopt;
  const TAtoms composition = AtomsOf(wanted);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TCHNExp exp;
    if (ReadKnown(rows[r].Composition, exp, atoms) && SameComposition(AtomsOf(exp), composition))
      return r;
  }
  return std::nullopt;
}

const TSuggestion* SuggestionOnLine(const TSolvateAdvice& advice, std::size_t line) {
  if (advice.Lines.empty() || line < advice.FirstLine + advice.SuggestionLines) return nullptr;
  const std::size_t index = line - advice.FirstLine - advice.SuggestionLines;
  return index < advice.Suggestions.size() ? &advice.Suggestions[index] : nullptr;
}

namespace {

// The found values as Calculate CHN read them, where the user typed one: Calculate CHN reads
// an empty field as 0, which for the advice is no measurement.
TCHNInput AsTyped(TCHNInput read, const TCHNInput& typed) {
  if (Blank(typed.C)) read.C.clear();
  if (Blank(typed.H)) read.H.clear();
  if (Blank(typed.N)) read.N.clear();
  return read;
}

}  // namespace

TCHNResult CalculateCHNWithAdvice(const TAtomTable& atoms, const TCHNInput& input,
                                  const std::vector<TSolventRow>& rows,
                                  const TAdviceOptions& options, TSolvateAdvice* adviceOut,
                                  std::vector<TCHN>* candidatesOut) {
  TSolvateAdvice advice;
  std::vector<TCHN> candidates;
  // Records that the final stage already inserted the advice, so it is not added a second time
  // below.
  bool staged = false;
  TCHNFinalStage stage;
  // Without a candidate table the stage stays empty and the advice is made after CalculateCHN
  // returns.
  if (options.CandidateTable)
    stage = [&](const TCHNStage& finalStage, TCHNResult& stageResult) {
      staged = true;
      advice = AdviseSolvates(atoms, AsTyped(finalStage.Input, input), rows, options);
      // Read before the insertion, while the size is still the index of the first advice line.
      // SolventFinalStage runs afterwards, so what it appends follows the advice.
      advice.FirstLine = stageResult.Lines.size();
      stageResult.Lines.insert(stageResult.Lines.end(), advice.Lines.begin(), advice.Lines.end());
      SolventFinalStage(atoms, finalStage, rows, candidates, stageResult);
    };
  TCHNResult result = CalculateCHN(atoms, input, stage);
  // Also reached when a stage was supplied but not called. Input errors and faults leave the
  // result without advice.
  if (!staged && !result.InputError && !result.Fault) {
    try {
      // Discards faults pending from earlier arithmetic, which would otherwise be blamed on the
      // advice.
      ClearFloatFaults();
      // The found values as Calculate CHN read them (the user's decimal separator included).
      advice =
          AdviseSolvates(atoms, AsTyped(result.ReadInput.value_or(input), input), rows, options);
      advice.FirstLine = result.Lines.size();
      result.Lines.insert(result.Lines.end(), advice.Lines.begin(), advice.Lines.end());
    } catch (const TFloatFault& fault) {
      // The exception comes before the assignment, so `advice` stays empty and the lines of
      // Calculate CHN are kept unchanged.
      result.Fault = fault.what();
    }
  }
  // Moved out last, once its lines are copied into the result; either output may be null.
  if (adviceOut != nullptr) *adviceOut = std::move(advice);
  if (candidatesOut != nullptr) *candidatesOut = std::move(candidates);
  return result;
}
