#pragma once
// The texts of the solvate advice: amounts and sentences as journals print them, the verdict
// line and the memo lines that list the explanations.

#include <string>
#include <vector>

#include "fit/solvate_advice.h"

// An amount as journals write it: two decimals at most, trailing zeros dropped, '.'.
//   0.5 -> "0.5", 0.25 -> "0.25", 1/3 -> "0.33", 2 -> "2", 0.05 -> "0.05"
std::string AmountText(double amount);

// "Anal. Calcd for " + `what` + ": C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99;
// N, 9.72." with the measured `elements`, two decimals and '.' whatever the user's separator.
std::string JournalSentence(const std::string& what, const std::vector<std::string>& elements,
                            const std::vector<double>& calcd, const std::vector<double>& found);

// found − calcd as a referee works it out from the printed values, signed, in "0.00" with the
// user's separator: 75.88 against 75.97 -> "-0.09", 0 -> "+0.00".
std::string PrintedDelta(double found, double calcd);

// The verdict's line for `advice` with its Verdict's Kind and Rows set:
//   passes       "C14H23NO passes as it is: C -0.09, H -0.24, N -0.01"
//   solvate      "C8H9NO·0.5H2O (0.5 Water) explains the found values, probability 0.93:
//                 C +0.00, H +0.00, N +0.00"
//   residue      "The sample may hold 5.0 % of a non-combustible residue, probability 0.90: ..."
//   formula      "The formula may be C15H25NO (+CH2), probability 0.88: ..."
//   ambiguous    "Ambiguous: C8H9NO·0.5H2O (0.5 Water, probability 0.45) or ..."
//   unexplained  "No listed solvent, residue or formula change explains the found values within
//                 the analyser's repeatability: check the formula and the sample"
std::string VerdictLine(const TSolvateAdvice& advice);

// The memo lines of `advice` (see TSolvateAdvice::Lines; the settling measurement's line and
// its "¹H NMR: " lines follow the verdict), with the tolerance and σ the header
// states; sets advice.SuggestionLines.
std::vector<std::string> AdviceLines(TSolvateAdvice& advice, double tolerance, double sigma);
