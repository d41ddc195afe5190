/*
 * Ranks candidate compositions by their distance from the observed fractions and lays out the
 * close ones as a padded table. CandidateTable keeps the order it is given, so SortCandidates has
 * to run first.
 */
#include "fit/candidate_table.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "chem/numbers.h"

int CompareCandidates(const TCHN& a, const TCHN& b) {
  const double scaled = std::trunc((a.Deviation - b.Deviation) * 100000.0);
  // Casting a double outside the int range is undefined, so both ends are clamped first. The
  // negated test also catches NaN, which gives 0.
  if (!(scaled > INT_MIN)) return scaled < 0.0 ? INT_MIN : 0;
  if (scaled >= INT_MAX) return INT_MAX;
  return static_cast<int>(scaled);
}

void SortCandidates(std::vector<TCHN>& candidates) {
  // CompareCandidates would not do here: it calls 0 and 0.000008 equal, and 0.000008 and 0.000016,
  // yet orders 0 before 0.000016, which breaks the ordering a sort requires.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCHN& a, const TCHN& b) { return a.Deviation < b.Deviation; });
}

double CompoundDeviation(const TCHNMasses& masses, double oC, double oH, double oN) {
  // Masses become fractions of the whole, the unit of oC, oH and oN, so the weight must not be 0.
  const double mw = masses.MolecularWeight;
  const double dC = masses.C / mw - oC;
  const double dH = masses.H / mw - oH;
  const double dN = masses.N / mw - oN;
  return std::sqrt(dC * dC + dH * dH + dN * dN);
}

namespace {

// Width of the C, H and N column: "C:66.65;H:6.99;N:9.72;" and two dots.
constexpr std::size_t kCHNWidth = 25;

}  // namespace

std::vector<std::string> CandidateTable(const std::vector<TCHN>& sorted, double limit) {
  std::size_t longest = 0;
  for (const TCHN& candidate : sorted)
    if (!(candidate.Deviation > limit)) longest = std::max(longest, candidate.Text.size());
  const std::size_t width = 3 + longest;

  std::vector<std::string> lines;
  lines.emplace_back();
  std::string header = "Composition";
  PadText(header, width, '_');
  header += "CHN";
  PadText(header, width + kCHNWidth, '_');
  header += "Deviation";
  lines.push_back(std::move(header));

  for (const TCHN& candidate : sorted) {
    if (candidate.Deviation > limit) continue;
    std::string line = candidate.Text;
    PadText(line, width, '.');
    line += "C:" + FormatF2(candidate.C * 100.0) + ";H:" + FormatF2(candidate.H * 100.0) +
            ";N:" + FormatF2(candidate.N * 100.0) + ";";
    PadText(line, width + kCHNWidth, '.');
    line += FormatF2(candidate.Deviation * 100.0);
    lines.push_back(std::move(line));
  }
  return lines;
}
