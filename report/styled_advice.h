#pragma once
// The solvate advice's journal sentences in another journal's style.

#include <string>
#include <vector>

#include "fit/solvate_advice.h"
#include "report/journal_style.h"

// Rewrites every suggestion's Journal, and the advice's Journal, in `journal`'s style (the
// advisor writes ACS), and the line of `lines` that printed the advice's sentence. Nothing
// changes for ACS or an advice that was not given.
//   C8H9NO·0.5H2O found at 66.65, 6.99, 9.72, RSC: "Found: C, 66.7; H, 7.0; N, 9.7.
//   C8H9NO·0.5H2O requires C, 66.6; H, 7.0; N, 9.7%."
void RestyleAdvice(TSolvateAdvice& advice, std::vector<std::string>& lines, TJournal journal);
