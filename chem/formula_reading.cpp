#include "chem/formula_reading.h"

#include "chem/composition.h"

std::string SkippedTextNote(const TSkippedText& skipped) {
  const std::string where =
      skipped.InGroup ? "The group \"" + NoteQuote(skipped.Level) + "\"" : "The formula";
  return where + " was read up to \"" + NoteQuote(skipped.Read, true) + "\"; \"" +
         NoteQuote(skipped.Skipped) + "\" was not read.";
}

TFormulaReading ReadFormula(const std::string& text, const TAtomTable& atoms) {
  TFormulaReading reading;
  std::string error;
  std::vector<TSkippedText> skipped;
  if (!ParseFormula(reading.Exp, text, error, atoms, &skipped)) {
    reading.Refusal = error;
    return reading;
  }
  for (const TSkippedText& place : skipped) reading.Notes.push_back(SkippedTextNote(place));
  if (!HasAtoms(reading.Exp)) reading.Refusal = kFormulaHasNoAtoms;
  return reading;
}
