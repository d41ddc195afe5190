/*
 * Turns formula text into a parsed tree and the sentences shown about it. ReadFormula stops at a
 * syntax error; otherwise it words the parser's structured notes, sums the tree into a composition
 * and adds a line for each nuclide found there. The test for atoms comes last, so that refusal
 * still carries the notes.
 */
#include "chem/formula_reading.h"

#include <cmath>

#include "chem/composition.h"
#include "chem/nuclide.h"
#include "chem/numbers.h"

std::optional<std::string> LabelNote(const std::string& symbol, const TAtomTable& atoms) {
  const std::string element = ElementOfSymbol(symbol);
  // An ordinary symbol is its own element, so only labels and D or T get past this point.
  if (element == symbol) return std::nullopt;
  const TAtomIni* nuclide = atoms.FindAtom(symbol);
  const TAtomIni* atom = atoms.FindAtom(element);
  // Both records are needed: the nuclide's for its mass, the element's for its name.
  if (nuclide == nullptr || atom == nullptr) return std::nullopt;
  const std::string name = ElementName(*atom);
  return symbol + " is " + NuclideName(*atom, static_cast<int>(std::lround(nuclide->Mass))) +
         " (" + FormatF4(nuclide->Mass) + " Da): one isotope in the pattern, and " + name +
         " in the C, H and N percentages.";
}

std::string SkippedTextNote(const TSkippedText& skipped) {
  const std::string where =
      skipped.InGroup ? "The group \"" + NoteQuote(skipped.Level) + "\"" : "The formula";
  // The two quotes meet where reading stopped: when shortened, Read keeps its end and Skipped its
  // start.
  return where + " was read up to \"" + NoteQuote(skipped.Read, true) + "\"; \"" +
         NoteQuote(skipped.Skipped) + "\" was not read.";
}

std::string PointCountNote(const TPointCount& count) {
  return "The formula was read as " + count.Symbol + count.Count + "; for a hydrate write " +
         NoteQuote(count.Before, true) + "\u00B7" + NoteQuote(count.After) + ".";
}

TFormulaReading ReadFormula(const std::string& text, const TAtomTable& atoms) {
  TFormulaReading reading;
  std::string error;
  TFormulaNotes notes;
  if (!ParseFormula(reading.Exp, text, error, atoms, &notes)) {
    // A syntax error leaves Notes empty: whatever the parser had collected is dropped.
    reading.Refusal = error;
    return reading;
  }
  for (const TPointCount& count : notes.PointCounts) reading.Notes.push_back(PointCountNote(count));
  for (const TSkippedText& place : notes.Skipped) reading.Notes.push_back(SkippedTextNote(place));
  reading.Notes.insert(reading.Notes.end(), notes.Readings.begin(), notes.Readings.end());
  const TComposition composition = SumAtoms(reading.Exp);
  for (const TElementCount& item : composition.Items())
    if (auto note = LabelNote(item.Symbol, atoms)) reading.Notes.push_back(std::move(*note));
  if (!HasAtoms(reading.Exp)) reading.Refusal = kFormulaHasNoAtoms;
  return reading;
}
