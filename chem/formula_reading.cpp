#include "chem/formula_reading.h"

#include "chem/composition.h"

std::string SkippedTextNote(const TSkippedText& skipped) {
  const std::string where =
      skipped.InGroup ? "The group \"" + NoteQuote(skipped.Level) + "\"" : "The formula";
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
    reading.Refusal = error;
    return reading;
  }
  for (const TPointCount& count : notes.PointCounts) reading.Notes.push_back(PointCountNote(count));
  for (const TSkippedText& place : notes.Skipped) reading.Notes.push_back(SkippedTextNote(place));
  if (!HasAtoms(reading.Exp)) reading.Refusal = kFormulaHasNoAtoms;
  return reading;
}
