#include "fit/solvent_search.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "fit/molecule_check.h"
#include "fit/subset_solver.h"
#include "log/float_fault.h"

std::int16_t RowSignBalance(const Matric& m, int row) {
  std::int16_t balance = 0;
  const double* values = m.Row(row);
  for (int k = 0; k < m.ColCount(); ++k) {
    if (values[k] > 0.0) ++balance;
    if (values[k] < 0.0) --balance;
  }
  return balance;
}

namespace {

// A solvent composition as the search needs it: its masses and formula text, or the parser's
// message when it does not parse.
struct TParsedSolvent {
  bool Parsed = false;
  bool HasAtoms = false;
  std::string Error;
  TCHNMasses Masses;
  std::string Text;
};

// Element columns: 0 = C, 1 = H, 2 = N; column 3 of W is the molecular weight.
constexpr int kWeight = 3;

class TSearch {
 public:
  TSearch(const TAtomTable& atoms, const std::vector<TSolventRow>& rows,
          std::vector<TCHN>& candidates, std::vector<std::string>& lines, TSolventParsing parsing)
      : Atoms_(atoms),
        Rows_(rows),
        Candidates_(candidates),
        Lines_(lines),
        Parsing_(parsing),
        RowParsed_(rows.size(), nullptr) {}

  void Run(const TCHNInput& input) {
    TCHNExp compound;
    std::string error;
    if (!ParseFormula(compound, input.Formula, error, Atoms_)) {
      AddLine(error);
      return;
    }
    F0_ = FormulaText(compound, "");
    Observed_[0] = ReadNumber(input.C) * 0.01;
    Observed_[1] = ReadNumber(input.H) * 0.01;
    Observed_[2] = ReadNumber(input.N) * 0.01;
    const TCHNMasses masses = CHNMasses(compound, Atoms_);
    SetMasses(0, masses);
    for (int e = 0; e < 3; ++e) K_.Row(0)[e] = W_.Row(0)[e] - W_.Row(0)[kWeight] * Observed_[e];

    std::vector<std::size_t> checked;
    for (std::size_t i = 0; i < Rows_.size(); ++i)
      if (Rows_[i].Checked) checked.push_back(i);
    const std::size_t count = checked.size();

    for (std::size_t a = 0; a < count; ++a) {
      if (!Take(checked[a], 1)) continue;
      const TSolvedSubsets solved = Solve(1);
      for (int e = 0; e < 3; ++e) {
        const double x[] = {R_.Row(0)[e]};
        if ((solved & (1u << e)) != 0 && !(x[0] < 0.0)) MakeCandidate(1, x);
      }
    }

    for (std::size_t a = 0; a < count; ++a) {
      if (!Take(checked[a], 1)) continue;
      for (std::size_t b = a + 1; b < count; ++b) {
        if (!Take(checked[b], 2)) continue;
        const TSolvedSubsets solved = Solve(2);
        for (int s = 0; s < 3; ++s) {
          const double x[] = {R_.Row(0)[s], R_.Row(1)[s]};
          if ((solved & (1u << s)) != 0 && x[0] > 0.01 && x[1] > 0.01) MakeCandidate(2, x);
        }
      }
    }

    for (std::size_t a = 0; a < count; ++a) {
      if (!Take(checked[a], 1)) continue;
      for (std::size_t b = a + 1; b < count; ++b) {
        if (!Take(checked[b], 2)) continue;
        for (std::size_t c = b + 1; c < count; ++c) {
          if (!Take(checked[c], 3)) continue;
          const TSolvedSubsets solved = Solve(3);
          const double* x = R_.Row(0);
          if (solved != 0 && RowSignBalance(R_, 0) == 3 && x[0] > 0.01 && x[1] > 0.01 &&
              x[2] > 0.01)
            MakeCandidate(3, x);
        }
      }
    }
    CheckFloatFaults();
  }

 private:
  void SetMasses(int slot, const TCHNMasses& masses) {
    double* w = W_.Row(slot);
    w[0] = masses.C;
    w[1] = masses.H;
    w[2] = masses.N;
    w[kWeight] = masses.MolecularWeight;
  }

  // Takes row `row` of the list into solvent slot `slot` (1..3): its masses into W, its
  // coefficients into K. False, after adding the parser's message, when it does not parse;
  // false without a message for a composition without atoms, which weighs nothing.
  bool Take(std::size_t row, int slot) {
    if (Parsing_ == TSolventParsing::EveryVisit) {
      TCHNExp& exp = Slots_[slot];
      std::string error;
      if (!ParseFormula(exp, Rows_[row].Composition, error, Atoms_)) {
        AddLine(error);
        return false;
      }
      if (!HasAtoms(exp)) return false;
      SetMasses(slot, CHNMasses(exp, Atoms_));
    } else {
      const TParsedSolvent& solvent = Parsed(row);
      if (!solvent.Parsed) {
        AddLine(solvent.Error);
        return false;
      }
      if (!solvent.HasAtoms) return false;
      SetMasses(slot, solvent.Masses);
      SlotText_[slot] = &solvent.Text;
    }
    const double* w = W_.Row(slot);
    for (int e = 0; e < 3; ++e) K_.Row(slot)[e] = Observed_[e] * w[kWeight] - w[e];
    return true;
  }

  // Rows are parsed at their first visit, in visit order, so that a fault raised by the parser
  // stops the search where it would stop if every visit parsed.
  const TParsedSolvent& Parsed(std::size_t row) {
    if (RowParsed_[row] != nullptr) return *RowParsed_[row];
    const std::string& composition = Rows_[row].Composition;
    auto found = Cache_.find(composition);
    if (found == Cache_.end()) {
      TParsedSolvent solvent;
      TCHNExp exp;
      solvent.Parsed = ParseFormula(exp, composition, solvent.Error, Atoms_);
      if (solvent.Parsed) {
        solvent.HasAtoms = HasAtoms(exp);
        solvent.Masses = CHNMasses(exp, Atoms_);
        solvent.Text = FormulaText(exp, "");
      }
      found = Cache_.emplace(composition, std::move(solvent)).first;
    }
    RowParsed_[row] = &found->second;
    return found->second;
  }

  TSolvedSubsets Solve(std::int16_t solventCount) {
    if (Parsing_ == TSolventParsing::EveryVisit) return SolveSubsets(K_, R_, solventCount);
    return Solver_.Solve(K_, R_, solventCount);
  }

  const std::string& SlotText(int slot) {
    if (Parsing_ == TSolventParsing::EveryVisit) {
      SlotTextScratch_ = FormulaText(Slots_[slot], "");
      return SlotTextScratch_;
    }
    return *SlotText_[slot];
  }

  // The composition of the compound with amounts x[0 .. k−1] of slots 1 .. k.
  void MakeCandidate(int k, const double* x) {
    double weight = W_.Row(0)[kWeight];
    for (int u = 1; u <= k; ++u) weight += x[u - 1] * W_.Row(u)[kWeight];
    double calculated[3];
    for (int e = 0; e < 3; ++e) {
      double mass = W_.Row(0)[e];
      for (int u = 1; u <= k; ++u) mass += x[u - 1] * W_.Row(u)[e];
      calculated[e] = mass / weight;
    }
    const double dC = Observed_[0] - calculated[0];
    const double dH = Observed_[1] - calculated[1];
    const double dN = Observed_[2] - calculated[2];
    TCHN candidate;
    candidate.C = calculated[0];
    candidate.H = calculated[1];
    candidate.N = calculated[2];
    candidate.Deviation = std::sqrt(dC * dC + dH * dH + dN * dN);
    // Before the amounts are printed into the text: an infinite amount from a zero divisor
    // must stop the search as the division it is.
    CheckFloatFaults();
    candidate.Text = F0_;
    for (int u = 1; u <= k; ++u) {
      candidate.Text += " (";
      candidate.Text += SlotText(u);
      candidate.Text += ")";
      candidate.Text += FormatF2(x[u - 1]);
    }
    Candidates_.push_back(std::move(candidate));
  }

  void AddLine(const std::string& line) {
    CheckFloatFaults();
    Lines_.push_back(line);
  }

  const TAtomTable& Atoms_;
  const std::vector<TSolventRow>& Rows_;
  std::vector<TCHN>& Candidates_;
  std::vector<std::string>& Lines_;
  const TSolventParsing Parsing_;

  std::string F0_;
  double Observed_[3] = {0.0, 0.0, 0.0};
  Matric W_{4, 4};
  Matric K_{4, 4};
  Matric R_{2, 3};

  // EveryVisit: the parsed formula of each solvent slot.
  TCHNExp Slots_[4];
  std::string SlotTextScratch_;
  // OncePerComposition: one entry per distinct composition, and each row's entry.
  std::unordered_map<std::string, TParsedSolvent> Cache_;
  std::vector<const TParsedSolvent*> RowParsed_;
  const std::string* SlotText_[4] = {nullptr, nullptr, nullptr, nullptr};
  TSubsetSolver Solver_;
};

}  // namespace

void SearchSolvents(const TAtomTable& atoms, const TCHNInput& input,
                    const std::vector<TSolventRow>& rows, std::vector<TCHN>& candidates,
                    std::vector<std::string>& lines, TSolventParsing parsing) {
  TSearch search(atoms, rows, candidates, lines, parsing);
  search.Run(input);
}
