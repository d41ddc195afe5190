#include "fit/solvate_advisor.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/numbers.h"
#include "fit/molecule_check.h"
#include "fit/solvent_fit.h"
#include "log/float_fault.h"

namespace {

constexpr const char* kElementSymbols[3] = {"C", "H", "N"};
constexpr const char* kMiddleDot = "\u00B7";

// Journals print a decimal point whatever the reader's locale.
std::string WithPoint(std::string text) {
  const char separator = DecimalSeparator();
  if (separator != '.') std::replace(text.begin(), text.end(), separator, '.');
  return text;
}

std::string JournalNumber(double value) {
  return FormatFixedWithPoint(value, 2);
}

// Per element symbol, its total count.
using TAtoms = std::map<std::string, double>;

TAtoms AtomsOf(const TCHNExp& exp) {
  TAtoms atoms;
  const TComposition composition = SumAtoms(exp);
  for (const TElementCount& item : composition.Items()) atoms[item.Symbol] += item.Count;
  return atoms;
}

// The formula in Hill order as journals print it: elements with a count of 0 left out,
// fractional counts with a decimal point.
std::string HillText(const TCHNExp& exp) {
  TComposition present;
  const TComposition composition = SumAtoms(exp);
  for (const TElementCount& item : composition.Items())
    if (item.Count > 0.0) present.Add(item.Symbol, item.Count);
  return WithPoint(HillFormula(present));
}

// A checked solvent as the fit needs it: percentages of C, H, N, its weight and its atoms.
struct TSolvent {
  std::string Name;
  std::string Hill;
  TAtoms Atoms;
  double Mass[3] = {0.0, 0.0, 0.0};  // daltons of C, H, N per molecule
  double Weight = 1.0;
  double D[3] = {0.0, 0.0, 0.0};  // q(u, e) − p(e) over measured elements, 0 elsewhere
  double Penalty = 0.0;           // its price in the criterion
};

// A fitted set: up to three solvents (indexes into the solvent table) with their mass
// fractions, and the criterion of the fit itself, which no stated amount can beat.
struct TFit {
  int Count = 0;
  int Index[3] = {-1, -1, -1};
  double W[3] = {0.0, 0.0, 0.0};
  double Criterion = 0.0;
  std::size_t Order = 0;  // enumeration order, for ties
};

bool Better(const TFit& a, const TFit& b) {
  if (a.Criterion != b.Criterion) return a.Criterion < b.Criterion;
  return a.Order < b.Order;
}

// The best `capacity` fits seen, in a heap whose top is the worst kept.
class TBestFits {
 public:
  explicit TBestFits(std::size_t capacity) : Capacity_(capacity) { Heap_.reserve(capacity + 1); }

  bool Admits(double criterion) const {
    return Heap_.size() < Capacity_ || criterion <= Heap_.front().Criterion;
  }
  void Add(TFit fit) {
    fit.Order = Seen_++;
    if (Heap_.size() == Capacity_) {
      if (!Better(fit, Heap_.front())) return;
      std::pop_heap(Heap_.begin(), Heap_.end(), Better);
      Heap_.pop_back();
    }
    Heap_.push_back(fit);
    std::push_heap(Heap_.begin(), Heap_.end(), Better);
  }
  std::vector<TFit> Sorted() && {
    std::sort(Heap_.begin(), Heap_.end(), Better);
    return std::move(Heap_);
  }

 private:
  std::size_t Capacity_;
  std::size_t Seen_ = 0;
  std::vector<TFit> Heap_;
};

class TAdvisor {
 public:
  TAdvisor(const TAtomTable& atoms, const TAdviceOptions& options)
      : Atoms_(atoms), Options_(options) {
    if (!(Options_.Sigma > 0.0) || !std::isfinite(Options_.Sigma)) Options_.Sigma = 0.1;
  }

  TSolvateAdvice Run(const TCHNInput& input, const std::vector<TSolventRow>& rows) {
    TSolvateAdvice advice;
    TCHNExp compound;
    if (!ReadKnown(input.Formula, compound)) return advice;
    const std::string* found[3] = {&input.C, &input.H, &input.N};
    int measured = 0;
    for (int e = 0; e < 3; ++e) {
      Found_[e] = ReadNumber(*found[e]);
      advice.Measured[e] = Found_[e] != 0.0;
      measured += advice.Measured[e] ? 1 : 0;
    }
    if (measured < 2) return advice;
    Measured_ = advice.Measured;
    MeasuredCount_ = measured;

    const TCHNMasses masses = CHNMasses(compound, Atoms_);
    Mass0_[0] = masses.C;
    Mass0_[1] = masses.H;
    Mass0_[2] = masses.N;
    Weight0_ = masses.MolecularWeight;
    Hill0_ = HillText(compound);
    for (int e = 0; e < 3; ++e) {
      Own_[e] = Mass0_[e] / Weight0_ * 100.0;
      Offset_[e] = Measured_[e] ? Found_[e] - Own_[e] : 0.0;
    }
    LoadSolvents(rows);
    CheckFloatFaults();

    std::vector<TFit> fits = Enumerate();
    advice.Suggestions = Suggest(fits);
    advice.Advised = true;
    advice.Lines = AdviceLines(advice.Suggestions);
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

  void LoadSolvents(const std::vector<TSolventRow>& rows) {
    for (const TSolventRow& row : rows) {
      if (!row.Checked) continue;
      TCHNExp exp;
      if (!ReadKnown(row.Composition, exp)) continue;
      TSolvent solvent;
      solvent.Name = row.Name;
      solvent.Atoms = AtomsOf(exp);
      solvent.Hill = HillText(exp);
      const TCHNMasses masses = CHNMasses(exp, Atoms_);
      // Found N of 0 for a compound without nitrogen rules out every solvent with nitrogen.
      if (!Measured_[2] && Mass0_[2] == 0.0 && masses.N > 0.0) continue;
      solvent.Mass[0] = masses.C;
      solvent.Mass[1] = masses.H;
      solvent.Mass[2] = masses.N;
      solvent.Weight = masses.MolecularWeight;
      for (int e = 0; e < 3; ++e)
        solvent.D[e] = Measured_[e] ? solvent.Mass[e] / solvent.Weight * 100.0 - Own_[e] : 0.0;
      solvent.Penalty = solvent.Hill == "H2O" ? kWaterPenalty : kSolventPenalty;
      Solvents_.push_back(std::move(solvent));
    }
  }

  static double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  }

  // The amounts per formula unit of mass fractions w; false when they leave the bounds.
  bool Amounts(const TFit& fit, double* x) const {
    double total = 0.0;
    for (int i = 0; i < fit.Count; ++i) total += fit.W[i];
    if (!(total < 1.0)) return false;
    for (int i = 0; i < fit.Count; ++i) {
      x[i] = fit.W[i] * Weight0_ /
             (Solvents_[static_cast<std::size_t>(fit.Index[i])].Weight * (1.0 - total));
      if (!(x[i] >= kMinFittedAmount && x[i] <= kMaxAmount)) return false;
    }
    return true;
  }

  void Offer(TBestFits& best, TFit fit, double residual) {
    double penalty = 0.0;
    for (int i = 0; i < fit.Count; ++i)
      penalty += Solvents_[static_cast<std::size_t>(fit.Index[i])].Penalty;
    fit.Criterion = std::max(residual, 0.0) / (Options_.Sigma * Options_.Sigma) + penalty;
    if (!best.Admits(fit.Criterion)) return;
    for (int i = 0; i < fit.Count; ++i)
      if (!(fit.W[i] > 0.0)) return;
    double x[3];
    if (!Amounts(fit, x)) return;
    best.Add(fit);
  }

  // Every set of up to three solvents, by least squares on the products of the solvents'
  // offsets (the normal equations); a set whose system is singular, relative to the size of
  // its offsets, has no fit of its own.
  std::vector<TFit> Enumerate() {
    const std::size_t n = Solvents_.size();
    TBestFits best(std::max<std::size_t>(64, 16 * Options_.Count));
    const double dd = Dot(Offset_, Offset_);
    {
      TFit none;
      Offer(best, none, dd);
    }
    // Per solvent its offsets' square and their product with the found offsets; the products
    // of two solvents are made as the pairs need them, so memory stays linear in the rows.
    std::vector<double> square(n), h(n);
    for (std::size_t u = 0; u < n; ++u) {
      h[u] = Dot(Solvents_[u].D, Offset_);
      square[u] = Dot(Solvents_[u].D, Solvents_[u].D);
    }
    constexpr double kSingular = 1e-9;
    for (std::size_t u = 0; u < n; ++u) {
      const double guu = square[u];
      if (!(guu > 0.0)) continue;
      TFit fit;
      fit.Count = 1;
      fit.Index[0] = static_cast<int>(u);
      fit.W[0] = h[u] / guu;
      Offer(best, fit, dd - fit.W[0] * h[u]);
    }
    for (std::size_t u = 0; u < n; ++u) {
      const double guu = square[u];
      for (std::size_t v = u + 1; v < n; ++v) {
        const double gvv = square[v], guv = Dot(Solvents_[u].D, Solvents_[v].D);
        const double det = guu * gvv - guv * guv;
        if (!(det > kSingular * guu * gvv)) continue;
        TFit fit;
        fit.Count = 2;
        fit.Index[0] = static_cast<int>(u);
        fit.Index[1] = static_cast<int>(v);
        fit.W[0] = (gvv * h[u] - guv * h[v]) / det;
        fit.W[1] = (guu * h[v] - guv * h[u]) / det;
        Offer(best, fit, dd - fit.W[0] * h[u] - fit.W[1] * h[v]);
      }
    }
    // Three solvents need three measured elements; with three they fit exactly, so the
    // solution is that of the offsets themselves (Cramer's rule on the 3 × 3 system).
    if (MeasuredCount_ == 3) {
      const double exact = 3.0 * kWaterPenalty;  // no exact triple has a lower criterion
      for (std::size_t u = 0; u < n && best.Admits(exact); ++u) {
        const double* a = Solvents_[u].D;
        for (std::size_t v = u + 1; v < n; ++v) {
          const double* b = Solvents_[v].D;
          // The cross product b × c for each c is a · (b × c) = det; precompute b's part.
          for (std::size_t w = v + 1; w < n; ++w) {
            const double* c = Solvents_[w].D;
            const double bc0 = b[1] * c[2] - b[2] * c[1];
            const double bc1 = b[2] * c[0] - b[0] * c[2];
            const double bc2 = b[0] * c[1] - b[1] * c[0];
            const double det = a[0] * bc0 + a[1] * bc1 + a[2] * bc2;
            const double scale = square[u] * square[v] * square[w];
            if (!(det * det > kSingular * scale)) continue;
            const double* d = Offset_;
            // Columns a, b, c; w_a = d·(b×c)/det, w_b = a·(d×c)/det, w_c = a·(b×d)/det.
            const double wa = (d[0] * bc0 + d[1] * bc1 + d[2] * bc2) / det;
            if (!(wa > 0.0)) continue;
            const double dc0 = d[1] * c[2] - d[2] * c[1];
            const double dc1 = d[2] * c[0] - d[0] * c[2];
            const double dc2 = d[0] * c[1] - d[1] * c[0];
            const double wb = (a[0] * dc0 + a[1] * dc1 + a[2] * dc2) / det;
            if (!(wb > 0.0)) continue;
            const double bd0 = b[1] * d[2] - b[2] * d[1];
            const double bd1 = b[2] * d[0] - b[0] * d[2];
            const double bd2 = b[0] * d[1] - b[1] * d[0];
            const double wc = (a[0] * bd0 + a[1] * bd1 + a[2] * bd2) / det;
            if (!(wc > 0.0)) continue;
            TFit fit;
            fit.Count = 3;
            fit.Index[0] = static_cast<int>(u);
            fit.Index[1] = static_cast<int>(v);
            fit.Index[2] = static_cast<int>(w);
            fit.W[0] = wa;
            fit.W[1] = wb;
            fit.W[2] = wc;
            Offer(best, fit, 0.0);
          }
        }
      }
    }
    return std::move(best).Sorted();
  }

  // Calculated percentages of the compound with amounts x of the fit's solvents.
  void Calculated(const TFit& fit, const double* x, double* calcd) const {
    double weight = Weight0_;
    double mass[3] = {Mass0_[0], Mass0_[1], Mass0_[2]};
    for (int i = 0; i < fit.Count; ++i) {
      const TSolvent& s = Solvents_[static_cast<std::size_t>(fit.Index[i])];
      weight += x[i] * s.Weight;
      for (int e = 0; e < 3; ++e) mass[e] += x[i] * s.Mass[e];
    }
    for (int e = 0; e < 3; ++e) calcd[e] = mass[e] / weight * 100.0;
  }

  bool Passes(const double* calcd) const {
    for (int e = 0; e < 3; ++e)
      if (Measured_[e] && !(std::fabs(Found_[e] - calcd[e]) <= Options_.Tolerance + 1e-9))
        return false;
    return true;
  }

  double Misfit(const double* calcd) const {
    double sum = 0.0;
    for (int e = 0; e < 3; ++e)
      if (Measured_[e]) {
        const double r = (Found_[e] - calcd[e]) / Options_.Sigma;
        sum += r * r;
      }
    return sum;
  }

  static double Nearest(double x, double step) {
    return std::max(1.0, std::round(x / step)) * step;
  }

  // The amounts as chemists state them: the nearest multiple of 0.05 or of a third, or, where
  // the stated solvate still passes and it lies near the fit, the nearest quarter or third.
  void State(const TFit& fit, const double* fitted, double* stated) const {
    double fine[3], nice[3];
    bool niceNear[3];
    for (int i = 0; i < fit.Count; ++i) {
      const double x = fitted[i];
      const double twentieth = Nearest(x, 0.05), third = Nearest(x, 1.0 / 3.0);
      fine[i] = std::fabs(third - x) < std::fabs(twentieth - x) ? third : twentieth;
      const double quarter = Nearest(x, 0.25);
      nice[i] = std::fabs(third - x) < std::fabs(quarter - x) ? third : quarter;
      niceNear[i] = std::fabs(nice[i] - x) <= std::max(0.05, 0.2 * x) + 1e-12;
    }
    int bestNice = -1;
    double bestMisfit = 0.0;
    for (unsigned pick = 0; pick < (1u << fit.Count); ++pick) {
      double x[3];
      int niceCount = 0;
      bool allowed = true;
      for (int i = 0; i < fit.Count; ++i) {
        const bool useNice = (pick & (1u << i)) != 0;
        if (useNice && !niceNear[i]) allowed = false;
        x[i] = useNice ? nice[i] : fine[i];
        if (useNice || fine[i] == nice[i]) ++niceCount;
      }
      if (!allowed) continue;
      double calcd[3];
      Calculated(fit, x, calcd);
      if (!Passes(calcd)) continue;
      const double misfit = Misfit(calcd);
      if (niceCount > bestNice || (niceCount == bestNice && misfit < bestMisfit)) {
        bestNice = niceCount;
        bestMisfit = misfit;
        std::copy(x, x + fit.Count, stated);
      }
    }
    if (bestNice < 0) std::copy(fine, fine + fit.Count, stated);
  }

  struct TStated {
    TSuggestion Suggestion;
    TAtoms Added;
    std::size_t Order = 0;
  };

  static bool SameAtoms(const TAtoms& a, const TAtoms& b) {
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

  TStated StateFit(const TFit& fit) const {
    TStated result;
    TSuggestion& s = result.Suggestion;
    double fitted[3], stated[3];
    if (fit.Count > 0) {
      Amounts(fit, fitted);
      State(fit, fitted, stated);
    }
    s.Formula = Hill0_;
    for (int i = 0; i < fit.Count; ++i) {
      const TSolvent& solvent = Solvents_[static_cast<std::size_t>(fit.Index[i])];
      s.Solvents.push_back({solvent.Name, solvent.Hill, stated[i], fitted[i]});
      s.Formula += kMiddleDot;
      if (stated[i] != 1.0) s.Formula += AmountText(stated[i]);
      s.Formula += solvent.Hill;
      for (const auto& [symbol, count] : solvent.Atoms) result.Added[symbol] += stated[i] * count;
    }
    double calcd[3];
    Calculated(fit, stated, calcd);
    for (int e = 0; e < 3; ++e) {
      if (!Measured_[e]) continue;
      s.Calcd[e] = calcd[e];
      s.Delta[e] = Found_[e] - calcd[e];
    }
    s.WithinTolerance = Passes(calcd);
    s.ExactlyDetermined = fit.Count == MeasuredCount_;
    s.Criterion = fit.Criterion;
    s.Journal = Journal(s.Formula, calcd);
    result.Order = fit.Order;
    return result;
  }

  std::string ElementList(const double* values) const {
    std::string text;
    for (int e = 0; e < 3; ++e) {
      if (!Measured_[e]) continue;
      if (!text.empty()) text += "; ";
      text += std::string(kElementSymbols[e]) + ", " + JournalNumber(values[e]);
    }
    return text;
  }

  std::string Journal(const std::string& formula, const double* calcd) const {
    return "Anal. Calcd for " + formula + ": " + ElementList(calcd) +
           ". Found: " + ElementList(Found_) + ".";
  }

  std::vector<TSuggestion> Suggest(const std::vector<TFit>& fits) const {
    std::vector<TStated> stated;
    stated.reserve(fits.size());
    for (const TFit& fit : fits) stated.push_back(StateFit(fit));
    std::stable_sort(stated.begin(), stated.end(), [](const TStated& a, const TStated& b) {
      // A solvate whose stated amounts miss the tolerance cannot be claimed: it comes after
      // every one that can.
      if (a.Suggestion.WithinTolerance != b.Suggestion.WithinTolerance)
        return a.Suggestion.WithinTolerance;
      if (a.Suggestion.Criterion != b.Suggestion.Criterion)
        return a.Suggestion.Criterion < b.Suggestion.Criterion;
      return a.Suggestion.Solvents.size() < b.Suggestion.Solvents.size();
    });
    std::vector<TStated*> groups;
    for (TStated& candidate : stated) {
      TStated* group = nullptr;
      for (TStated* kept : groups)
        if (SameAtoms(kept->Added, candidate.Added)) group = kept;
      if (group != nullptr) {
        if (group->Suggestion.Formula != candidate.Suggestion.Formula &&
            std::find(group->Suggestion.Equivalents.begin(), group->Suggestion.Equivalents.end(),
                      candidate.Suggestion.Formula) == group->Suggestion.Equivalents.end())
          group->Suggestion.Equivalents.push_back(candidate.Suggestion.Formula);
      } else if (groups.size() < Options_.Count) {
        groups.push_back(&candidate);
      }
    }
    std::vector<TSuggestion> suggestions;
    for (TStated* group : groups) suggestions.push_back(std::move(group->Suggestion));
    return suggestions;
  }

  std::vector<std::string> AdviceLines(const std::vector<TSuggestion>& suggestions) const;

  const TAtomTable& Atoms_;
  TAdviceOptions Options_;
  double Found_[3] = {0.0, 0.0, 0.0};
  std::array<bool, 3> Measured_ = {false, false, false};
  int MeasuredCount_ = 0;
  double Mass0_[3] = {0.0, 0.0, 0.0};
  double Weight0_ = 1.0;
  double Own_[3] = {0.0, 0.0, 0.0};
  double Offset_[3] = {0.0, 0.0, 0.0};
  std::string Hill0_;
  std::vector<TSolvent> Solvents_;
};

// Characters as a fixed-pitch memo shows them: UTF-8 continuation bytes take no column.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

std::string Signed(double value) {
  const std::string text = FormatF2(value);
  return text[0] == '-' ? text : "+" + text;
}

// Right-aligned in `width` columns.
std::string Column(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  return columns < width ? std::string(width - columns, ' ') + text : text;
}

std::vector<std::string> TAdvisor::AdviceLines(const std::vector<TSuggestion>& suggestions) const {
  // Numbers first and the formula last, so that a long formula runs off the memo's right edge
  // rather than the figures.
  constexpr std::size_t kValue = 7;
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back("Solvates, best first; d = found - calcd; ok: every |d| <= " +
                  FormatF2(Options_.Tolerance) + " %; sigma " + FormatF2(Options_.Sigma) + " %");
  std::string header = "     ";
  for (int e = 0; e < 3; ++e)
    if (Measured_[e]) header += Column(kElementSymbols[e], kValue);
  header += " ";
  for (int e = 0; e < 3; ++e)
    if (Measured_[e]) header += Column(std::string("d") + kElementSymbols[e], kValue);
  lines.push_back(header + "   Formula (= exactly determined)");
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    const TSuggestion& s = suggestions[i];
    std::string line = Column(std::to_string(i + 1), 2) + ". " + (s.WithinTolerance ? "ok" : "--");
    for (int e = 0; e < 3; ++e)
      if (s.Calcd[e]) line += Column(FormatF2(*s.Calcd[e]), kValue);
    line += " ";
    for (int e = 0; e < 3; ++e)
      if (s.Delta[e]) line += Column(Signed(*s.Delta[e]), kValue);
    line += s.ExactlyDetermined ? " = " : "   ";
    line += s.Formula;
    if (!s.Equivalents.empty()) line += "  (same atoms: " + s.Equivalents.front() + ")";
    lines.push_back(line);
  }
  if (!suggestions.empty()) lines.push_back(suggestions.front().Journal);
  return lines;
}

}  // namespace

TSolvateAdvice AdviseSolvates(const TAtomTable& atoms, const TCHNInput& input,
                              const std::vector<TSolventRow>& rows, const TAdviceOptions& options) {
  TAdvisor advisor(atoms, options);
  return advisor.Run(input, rows);
}

// The suggestions stand after the empty line and the two header lines.
constexpr std::size_t kHeaderLines = 3;

const TSuggestion* SuggestionOnLine(const TSolvateAdvice& advice, std::size_t line) {
  if (advice.Lines.empty() || line < advice.FirstLine + kHeaderLines) return nullptr;
  const std::size_t index = line - advice.FirstLine - kHeaderLines;
  return index < advice.Suggestions.size() ? &advice.Suggestions[index] : nullptr;
}

std::string AmountText(double amount) {
  std::string text = FormatFixedWithPoint(amount, 2);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

TCHNResult CalculateCHNWithAdvice(const TAtomTable& atoms, const TCHNInput& input,
                                  const std::vector<TSolventRow>& rows,
                                  const TAdviceOptions& options, TSolvateAdvice* adviceOut,
                                  std::vector<TCHN>* candidatesOut) {
  TSolvateAdvice advice;
  std::vector<TCHN> candidates;
  bool staged = false;
  TCHNResult result =
      CalculateCHN(atoms, input, [&](const TCHNStage& stage, TCHNResult& stageResult) {
        staged = true;
        advice = AdviseSolvates(atoms, stage.Input, rows, options);
        advice.FirstLine = stageResult.Lines.size();
        stageResult.Lines.insert(stageResult.Lines.end(), advice.Lines.begin(), advice.Lines.end());
        SolventFinalStage(atoms, stage, rows, candidates, stageResult);
      });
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
