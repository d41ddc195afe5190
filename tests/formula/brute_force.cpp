/*
 * Builds formulas by plain recursion and judges them with separately written rules, so that the
 * tests can compare the finder with an independent answer. BruteForceFormulas looks up one isotope
 * mass per element and passes the masses to Try, which descends one element per level and copies
 * the counts into a map at the bottom. The mass, RDBE, valence and ratio functions then work from
 * that map alone, where an absent symbol counts as zero.
 */
#include "brute_force.h"

#include <cmath>
#include <stdexcept>

const TAtomTable& ShippedAtoms() {
  // The static is filled on the first call and shared afterwards. The file name is relative, so
  // the working directory decides which file is opened.
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtoms("ptable.dat", table);
    return table;
  }();
  return atoms;
}

double IsotopeMass(const TAtomTable& atoms, const std::string& symbol) {
  const TAtomIni* atom = atoms.FindAtom(symbol);
  if (atom == nullptr || !atom->Isotopes) throw std::runtime_error("no isotopes: " + symbol);
  const TIsotopeIni* best = nullptr;
  for (const TIsotopeIni& isotope : *atom->Isotopes)
    if (best == nullptr || isotope.Abundance > best->Abundance) best = &isotope;
  return best->Mass;
}

namespace {

// Level i fixes the count of element i and hands the running mass down, while one counts vector is
// shared by the whole recursion.
void Try(const TAtomTable& atoms, const std::vector<TBruteElement>& elements,
         const std::vector<double>& masses, std::size_t i, std::vector<int>& counts, double mass,
         double low, double high, std::vector<TBruteFormula>& out) {
  if (i == elements.size()) {
    // The lower bound can be tested only here, because elements further down may still add mass.
    if (mass < low || mass > high) return;
    TBruteFormula formula;
    for (std::size_t j = 0; j < elements.size(); ++j)
      if (counts[j] > 0) formula[elements[j].Symbol] = counts[j];
    out.push_back(formula);
    return;
  }
  for (int c = elements[i].Min; c <= elements[i].Max; ++c) {
    const double next = mass + c * masses[i];
    // Counts climb and isotope masses are positive, so a larger count of this element would
    // overshoot as well.
    if (next > high) break;
    counts[i] = c;
    Try(atoms, elements, masses, i + 1, counts, next, low, high, out);
  }
  counts[i] = 0;
}

int Count(const TBruteFormula& formula, const std::string& symbol) {
  const auto at = formula.find(symbol);
  return at == formula.end() ? 0 : at->second;
}

int Valence(const std::string& symbol) {
  if (symbol == "C") return 4;
  if (symbol == "N" || symbol == "P") return 3;
  if (symbol == "O" || symbol == "S") return 2;
  return 1;  // H, F, Cl, Br, I
}

}  // namespace

std::vector<TBruteFormula> BruteForceFormulas(const TAtomTable& atoms,
                                              const std::vector<TBruteElement>& elements,
                                              double low, double high) {
  std::vector<double> masses;
  for (const TBruteElement& element : elements)
    masses.push_back(IsotopeMass(atoms, element.Symbol));
  std::vector<int> counts(elements.size(), 0);
  std::vector<TBruteFormula> out;
  Try(atoms, elements, masses, 0, counts, 0.0, low, high, out);
  return out;
}

double BruteMass(const TAtomTable& atoms, const TBruteFormula& formula) {
  double mass = 0.0;
  for (const auto& [symbol, count] : formula) mass += count * IsotopeMass(atoms, symbol);
  return mass;
}

std::pair<double, double> ProtonatedWindow(const TAtomTable& atoms, double mz, double ppm) {
  const double electron = 0.000548579909065;
  const double shift = IsotopeMass(atoms, "H") - electron;
  // Ppm is relative to the calculated m/z, hence the division. For 136.0757 at 5 ppm the ion
  // window is 136.0750 to 136.0764, and taking off 1.00728 leaves about 135.0677 to 135.0691 for
  // M.
  return {mz / (1 + ppm * 1e-6) - shift, mz / (1 - ppm * 1e-6) - shift};
}

double BruteRdbe(const TBruteFormula& formula) {
  // C − H/2 − X/2 + N/2 + P/2 + 1, the textbook form.
  const double halogens =
      Count(formula, "F") + Count(formula, "Cl") + Count(formula, "Br") + Count(formula, "I");
  // O and S are divalent and cancel out of the sum. C8H9NO gives 8 - 4.5 + 0.5 + 1 = 5.
  return Count(formula, "C") - (Count(formula, "H") + halogens) / 2.0 +
         (Count(formula, "N") + Count(formula, "P")) / 2.0 + 1.0;
}

// C8H9NO passes: its valences sum to 46, at least 2 × 19 - 2 = 36, and 10 atoms have odd valence.
// CH6 has an even 6 such atoms but sums to 10 where 12 is needed, so it fails.
bool BruteValence(const TBruteFormula& formula) {
  int sum = 0, atoms = 0, largest = 0, odd = 0;
  for (const auto& [symbol, count] : formula) {
    sum += count * Valence(symbol);
    atoms += count;
    largest = std::max(largest, Valence(symbol));
    if (Valence(symbol) % 2 == 1) odd += count;
  }
  // Lewis: an even number of odd-valence atoms; Senior: twice the largest valence, and
  // enough bonds to join every atom.
  return odd % 2 == 0 && sum >= 2 * largest && sum >= 2 * atoms - 2;
}

bool BruteGolden(const TBruteFormula& formula) {
  const int c = Count(formula, "C");
  // The ratios below are per carbon, so a formula without carbon is refused outright.
  if (c == 0) return false;
  const struct {
    const char* symbol;
    double low, high;
  } ratios[] = {{"H", 0.2, 3.1}, {"F", 0, 1.5}, {"Cl", 0, 0.8}, {"Br", 0, 0.5}, {"N", 0, 1.3},
                {"O", 0, 1.2},   {"P", 0, 0.3}, {"S", 0, 0.8},  {"Si", 0, 0.5}};
  for (const auto& ratio : ratios) {
    // Compared in tenths, so that 3.1 × C is not rounded below a whole count.
    const long n = 10L * Count(formula, ratio.symbol);
    // With C10, 31 H gives 310 against a limit of 31 × 10 = 310 and passes, while 32 H fails.
    if (n < std::lround(ratio.low * 10) * c || n > std::lround(ratio.high * 10) * c) return false;
  }
  const int n = Count(formula, "N"), o = Count(formula, "O"), p = Count(formula, "P"),
            s = Count(formula, "S");
  // Each of these limits applies only when all the elements it names exceed their threshold; ten N
  // without P pass here.
  if (n > 1 && o > 1 && p > 1 && s > 1 && (n >= 10 || o >= 20 || p >= 4 || s >= 3)) return false;
  if (n > 3 && o > 3 && p > 3 && (n >= 11 || o >= 22 || p >= 6)) return false;
  if (o > 1 && p > 1 && s > 1 && (o >= 14 || p >= 3 || s >= 3)) return false;
  if (p > 1 && s > 1 && n > 1 && (p >= 3 || s >= 3 || n >= 4)) return false;
  if (n > 6 && o > 6 && s > 6 && (n >= 19 || o >= 14 || s >= 8)) return false;
  return true;
}

std::string BruteHill(const TBruteFormula& formula) {
  std::string text;
  auto write = [&](const std::string& symbol, int count) {
    text += symbol;
    if (count != 1) text += std::to_string(count);
  };
  const bool carbon = formula.count("C") > 0;
  if (carbon) write("C", formula.at("C"));
  if (carbon && formula.count("H")) write("H", formula.at("H"));
  // The map iterates in alphabetical order, which gives the Hill order for the rest. Without
  // carbon, H takes its alphabetical place too.
  for (const auto& [symbol, count] : formula)
    if (!carbon || (symbol != "C" && symbol != "H")) write(symbol, count);
  return text;
}

std::vector<TBruteElement> BruteDefaultRanges() {
  return {{"C", 0, 100}, {"H", 0, 200}, {"N", 0, 10}, {"O", 0, 20}, {"S", 0, 5},
          {"P", 0, 3},   {"F", 0, 10},  {"Cl", 0, 5}, {"Br", 0, 3}, {"I", 0, 3}};
}
