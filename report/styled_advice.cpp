/*
 * Rebuilds each sentence from the calculated and found values already in the advice, then swaps
 * the advice's old sentence for the new one wherever it stands as a whole line.
 */
#include "report/styled_advice.h"

void RestyleAdvice(TSolvateAdvice& advice, std::vector<std::string>& lines, TJournal journal) {
  if (journal == TJournal::Acs || !advice.Advised) return;
  const TJournalStyle& style = JournalStyle(journal);
  for (TSuggestion& suggestion : advice.Suggestions)
    suggestion.Journal =
        EaSentence(style, suggestion.Formula, advice.Elements, suggestion.Calcd, advice.Found);
  if (advice.JournalRow >= advice.Suggestions.size()) return;
  // Kept before the overwrite, because the printed lines still hold the old sentence and are found
  // by comparing with it.
  const std::string written = advice.Journal;
  advice.Journal = advice.Suggestions[advice.JournalRow].Journal;
  for (std::string& line : lines)
    if (line == written) line = advice.Journal;
  for (std::string& line : advice.Lines)
    if (line == written) line = advice.Journal;
}
