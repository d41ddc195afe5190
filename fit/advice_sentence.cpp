/*
 * Turns a finished solvate advice into text: a verdict sentence, a table of explanations and a
 * journal sentence. Small helpers format amounts, signed differences and padded columns, and both
 * the verdict and the table take their differences from PrintedDelta, so they agree. AdviceLines
 * copies the verdict's stored line instead of calling VerdictLine, so that line has to be set
 * beforehand. It also writes back into the advice where the table rows begin.
 */
#include "fit/advice_sentence.h"

#include "chem/numbers.h"
#include "fit/solvate_set_fit.h"

// Formula leaves the switch by break, so every path returns a name. Without a default label, a
// compiler that checks enum switches can point out a kind added later; until it gets a case it
// reads "formula".
const char* KindName(TAdviceKind kind) {
  switch (kind) {
    case TAdviceKind::Compound:
      return "compound";
    case TAdviceKind::Solvate:
      return "solvate";
    case TAdviceKind::Residue:
      return "residue";
    case TAdviceKind::Formula:
      break;
  }
  return "formula";
}

const char* VerdictName(TVerdictKind kind) {
  switch (kind) {
    case TVerdictKind::Passes:
      return "passes";
    case TVerdictKind::Solvate:
      return "solvate";
    case TVerdictKind::Residue:
      return "residue";
    case TVerdictKind::Formula:
      return "formula";
    case TVerdictKind::Ambiguous:
      return "ambiguous";
    case TVerdictKind::Unexplained:
      break;
  }
  return "unexplained";
}

// The point stops the loop, so zeros of the whole part survive: 10.00 becomes "10." and then "10",
// while 0.50 becomes "0.5". An amount below half a hundredth ends as "0".
std::string AmountText(double amount) {
  std::string text = FormatFixedWithPoint(amount, 2);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

namespace {

// Semicolons part the elements because a comma already stands between symbol and value. `values`
// needs an entry for each element, in the same order.
std::string ElementList(const std::vector<std::string>& elements,
                        const std::vector<double>& values) {
  std::string text;
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (!text.empty()) text += "; ";
    text += elements[e] + ", " + FormatFixedWithPoint(values[e], 2);
  }
  return text;
}

// Zero gets a plus as well, so each difference shows its sign.
std::string Signed(const std::string& text) {
  return text[0] == '-' ? text : "+" + text;
}

// "C -0.09, H -0.24, N -0.01" for a suggestion.
std::string Deltas(const TSolvateAdvice& advice, const TSuggestion& s) {
  std::string text;
  for (std::size_t e = 0; e < advice.Elements.size(); ++e) {
    if (!text.empty()) text += ", ";
    text += advice.Elements[e] + " " + PrintedDelta(advice.Found[e], s.Calcd[e]);
  }
  return text;
}

std::string Probability(const TSuggestion& s) {
  return "probability " + FormatF2(s.Probability);
}

// Characters as a fixed-pitch memo shows them: UTF-8 continuation bytes take no column.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

// Right-aligned in `width` columns.
std::string Column(const std::string& text, std::size_t width) {
  // Text as wide as the column or wider is returned whole: a figure is never cut, but it pushes
  // the rest of its line to the right.
  const std::size_t columns = Columns(text);
  return columns < width ? std::string(width - columns, ' ') + text : text;
}

// Left-aligned in `width` columns.
std::string LeftColumn(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  return columns < width ? text + std::string(width - columns, ' ') : text;
}

}  // namespace

std::string JournalSentence(const std::string& what, const std::vector<std::string>& elements,
                            const std::vector<double>& calcd, const std::vector<double>& found) {
  return "Anal. Calcd for " + what + ": " + ElementList(elements, calcd) +
         ". Found: " + ElementList(elements, found) + ".";
}

std::string PrintedDelta(double found, double calcd) {
  // Both values are rounded before the subtraction, so the result matches what a reader computes
  // from the page: 10.004 against 9.996 gives +0.00, although the raw difference would round to
  // 0.01.
  return Signed(FormatF2(PrintedValue(found) - PrintedValue(calcd)));
}

std::string VerdictLine(const TSolvateAdvice& advice) {
  const TVerdict& verdict = advice.Verdict;
  // Verdict.Rows holds zero-based positions in Suggestions, not copies. Each kind except
  // Unexplained reads row(0), so it needs at least one entry there.
  auto row = [&](std::size_t i) -> const TSuggestion& {
    return advice.Suggestions[verdict.Rows[i]];
  };
  switch (verdict.Kind) {
    case TVerdictKind::Passes:
      return row(0).Formula + " passes as it is: " + Deltas(advice, row(0));
    case TVerdictKind::Solvate:
      return row(0).Formula + " (" + row(0).Names + ") explains the found values, " +
             Probability(row(0)) + ": " + Deltas(advice, row(0));
    case TVerdictKind::Residue:
      // ResiduePercent is dereferenced without a test, so a Residue verdict has to point at a
      // suggestion that carries one.
      return "The sample may hold " + FormatFixed(*row(0).ResiduePercent, 1) +
             " % of a non-combustible residue, " + Probability(row(0)) + ": " +
             Deltas(advice, row(0));
    case TVerdictKind::Formula:
      return "The formula may be " + row(0).Formula + " (" + row(0).FormulaChange + "), " +
             Probability(row(0)) + ": " + Deltas(advice, row(0));
    case TVerdictKind::Ambiguous:
      // With a single row there is no rival to name, and row(1) would read past the end of Rows.
      if (verdict.Rows.size() < 2)
        return "Ambiguous: " + row(0).Formula + " (" + row(0).Names + ", " + Probability(row(0)) +
               "), with nothing else tried to set against it";
      return "Ambiguous: " + row(0).Formula + " (" + row(0).Names + ", " + Probability(row(0)) +
             ") or " + row(1).Formula + " (" + row(1).Names + ", " + Probability(row(1)) + ")";
    case TVerdictKind::Unexplained:
      break;
  }
  return "No listed solvent, residue or formula change explains the found values within the "
         "analyser's repeatability: check the formula and the sample";
}

std::vector<std::string> AdviceLines(TSolvateAdvice& advice, double tolerance, double sigma) {
  // Numbers first and the formula last, so that a long formula runs off the memo's right edge
  // rather than the figures.
  constexpr std::size_t kValue = 7;
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(advice.Verdict.Line);
  // The settling measurement is optional; when present, its sentence is left out if empty, while
  // its NMR lines are added regardless.
  if (advice.Settle) {
    if (!advice.Settle->Line.empty()) lines.push_back(advice.Settle->Line);
    for (const std::string& nmr : advice.Settle->Nmr) lines.push_back("\u00B9H NMR: " + nmr);
  }
  lines.insert(lines.end(), advice.Notes.begin(), advice.Notes.end());
  lines.push_back(
      "Explanations, best first; p = probability; d = found - calcd; ok: every |d| <= " +
      FormatF2(tolerance) + " %; sigma " + FormatF2(sigma) + " %");
  // The six blanks stand over the row's number (2), ". " (2) and "ok" or "--" (2). The widths that
  // follow, 6, 2, 12 and then kValue per element, must match those in the loop below, or headings
  // and figures drift apart.
  std::string header = std::string(6, ' ') + Column("p", 6) + "  " + LeftColumn("evidence", 12);
  for (const std::string& symbol : advice.Elements) header += Column(symbol, kValue);
  header += " ";
  for (const std::string& symbol : advice.Elements) header += Column("d" + symbol, kValue);
  lines.push_back(header + "   Formula (what it adds)");
  advice.SuggestionLines = lines.size();
  for (std::size_t i = 0; i < advice.Suggestions.size(); ++i) {
    const TSuggestion& s = advice.Suggestions[i];
    // Numbers shown start at 1, whereas Verdict.Rows counts from 0.
    std::string line = Column(std::to_string(i + 1), 2) + ". " + (s.WithinTolerance ? "ok" : "--") +
                       Column(FormatF2(s.Probability), 6) + "  " +
                       LeftColumn(EvidenceName(s.Evidence), 12);
    for (const double value : s.Calcd) line += Column(FormatF2(value), kValue);
    line += " ";
    // Found is read by the same index, so Calcd must follow the order of Elements and be no longer
    // than Found.
    for (std::size_t e = 0; e < s.Calcd.size(); ++e)
      line += Column(PrintedDelta(advice.Found[e], s.Calcd[e]), kValue);
    line += "   " + s.Formula + " (" + s.Names + ")";
    // Names just the first equivalent, which keeps the line short when several share the same
    // atoms.
    if (!s.Equivalents.empty())
      line += "  (same atoms: " + s.Equivalents.front().Formula + ", " +
              s.Equivalents.front().Names + ")";
    lines.push_back(line);
  }
  if (!advice.Journal.empty()) lines.push_back(advice.Journal);
  return lines;
}
