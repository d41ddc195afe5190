// How often the advisor puts the true solvate first, on solvates built by hand from real
// compounds: found values are the exact percentages rounded to 0.01 %, and again with the
// analyser's scatter (uniform in ±0.1 %, a fixed seed) before rounding. Fifteen solvents are
// checked, the eleven default rows and four common work-up solvents, so every case has many
// rivals. And whether the probabilities mean what they say, on a seeded simulation of
// realistic samples.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fit/solvate_advisor.h"
#include "fit/solvents.h"

namespace {

const char* const kTable =
    "Symbol Mass Name\n"
    "H 1.008 Hydrogen\n"
    "C 12.011 Carbon\n"
    "N 14.007 Nitrogen\n"
    "O 15.999 Oxygen\n"
    "F 18.998 Fluorine\n"
    "P 30.974 Phosphorus\n"
    "S 32.06 Sulfur\n"
    "Cl 35.45 Chlorine\n";

using TCounts = std::map<std::string, double>;

// The test's own arithmetic: atoms of a formula written as element-count pairs, masses summed
// here without the program's parser.
const std::map<std::string, double> kMasses = {{"H", 1.008},  {"C", 12.011}, {"N", 14.007},
                                               {"O", 15.999}, {"F", 18.998}, {"P", 30.974},
                                               {"S", 32.06},  {"Cl", 35.45}};

TCounts Counts(const std::string& formula) {
  TCounts counts;
  std::size_t i = 0;
  while (i < formula.size()) {
    std::string symbol(1, formula[i++]);
    if (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i])))
      symbol += formula[i++];
    std::size_t end = i;
    while (end < formula.size() && std::isdigit(static_cast<unsigned char>(formula[end]))) ++end;
    counts[symbol] += end > i ? std::stod(formula.substr(i, end - i)) : 1.0;
    i = end;
  }
  return counts;
}

struct TTruthSolvent {
  std::string Name;
  double Amount;
};

struct TCase {
  std::string Compound;
  std::vector<TTruthSolvent> Solvents;
};

const std::vector<TSolventRow>& Rows() {
  static const std::vector<TSolventRow> rows = [] {
    std::vector<TSolventRow> list = DefaultSolventRows();
    for (const auto& [name, formula] :
         std::vector<std::pair<std::string, std::string>>{{"Ethyl acetate", "C4H8O2"},
                                                          {"Hexane", "C6H14"},
                                                          {"THF", "C4H8O"},
                                                          {"Acetone", "C3H6O"}})
      AddSolventRow(list, {name, formula, true});
    return list;
  }();
  return rows;
}

TCounts RowCounts(const std::string& name) {
  for (const TSolventRow& row : Rows())
    if (row.Name == name) {
      // The default rows are written as chemists write them (CH3CN, C2H5OH): sum repeats.
      TCounts counts;
      for (const auto& [symbol, count] : Counts(row.Composition)) counts[symbol] += count;
      return counts;
    }
  ADD_FAILURE() << name;
  return {};
}

TCounts Added(const std::vector<std::pair<TCounts, double>>& parts) {
  TCounts added;
  for (const auto& [counts, amount] : parts)
    for (const auto& [symbol, count] : counts) added[symbol] += amount * count;
  return added;
}

// Found C, H and N in percent of the exact solvate; N empty for a compound without nitrogen.
std::vector<double> Percentages(const TCase& c) {
  TCounts total = Counts(c.Compound);
  std::vector<std::pair<TCounts, double>> parts;
  for (const TTruthSolvent& s : c.Solvents) parts.push_back({RowCounts(s.Name), s.Amount});
  for (const auto& [symbol, count] : Added(parts)) total[symbol] += count;
  double weight = 0.0;
  for (const auto& [symbol, count] : total) weight += count * kMasses.at(symbol);
  std::vector<double> percent;
  for (const char* symbol : {"C", "H", "N"})
    percent.push_back(total.count(symbol) ? total[symbol] * kMasses.at(symbol) / weight * 100 : 0);
  return percent;
}

std::string Text(double percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", percent);
  return text;
}

bool Close(double stated, double truth, double absolute, double relative) {
  return std::fabs(stated - truth) <= absolute + 1e-9 ||
         std::fabs(stated - truth) <= relative * truth + 1e-9;
}

// The truth is found by a suggestion with the same solvents at amounts within 0.06 or 25 %,
// or by one that adds the same atoms within 0.15 or 20 % per element.
bool Finds(const TSuggestion& s, const TCase& c) {
  if (s.Kind == TAdviceKind::Residue || s.Kind == TAdviceKind::Formula) return false;
  bool same = s.Solvents.size() == c.Solvents.size();
  for (std::size_t i = 0; same && i < c.Solvents.size(); ++i) {
    bool matched = false;
    for (const TAdvisedSolvent& a : s.Solvents)
      matched = matched ||
                (a.Name == c.Solvents[i].Name && Close(a.Amount, c.Solvents[i].Amount, 0.06, 0.25));
    same = matched;
  }
  if (same) return true;
  std::vector<std::pair<TCounts, double>> truth, suggested;
  for (const TTruthSolvent& t : c.Solvents) truth.push_back({RowCounts(t.Name), t.Amount});
  for (const TAdvisedSolvent& a : s.Solvents) suggested.push_back({RowCounts(a.Name), a.Amount});
  const TCounts a = Added(truth), b = Added(suggested);
  TCounts symbols = a;
  for (const auto& [symbol, count] : b) symbols[symbol] += 0;
  for (const auto& [symbol, unused] : symbols) {
    const double x = a.count(symbol) ? a.at(symbol) : 0.0;
    const double y = b.count(symbol) ? b.at(symbol) : 0.0;
    if (!Close(y, x, 0.15, 0.20)) return false;
  }
  return true;
}

const std::vector<TCase> kCases = {
    {"C8H9NO", {{"Water", 0.5}}},                                 // acetanilide
    {"C13H18O2", {}},                                             // ibuprofen
    {"C8H10N4O2", {{"Water", 1}}},                                // caffeine
    {"C17H19NO3", {{"Water", 1}}},                                // morphine
    {"C16H13ClN2O", {{"Ethyl acetate", 0.25}}},                   // diazepam
    {"C19H21N", {{"DCM", 0.2}}},                                  // nortriptyline
    {"C21H22N2O2", {{"Methanol", 0.5}}},                          // strychnine
    {"C10H11N3O3S", {{"Water", 0.25}}},                           // sulfamethoxazole
    {"C14H9Cl5", {{"Hexane", 0.1}}},                              // a chlorinated aromatic
    {"C18H15OP", {{"Water", 0.25}}},                              // triphenylphosphine oxide
    {"C20H24N2O2", {{"Water", 2}}},                               // quinine
    {"C9H8O4", {}},                                               // aspirin
    {"C22H23ClN2O2", {{"Hexane", 0.3}}},                          // loratadine
    {"C17H14F3N3O2S", {{"Water", 0.5}, {"Ethyl acetate", 0.1}}},  // celecoxib
    {"C16H19N3O4S", {{"Water", 2}}},                              // ampicillin
    {"C21H28O5", {{"Methanol", 0.5}, {"Water", 0.5}}},            // cortisone
    {"C23H27N3O7", {{"Acetone", 0.25}}},                          // minocycline
    {"C22H28N2O", {{"Ether", 0.25}}},                             // fentanyl
    {"C19H16ClNO4", {{"THF", 0.3}}},                              // indomethacin
    {"C10H15NO", {{"Water", 0.5}}},                               // ephedrine
    {"C30H48O3", {{"Water", 0.5}}},                               // ursolic acid
    {"C26H29NO", {{"Toluene", 0.25}}},                            // tamoxifen
    {"C12H11N7", {{"DMF", 0.3}}},                                 // triamterene
    {"C20H21FN2O", {{"Water", 0.5}, {"DCM", 0.1}}},               // citalopram
    {"C14H18N4O3", {{"Ethanol", 0.5}}},                           // trimethoprim
    {"C18H21NO3", {{"Water", 0.5}, {"Chloroform", 0.25}}},        // codeine
    {"C33H35FN2O5", {{"Water", 1.5}}},                            // atorvastatin
    {"C27H29NO11", {{"Acetonitrile", 0.5}}},                      // an anthracycline
    {"C16H16ClNO2S", {{"Water", 0.25}}},                          // clopidogrel
    {"C17H18FN3O3", {{"Water", 0.5}}},                            // ciprofloxacin
    {"C21H21NO5", {{"Ethanol", 0.25}, {"Water", 0.5}}},           // a berberine-like base
    {"C13H16ClNO", {{"Acetone", 0.5}}},                           // ketamine
    {"C20H22N8O5", {{"Water", 2}}},                               // methotrexate
    {"C15H12N2O", {{"Hexane", 0.2}}},                             // carbamazepine
    {"C12H13ClN4", {}},                                           // pyrimethamine
    {"C27H32ClN3O3", {{"THF", 0.5}}},                             // a kinase inhibitor
    {"C22H24ClN5O2", {{"DCM", 0.5}}},                             // a drug candidate
    {"C29H31N7O", {{"Methanol", 1}, {"Water", 0.5}}},             // imatinib
    {"C24H31FO6", {{"Ethyl acetate", 0.5}}},                      // a fluorinated steroid
    {"C16H14O3", {{"Water", 0.25}}},                              // ketoprofen
};

struct TScore {
  int First = 0;
  int TopThree = 0;
};

TScore Evaluate(bool noise) {
  TAtomTable atoms;
  LoadAtomsFromText(kTable, "evaluation", atoms);
  std::mt19937 random(20261224);
  std::uniform_real_distribution<double> scatter(-0.1, 0.1);
  TScore score;
  for (const TCase& c : kCases) {
    std::vector<double> found = Percentages(c);
    if (noise)
      for (double& value : found)
        if (value != 0.0) value += scatter(random);
    const TCHNInput input{c.Compound, Text(found[0]), Text(found[1]),
                          found[2] == 0.0 ? "" : Text(found[2])};
    const TSolvateAdvice advice = AdviseSolvates(atoms, input, Rows());
    int rank = 0;
    for (std::size_t i = 0; i < advice.Suggestions.size() && rank == 0; ++i)
      if (Finds(advice.Suggestions[i], c)) rank = static_cast<int>(i) + 1;
    if (rank == 1) ++score.First;
    if (rank >= 1 && rank <= 3) ++score.TopThree;
    if (rank != 1) {
      std::string truth;
      for (const TTruthSolvent& s : c.Solvents) truth += " " + Text(s.Amount) + " " + s.Name;
      std::printf("[ advice ] %s %-14s%-32s rank %d, first %s\n", noise ? "noisy" : "exact",
                  c.Compound.c_str(), truth.c_str(), rank,
                  advice.Suggestions.empty() ? "" : advice.Suggestions[0].Formula.c_str());
    }
  }
  std::printf("[ advice ] %s: first %d of %zu, top three %d\n", noise ? "noisy" : "exact",
              score.First, kCases.size(), score.TopThree);
  return score;
}

// The top three miss mixtures that C, H and N cannot tell from another solvent (water and
// chloroform against DCM, water and methanol against ethyl acetate).
TEST(SolvateAdvisorEvaluation, TruthFirstInFourFifthsAndInTheTopThreeAlmostAlways) {
  for (const bool noise : {false, true}) {
    SCOPED_TRACE(noise ? "with scatter" : "rounded");
    const TScore score = Evaluate(noise);
    const double cases = static_cast<double>(kCases.size());
    EXPECT_GE(score.First, 0.80 * cases);
    EXPECT_GE(score.TopThree, 0.90 * cases);
  }
}

// Realistic samples: a drug-like parent of the cases above, with 0, 1 or 2 solvents equally
// often, drawn from the fifteen rows at amounts of 0.1 to 2 as chemists state them; each found
// value with Gaussian scatter of σ 0.1 % and rounded to 0.01 %.
struct TCalibration {
  int InBand = 0;       // rows given probability 0.6 to 0.8
  int RightInBand = 0;  // of them, those that find the truth
  int Pure = 0;         // samples without solvent whose compound passes ±0.4 %
  int PurePasses = 0;   // of them, those with the verdict passes
};

TCalibration Calibrate(int samples) {
  TAtomTable atoms;
  LoadAtomsFromText(kTable, "calibration", atoms);
  std::mt19937 random(20261225);
  std::normal_distribution<double> scatter(0.0, 0.1);
  const double amounts[] = {0.1, 0.2, 0.25, 1 / 3.0, 0.5, 2 / 3.0, 0.75, 1, 1.25, 1.5, 2};
  const std::vector<TSolventRow>& rows = Rows();
  TCalibration result;
  for (int sample = 0; sample < samples; ++sample) {
    TCase c;
    c.Compound = kCases[random() % kCases.size()].Compound;
    const int solvents = static_cast<int>(random() % 3);
    while (static_cast<int>(c.Solvents.size()) < solvents) {
      const std::string& name = rows[random() % rows.size()].Name;
      bool repeated = false;
      for (const TTruthSolvent& s : c.Solvents) repeated = repeated || s.Name == name;
      if (!repeated) c.Solvents.push_back({name, amounts[random() % std::size(amounts)]});
    }
    const std::vector<double> exact = Percentages(c);
    std::vector<double> found = exact;
    for (double& value : found)
      if (value != 0.0) value = std::round((value + scatter(random)) * 100.0) / 100.0;
    const TCHNInput input{c.Compound, Text(found[0]), Text(found[1]),
                          exact[2] == 0.0 ? "" : Text(found[2])};
    const TSolvateAdvice advice = AdviseSolvates(atoms, input, rows);
    for (const TSuggestion& s : advice.Suggestions) {
      if (s.Probability < 0.6 || s.Probability > 0.8) continue;
      ++result.InBand;
      if (Finds(s, c)) ++result.RightInBand;
    }
    if (solvents == 0) {
      bool passes = true;
      for (const TSuggestion& s : advice.Suggestions)
        if (s.Kind == TAdviceKind::Compound) passes = s.WithinTolerance;
      if (!passes) continue;
      ++result.Pure;
      if (advice.Verdict.Kind == TVerdictKind::Passes) ++result.PurePasses;
    }
  }
  std::printf(
      "[ advice ] calibration: %d of %d rows at probability 0.6-0.8 right; %d of %d "
      "pure samples pass\n",
      result.RightInBand, result.InBand, result.PurePasses, result.Pure);
  return result;
}

// Probabilities mean what they say: rows given 0.6 to 0.8 are right in 50 to 90 % of the
// simulated samples; a pure sample that passes gets the verdict passes in 95 % or more.
TEST(SolvateAdvisorEvaluation, ProbabilitiesAreCalibratedAndPureSamplesPass) {
  const TCalibration c = Calibrate(600);
  ASSERT_GT(c.InBand, 20);
  EXPECT_GE(c.RightInBand, 0.5 * c.InBand);
  EXPECT_LE(c.RightInBand, 0.9 * c.InBand);
  ASSERT_GT(c.Pure, 100);
  EXPECT_GE(c.PurePasses, 0.95 * c.Pure);
}

}  // namespace
