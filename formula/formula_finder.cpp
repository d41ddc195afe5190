/*
 * Searches for the neutral formulas whose ions match a found m/z, ranks them and writes them out
 * as lines or a table. For each ion, Find turns the m/z window into a window of molecule masses,
 * lets the decomposer list the atom counts that fit, and checks each on its exact ppm and the
 * rules. Isotope fits, when asked for, are then added to the ranking key before sorting, and a
 * claimed formula is placed last, against the full set of candidates. Counts, masses and ranges
 * share one index, the element's position in the alphabet. Find may replace the cached decomposer,
 * so one finder must not run two searches at once.
 */
#include "formula/formula_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "chem/formula_reading.h"
#include "chem/monoisotopic_mass.h"
#include "chem/numbers.h"
#include "formula/mass_decomposer.h"
#include "isotope/ion.h"

namespace {

// One ion of the search with what its candidates share.
struct TSearchIon {
  TIon Ion;
  std::string Text;
  double AdductMass = 0.0;  // Σ sign × count × monoisotopic mass of the adducts
};

// A formula found, before it is written out: its counts in alphabet order (at Offset in a flat
// list of counts), the ion, the m/z and the ranking key.
struct TFound {
  double Key = 0.0;  // z² + chi², smaller is better
  double Ppm = 0.0;
  double Mz = 0.0;
  // An offset and not a pointer, because the flat list moves in memory as it grows.
  std::size_t Offset = 0;
  // Index into the parsed ions, in the order given.
  int Ion = 0;
};

// The ranking: the smaller key, then the smaller |ppm|, the ion given first, and the counts in
// alphabet order, so that no two candidates tie.
bool Better(const TFound& x, const int* xCounts, const TFound& y, const int* yCounts,
            std::size_t size) {
  // Keys are compared exactly, without a margin, to keep this a strict ordering, which the heap
  // and the sort both require.
  if (x.Key != y.Key) return x.Key < y.Key;
  if (std::abs(x.Ppm) != std::abs(y.Ppm)) return std::abs(x.Ppm) < std::abs(y.Ppm);
  if (x.Ion != y.Ion) return x.Ion < y.Ion;
  return std::lexicographical_compare(xCounts, xCounts + size, yCounts, yCounts + size);
}

// The isotope is dereferenced unchecked: callers first make sure that MostAbundantIsotope is not
// null.
double MostAbundantMass(const TAtomIni& atom) {
  return MostAbundantIsotope(atom)->Mass;
}

// The alphabet's indices in Hill order: C, H, then the rest alphabetically when the molecule
// holds carbon (`carbon`), all of them alphabetically when it does not.
std::vector<std::size_t> HillOrder(const std::vector<std::string>& alphabet, bool carbon) {
  std::vector<std::size_t> order(alphabet.size());
  std::iota(order.begin(), order.end(), 0);
  // The control characters sort before every letter, which puts C and H in front. For C, H, N, Br
  // the order is C, H, Br, N with carbon and Br, H, N without.
  auto rank = [&](std::size_t i) {
    if (carbon && alphabet[i] == "C") return std::string("\x01");
    if (carbon && alphabet[i] == "H") return std::string("\x02");
    return alphabet[i];
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
  return order;
}

// The Hill order of an alphabet, with and without carbon, and the molecules of its counts.
class THillOrder {
 public:
  // Only a reference to the alphabet is kept, so the alphabet must outlive this object. Without C
  // in it, Carbon_ equals the alphabet's size.
  explicit THillOrder(const std::vector<std::string>& alphabet)
      : Alphabet_(alphabet),
        WithCarbon_(HillOrder(alphabet, true)),
        WithoutCarbon_(HillOrder(alphabet, false)),
        Carbon_(std::find(alphabet.begin(), alphabet.end(), "C") - alphabet.begin()) {}

  TComposition Molecule(const int* counts) const {
    // Having C in the alphabet is not enough: a molecule with a carbon count of 0 is written
    // alphabetically. The size test comes first, so that counts is not read past its end.
    const bool carbon = Carbon_ < Alphabet_.size() && counts[Carbon_] > 0;
    TComposition molecule;
    for (const std::size_t i : carbon ? WithCarbon_ : WithoutCarbon_)
      if (counts[i] > 0) molecule.Add(Alphabet_[i], counts[i]);
    return molecule;
  }

 private:
  const std::vector<std::string>& Alphabet_;
  std::vector<std::size_t> WithCarbon_, WithoutCarbon_;
  std::size_t Carbon_;
};

}  // namespace

std::string FormatPpm(double ppm) {
  const std::string text = FormatF2(ppm);
  // The comparison is with zero as formatted, so a small positive error such as 0.004, which
  // rounds to "0.00", gets no plus sign.
  return ppm > 0 && text != FormatF2(0.0) ? "+" + text : text;
}

// The decomposer with the alphabet and masses it was built from. Ranges are not part of the key,
// since they travel in each query.
struct TFormulaFinder::TCache {
  std::vector<std::string> Alphabet;
  std::vector<double> Masses;
  std::unique_ptr<TMassDecomposer> Decomposer;
};

TFormulaFinder::TFormulaFinder(const TAtomTable& atoms)
    : Atoms_(atoms), Cache_(std::make_unique<TCache>()) {}
// Defined here and not in the header because unique_ptr can delete a TCache only where the type is
// complete.
TFormulaFinder::~TFormulaFinder() = default;

TFinderResult FindFormulas(const TAtomTable& atoms, const TFinderInput& input) {
  TFormulaFinder finder(atoms);
  return finder.Find(input);
}

TFinderResult TFormulaFinder::Find(const TFinderInput& input) {
  TFinderResult result;
  // Written as a negated comparison so that NaN is refused too; the tolerance test below does the
  // same.
  if (!(input.FoundMz > 0.0) || !std::isfinite(input.FoundMz)) {
    result.Refusal = "The found m/z must be a number above 0";
    return result;
  }
  // The upper limit keeps 1 − tolerance above 0, which the upper end of the m/z window divides by.
  if (!(input.TolerancePpm > 0.0) || input.TolerancePpm >= 1e6) {
    result.Refusal = "The tolerance must be a number of ppm above 0";
    return result;
  }
  if (input.RdbeMin > input.RdbeMax) {
    result.Refusal = "The RDBE range runs from " + FormatGeneral(input.RdbeMin) + " down to " +
                     FormatGeneral(input.RdbeMax) + ": write the smaller number first";
    return result;
  }
  if (input.Ions.empty()) {
    result.Refusal = "No ion was given";
    return result;
  }

  // The alphabet: every element that may occur.
  std::vector<std::string> alphabet;
  std::vector<double> masses;
  std::vector<int> low, high;
  for (const TElementRange& range : input.Elements) {
    // An element with a maximum of 0 leaves the alphabet altogether and is not looked up in the
    // table. Setting a range to 0 therefore changes the alphabet and makes the cache rebuild.
    if (range.Max <= 0) continue;
    const TAtomIni* atom = Atoms_.FindAtom(range.Symbol);
    if (atom == nullptr || MostAbundantIsotope(*atom) == nullptr) {
      result.Refusal =
          "The element " + range.Symbol + " is not in the element table with its isotopes";
      return result;
    }
    alphabet.push_back(range.Symbol);
    masses.push_back(MostAbundantMass(*atom));
    low.push_back(range.Min);
    high.push_back(range.Max);
  }
  if (alphabet.empty()) {
    result.Refusal = "The element ranges allow no atom";
    return result;
  }
  const TFormulaRules rules(alphabet, input.Rules, input.RdbeMin, input.RdbeMax);
  // Both are compared in order, as the decomposer's results are indexed by position. The new
  // decomposer is built before the keys are replaced, so an exception while building leaves the
  // old one with its matching keys.
  if (Cache_->Alphabet != alphabet || Cache_->Masses != masses) {
    Cache_->Decomposer = std::make_unique<TMassDecomposer>(masses, rules.Carbon());
    Cache_->Alphabet = alphabet;
    Cache_->Masses = masses;
  }
  const std::size_t size = alphabet.size();

  std::vector<TSearchIon> ions;
  for (const std::string& text : input.Ions) {
    std::string error;
    std::optional<TIon> ion = ParseIon(text, Atoms_, error);
    if (!ion) {
      result.Refusal = error;
      return result;
    }
    TSearchIon search{*ion, ion->Text(), 0.0};
    for (const TIonAdduct& adduct : ion->Adducts)
      for (const TElementCount& item : adduct.Atoms.Items()) {
        const TAtomIni* atom = Atoms_.FindAtom(item.Symbol);
        if (atom == nullptr || MostAbundantIsotope(*atom) == nullptr) {
          result.Refusal = "The element " + item.Symbol + " of " + search.Text +
                           " has no isotopes in the element table";
          return result;
        }
        // Signed, so a lost adduct lowers the ion's mass. Electrons are left out here and
        // accounted for with the charge.
        search.AdductMass += adduct.Sign * adduct.Count * item.Count * MostAbundantMass(*atom);
      }
    ions.push_back(std::move(search));
  }

  const double tolerance = input.TolerancePpm * 1e-6;
  // The mass error counts in units of half the tolerance, and each isotope peak's deviation in
  // its σ; they add up as log-likelihoods.
  const double sigmaPpm = input.TolerancePpm / 2.0;
  // Used only to scale the score: each found peak adds one term to the key.
  const std::size_t peaks = input.Isotopes ? input.Isotopes->Peaks.size() : 0;
  // Ranked by mass error alone and without a claim to place, only the best Limit candidates
  // are kept, in a heap whose top is the worst of them; every other one is only counted.
  // Isotope scores and the claim's rank need them all.
  const bool keepAll = input.Isotopes || !input.Claim.empty() || input.Limit == 0;
  std::vector<int> counts;    // every kept candidate's counts, one after the other
  std::vector<TFound> found;  // the kept candidates
  std::size_t total = 0;
  // The standard heap puts the element that sorts last on top. With "better" as its less-than,
  // that is the worst candidate kept.
  auto better = [&](const TFound& x, const TFound& y) {
    return Better(x, &counts[x.Offset], y, &counts[y.Offset], size);
  };
  for (std::size_t k = 0; k < ions.size(); ++k) {
    const TSearchIon& ion = ions[k];
    const int charge = ion.Ion.Charge;
    const int molecules = ion.Ion.Molecules;
    TDecompositionQuery query;
    query.Min = low;
    query.Max = high;
    // What the ion takes away, the molecules must hold.
    std::map<std::string, double> taken;
    for (const TIonAdduct& adduct : ion.Ion.Adducts)
      for (const TElementCount& item : adduct.Atoms.Items())
        taken[item.Symbol] -= adduct.Sign * adduct.Count * item.Count;
    bool possible = true;
    for (const auto& [symbol, net] : taken) {
      if (net <= 0) continue;
      const auto at = std::find(alphabet.begin(), alphabet.end(), symbol);
      if (at == alphabet.end()) {
        // No molecule in the ranges can give up an atom it may not hold, so this ion has no
        // candidates. The other ions are still searched.
        possible = false;
        break;
      }
      // The loss is shared among the ion's molecules and rounded up: 1 O lost from a dimer still
      // needs 1 O in M, as both molecules are the same.
      const int need = static_cast<int>(std::ceil(net / molecules));
      int& min = query.Min[at - alphabet.begin()];
      min = std::max(min, need);
    }
    if (!possible) continue;
    if (input.Rules == TRuleSet::Golden) {
      // The golden rules need carbon. With none in the alphabet the ion gives no candidates, and
      // otherwise the least count rises to 1.
      if (rules.Carbon() < 0) continue;
      query.Min[rules.Carbon()] = std::max(query.Min[rules.Carbon()], 1);
      query.RatioTenths.resize(size);
      for (std::size_t i = 0; i < size; ++i)
        if (rules.RatioBounds()[i])
          query.RatioTenths[i] =
              std::make_pair(rules.RatioBounds()[i]->LowTenths, rules.RatioBounds()[i]->HighTenths);
    }
    query.Valences = rules.Valences();
    query.RdbeMin = input.RdbeMin;
    query.RdbeMax = input.RdbeMax;
    // The Lewis rule of both rule sets: an even sum of valences, a whole RDBE.
    query.WholeRdbe = input.Rules != TRuleSet::None;
    // |ppm| <= tolerance for calculated m/z from found / (1 + t) to found / (1 − t); the
    // molecule's mass follows from the ion's, a little wider for rounding: every formula is
    // checked on its own ppm below.
    auto moleculeMass = [&](double mz) {
      // A positive ion has lost electrons, so their mass is added back to reach the mass of its
      // atoms; a negative charge makes the term subtract. At charge 0 the m/z is taken as the mass
      // itself.
      const double ionMass = charge == 0 ? mz : mz * std::abs(charge) + charge * kElectronMass;
      return (ionMass - ion.AdductMass) / molecules;
    };
    // From ppm = (found − mz) / mz follows mz = found / (1 + ppm × 10^-6). For 1000 at 5 ppm the
    // window is about 999.995 to 1000.005, and the larger divisor gives the lower end.
    query.Low = moleculeMass(input.FoundMz / (1.0 + tolerance)) * (1.0 - 1e-9);
    query.High = moleculeMass(input.FoundMz / (1.0 - tolerance)) * (1.0 + 1e-9);
    // The adducts alone weigh as much as the ion or more, which leaves no mass for a molecule.
    if (query.High <= 0.0) continue;
    Cache_->Decomposer->Decompose(query, [&](const int* c, double mass) {
      const double mz = MassToCharge(molecules * mass + ion.AdductMass, charge);
      const double ppm = (input.FoundMz - mz) / mz * 1e6;
      // This test decides, not the slightly wider mass window. It runs before the rules, so
      // `total` counts only formulas that pass both.
      if (std::abs(ppm) > input.TolerancePpm) return;
      if (!rules.Passes(c)) return;
      ++total;
      // At a tolerance of 5 ppm, an error of 2 ppm gives z = 2 / 2.5 = 0.8 and a key of 0.64; at
      // the edge of the window z is 2 and the key 4.
      const double z = ppm / sigmaPpm;
      // The offset is where the counts would be appended. It holds only if the candidate is pushed
      // below; a replacement gets another one.
      TFound item{z * z, ppm, mz, counts.size(), static_cast<int>(k)};
      if (keepAll || found.size() < input.Limit) {
        counts.insert(counts.end(), c, c + size);
        found.push_back(item);
        if (!keepAll) std::push_heap(found.begin(), found.end(), better);
        return;
      }
      // The heap is never empty here: a Limit of 0 sets keepAll, which returns above.
      const TFound& worst = found.front();
      if (!Better(item, c, worst, &counts[worst.Offset], size)) return;
      // pop_heap moves the worst candidate to the back. The new one takes over its slot in
      // `counts`, so the list stays at Limit × size numbers however many formulas match. The
      // comparison must come before the copy, which overwrites the old counts.
      std::pop_heap(found.begin(), found.end(), better);
      item.Offset = found.back().Offset;
      std::copy(c, c + size, counts.begin() + static_cast<std::ptrdiff_t>(item.Offset));
      found.back() = item;
      std::push_heap(found.begin(), found.end(), better);
    });
  }
  result.Count = total;

  const THillOrder hill(alphabet);
  // Runs parallel to `found` by index, or is empty without isotopes. That is why `found` itself is
  // not reordered later.
  std::vector<std::optional<TIsotopeFit>> fits(input.Isotopes ? found.size() : 0);
  for (std::size_t i = 0; i < fits.size(); ++i) {
    TFound& item = found[i];
    const TSearchIon& ion = ions[item.Ion];
    const TComposition molecule = hill.Molecule(&counts[item.Offset]);
    std::string error;
    const auto ionAtoms = IonComposition(molecule, ion.Ion, error);
    const auto pattern = ionAtoms
                             ? IonPattern(*ionAtoms, ion.Ion.Charge, Atoms_, input.ResolvingPower)
                             : std::nullopt;
    if (!pattern) {
      // A candidate whose isotope pattern cannot be worked out stays in the list but sorts behind
      // those with a fit. The same value is recognised below and scored 0.
      item.Key = std::numeric_limits<double>::max();
      continue;
    }
    fits[i] = FitIsotopes(*input.Isotopes, *pattern, item.Mz, ion.Ion.Charge, input.ResolvingPower);
    // Keys change here, after the search, so no candidate could have been dropped earlier on mass
    // error alone: isotopes force keepAll.
    item.Key += fits[i]->ChiSquare;
  }
  // Only the candidates given out are put in order.
  std::vector<std::size_t> order(found.size());
  std::iota(order.begin(), order.end(), 0);
  const std::size_t kept = input.Limit == 0 ? order.size() : std::min(order.size(), input.Limit);
  // Needed with a Limit as well, since a heap only has its worst element in a known place. Indices
  // are sorted, so each candidate keeps its fit.
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                    [&](std::size_t a, std::size_t b) { return better(found[a], found[b]); });

  for (std::size_t r = 0; r < kept; ++r) {
    const TFound& item = found[order[r]];
    const TSearchIon& ion = ions[item.Ion];
    TFormulaCandidate candidate;
    candidate.Molecule = hill.Molecule(&counts[item.Offset]);
    candidate.Formula = HillFormula(candidate.Molecule);
    candidate.Ion = ion.Text;
    std::string error;
    if (const auto ionAtoms = IonComposition(candidate.Molecule, ion.Ion, error))
      candidate.IonFormula = HillFormula(*ionAtoms);
    candidate.Mz = item.Mz;
    candidate.Ppm = item.Ppm;
    candidate.Rdbe = rules.Rdbe(&counts[item.Offset]);
    // Looked up by the index in `found`, not by the rank.
    if (!fits.empty()) candidate.Isotopes = fits[order[r]];
    // The key is averaged over the mass error and the peaks, so more peaks do not lower the score
    // by themselves. Without isotopes a key of 0.64 gives 100 × exp(−0.32), about 72.6; with two
    // peaks the divisor is 6 instead of 2.
    candidate.Score = item.Key == std::numeric_limits<double>::max()
                          ? 0.0
                          : 100.0 * std::exp(-item.Key / (2.0 * (1.0 + peaks)));
    candidate.Rank = r + 1;
    result.Candidates.push_back(std::move(candidate));
  }

  if (input.Claim.empty()) return result;
  // The claim: where it stands among all candidates, or why it is not one.
  const TFormulaReading reading = ReadFormula(input.Claim, Atoms_);
  // A claim that can be read only with notes is refused as well. The candidates found so far stay
  // in the result beside the refusal.
  if (reading.Refusal || !reading.Notes.empty()) {
    result.Refusal = "The claimed formula " + input.Claim + ": " +
                     (reading.Refusal ? *reading.Refusal : reading.Notes.front());
    return result;
  }
  const TComposition claimed = SumAtoms(reading.Exp);
  TClaimRank claim;
  std::vector<int> claimCounts(size, 0);
  std::optional<std::string> outside;
  for (const TElementCount& item : claimed.Items()) {
    if (item.Count != std::floor(item.Count) || item.Count < 0) {
      result.Refusal = "The claimed formula " + input.Claim + " must have whole counts";
      return result;
    }
    const auto at = std::find(alphabet.begin(), alphabet.end(), item.Symbol);
    if (item.Count == 0) continue;
    if (at == alphabet.end()) {
      // The first such element is named. The loop goes on, so that a broken count further along is
      // still refused.
      if (!outside) outside = "it holds " + item.Symbol + ", which the element ranges leave out";
      continue;
    }
    claimCounts[at - alphabet.begin()] += static_cast<int>(item.Count);
  }
  {
    std::vector<std::string> symbols;
    for (const TElementCount& item : claimed.Items())
      if (item.Count > 0) symbols.push_back(item.Symbol);
    TComposition hill;
    for (const TElementCount& item : claimed.Items()) hill.Add(item.Symbol, item.Count);
    claim.Formula = HillFormula(hill);
  }
  const std::string within = "within " + FormatGeneral(input.TolerancePpm) + " ppm";
  // Its rank: one more than the candidates better than its best ion.
  const TFound* best = nullptr;
  // The same formula may have been found with several ions; the best of these entries is ranked. A
  // claim forces keepAll, so its rank can lie beyond Limit.
  for (const TFound& item : found)
    if (!outside && std::equal(claimCounts.begin(), claimCounts.end(), &counts[item.Offset]) &&
        (best == nullptr || better(item, *best)))
      best = &item;
  // `better` is strict, so the entry does not count itself: with nothing ahead of it, 1 + 0 gives
  // rank 1.
  if (best != nullptr)
    claim.Rank = 1 + static_cast<std::size_t>(
                         std::count_if(found.begin(), found.end(),
                                       [&](const TFound& item) { return better(item, *best); }));
  if (claim.Rank) {
    claim.Line = claim.Formula + " ranks " + std::to_string(*claim.Rank) + " of " +
                 std::to_string(total) + " " + within;
  } else {
    // Reasons are tried in a fixed order and the first is reported: an element left out, a count
    // outside its range, the mass, then the rules.
    std::string why;
    if (outside) {
      why = *outside;
    } else {
      for (std::size_t i = 0; i < size && why.empty(); ++i)
        if (claimCounts[i] < low[i] || claimCounts[i] > high[i])
          why = "its " + alphabet[i] + " count " + std::to_string(claimCounts[i]) +
                " is outside the range " + alphabet[i] + std::to_string(low[i]) + "-" +
                std::to_string(high[i]);
      if (why.empty()) {
        // The ion nearest the found m/z says how far the claim is from it.
        std::optional<double> nearestPpm;
        std::string nearestText;
        for (const TSearchIon& ion : ions) {
          std::string error;
          const auto ionAtoms = IonComposition(claimed, ion.Ion, error);
          const auto mass = ionAtoms ? MonoisotopicMass(*ionAtoms, Atoms_) : std::nullopt;
          // An ion that cannot be formed from the claim, for instance by losing atoms it lacks, is
          // passed over.
          if (!mass) continue;
          const double mz = MassToCharge(*mass, ion.Ion.Charge);
          const double ppm = (input.FoundMz - mz) / mz * 1e6;
          if (!nearestPpm || std::abs(ppm) < std::abs(*nearestPpm)) {
            nearestPpm = ppm;
            nearestText = "its " + ion.Text + " m/z " + FormatF4(mz) + " is " + FormatPpm(ppm) +
                          " ppm from the found m/z";
          }
        }
        if (!nearestPpm)
          why = "none of the ions can be made from it";
        else if (std::abs(*nearestPpm) > input.TolerancePpm)
          why = nearestText;
      }
      if (why.empty())
        if (const auto failure = rules.Failure(claimCounts.data()))
          why = "it fails the rules: " + *failure;
      if (why.empty()) why = "it is not a candidate";
    }
    claim.Line = claim.Formula + " is not among the " + std::to_string(total) + " formulas " +
                 within + ": " + why;
  }
  result.Claim = claim;
  return result;
}

namespace {

std::string DeltasText(const TIsotopeFit& fit) {
  std::string text;
  for (const TIsotopeDelta& delta : fit.Deltas) {
    if (!text.empty()) text += ", ";
    text += delta.Label + " " + FormatPpm(delta.Delta);
  }
  return text;
}

}  // namespace

// Each PadText call gives the column where the next cell starts: 18 for the ion, 30 for the m/z,
// 42 for the ppm, 55 for the RDBE and 66 for the isotopes.
std::vector<std::string> TFinderResult::Lines(double tolerancePpm, double foundMz) const {
  std::vector<std::string> lines;
  if (Candidates.empty())
    lines.push_back("No formula within " + FormatGeneral(tolerancePpm) + " ppm of m/z " +
                    FormatF4(foundMz));
  for (const TFormulaCandidate& candidate : Candidates) {
    std::string line = candidate.Formula;
    PadText(line, 18, ' ');
    line += candidate.Ion;
    PadText(line, 30, ' ');
    line += FormatF4(candidate.Mz);
    PadText(line, 42, ' ');
    line += FormatPpm(candidate.Ppm) + " ppm";
    PadText(line, 55, ' ');
    line += "RDBE " + FormatGeneral(candidate.Rdbe);
    if (candidate.Isotopes) {
      PadText(line, 66, ' ');
      line += "isotopes " + FormatFixed(candidate.Isotopes->Score, 1) + " (" +
              DeltasText(*candidate.Isotopes) + ")";
    }
    lines.push_back(line);
  }
  // The claim's line comes last and is also given when there are no candidates, where it tells why
  // the claim is not one.
  if (Claim) lines.push_back(Claim->Line);
  return lines;
}

std::vector<std::vector<std::string>> TFinderResult::TableRows() const {
  // The first candidate can speak for all: those without a fit sort last, so if the best has none,
  // no candidate has one.
  const bool scored = !Candidates.empty() && Candidates.front().Isotopes.has_value();
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Rank", "Formula", "Ion", "m/z", "ppm", "RDBE"});
  if (scored) {
    rows.back().push_back("Isotopes");
    rows.back().push_back("Deltas");
  }
  for (const TFormulaCandidate& candidate : Candidates) {
    rows.push_back({std::to_string(candidate.Rank), candidate.Formula, candidate.Ion,
                    FormatF4(candidate.Mz), FormatPpm(candidate.Ppm),
                    FormatGeneral(candidate.Rdbe)});
    if (scored) {
      // A candidate without a fit gets empty cells, which keeps its row as long as the header.
      rows.back().push_back(candidate.Isotopes ? FormatFixed(candidate.Isotopes->Score, 1) : "");
      rows.back().push_back(candidate.Isotopes ? DeltasText(*candidate.Isotopes) : "");
    }
  }
  return rows;
}

std::string TFinderResult::TableText() const {
  std::string text;
  for (const auto& row : TableRows()) {
    // The tab goes before each cell but the first, so no row ends in a tab, while every row, the
    // last included, ends in a line end.
    for (std::size_t i = 0; i < row.size(); ++i) text += (i > 0 ? "\t" : "") + row[i];
    text += "\n";
  }
  return text;
}
