#pragma once
// --json: every command value as one JSON object on one line (JSON Lines for a batch), written
// with nlohmann-json next to the text the same value prints, so both tell the same facts.
// Real numbers always carry a decimal point (100.0, 1.0e-06), counts are integers.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "fit/solvate_advisor.h"
#include "fit/solvents.h"
#include "formula/formula_finder.h"
#include "isotope/mass_command.h"

using TJson = nlohmann::ordered_json;

// Calculate CHN of `formula`:
//   {"formula":"C6H6","lines":[memo lines...],"chn":"CHN calc.: C: 92.26; H: 7.74; N: 0.00;",
//    "molecular_weight":78.114,"percent":{"C":92.2577...,"H":7.7423...,"N":0.0}}
// "lines" are the memo lines in order. "chn", "molecular_weight" (daltons, to the digits the
// text shows: 15 significant, or 3 decimals when built with nuclide masses) and "percent" (mass
// percent of C, H and N) only when the formula was calculated; "error" holds the refusal (the
// parser's message, the undefined-atom notes) or the floating-point fault that stopped the command.
TJson ChnJson(const std::string& formula, const TCHNResult& result);

// The solvate advice, best first, for the "advice" of chn:
//   [{"kind":"solvate","formula":"C8H9NO·0.5H2O","names":"0.5 Water","solvents":[{"name":
//     "Water","names":["Water"],"formula":"H2O","amount":0.5,"fitted_amount":0.4996...}],
//     "calcd":{"C":66.647...,"H":6.991...,"N":9.715...},"delta":{"C":0.0027...,...},
//     "within_tolerance":true,"exactly_determined":false,"evidence":"consistent",
//     "probability":0.93...,"chi_square":0.002...,"degrees_of_freedom":2,"criterion":1.002...,
//     "equivalents":[],"journal":"Anal. Calcd for C8H9NO·0.5H2O: ..."}]
// "kind" is compound, solvate, residue or formula; a residue adds "residue_percent" (stated,
// percent of the sample), a formula change "formula_change" ("+CH2"). "amount" is the stated
// amount (1/3 to 15 digits), "fitted_amount" the least-squares one; "calcd" (percent, of the
// stated amounts) and "delta" (found − calcd, unrounded) hold only the measured elements.
// "evidence" is consistent, exact-fit or inconsistent. Empty when there was nothing to advise
// on.
TJson AdviceJson(const TSolvateAdvice& advice);

// The verdict of the advice, for the "verdict" of chn: {"kind":"passes","line":"C14H23NO passes
// as it is: C -0.09, H -0.24, N -0.01"}; kind is passes, solvate, residue, formula, ambiguous
// or unexplained.
TJson VerdictJson(const TSolvateAdvice& advice);

// What would settle an ambiguous verdict, for the "settle" of chn, null otherwise:
// {"element":"Cl","values":[5.93...,0.0],"line":"Cl would tell them apart: ...","nmr":["0.25
// CH2Cl2: 0.5 H at 5.30 ppm in CDCl3, 5.76 in DMSO-d6", ...]}; "element" is null when no
// element not measured differs by 0.5 % or more, "values" then empty.
TJson SettleJson(const TSolvateAdvice& advice);

// Calculate Mass of `formula`:
//   {"formula":"C6H12O6","threshold":0.5,"pruning_threshold_percent":0.001,
//    "monoisotopic_mass":180.063388,"average_mass":180.156,"most_abundant_mass":180.063388,
//    "ion":"M","ion_formula":"C6H12O6","charge":0,"mz":180.063388,
//    "lines":[the window's memo],"peaks":[{"mass":180.063388,"intensity":100.0},...]}
// "threshold" is the combining distance in daltons that was used (null with --no-combine);
// "peaks" are every peak, most intense first, mass (daltons, m/z for an ion) and intensity
// (percent of the most intense) rounded to 6 decimals as in --csv. The masses are the
// molecule's: "monoisotopic_mass" (left out without whole atoms of isotopic elements),
// "average_mass" (the molecular weight), "most_abundant_mass" (the tallest peak combined at
// 0.5 Da; m/z for an ion); "ion" is the ion as typed in ASCII ("[M+H]+"), "ion_formula" its
// Hill formula, "charge" signed, "mz" the ion's monoisotopic m/z (the monoisotopic mass for
// M). With a found m/z, "ppm" (its error), "within_tolerance" and "hrms" (the sentence); with
// --profile, "profile": [{"mz":...,"intensity":...},...]. A refused formula, or a fault that
// stopped the command, gives "error" instead.
TJson MassJson(const std::string& formula, const TMassResult& result);

// The formula finder's answer for the found m/z `mz`:
//   {"mz":136.0757,"tolerance_ppm":5.0,"ions":["[M+H]+"],"rules":"golden","count":1,
//    "candidates":[{"rank":1,"formula":"C8H9NO","ion":"[M+H]+","ion_formula":"C8H10NO",
//      "mz":136.07569,"ppm":0.0708,"rdbe":5.0,"score":99.9}],
//    "claim":{"formula":"C8H9NO","rank":1,"line":"C8H9NO ranks 1 of 1 within 5 ppm"}}
// "count" is every candidate before --limit; "candidates" best first, each with
// "isotope_score" (0 to 100) and "isotope_deltas" ([{"peak":"M+1","found":9.2,
// "calculated":9.31,"delta":-0.11}], percent of M) when isotope peaks were given; "mz" to 6
// decimals, "ppm" to 4. "claim" only with a claimed formula ("rank" null when it is not a
// candidate); a refusal gives "error" instead.
TJson FormulaJson(double mz, const TFinderInput& input, const TFinderResult& result);

// The solvent rows: [{"name":"Acetonitrile","composition":"CH3CN"},...].
TJson SolventsJson(const std::vector<TSolventRow>& rows);

// The abbreviations (chem/abbreviations.h) as an array of {"name", "formula", "meaning",
// "element"}; "element" is the symbol's element name for Ac, Pr, Ts in `atoms`, else null.
TJson AbbreviationsJson(const TAtomTable& atoms);

// Writes `value` as one line on stdout. Invalid UTF-8 in texts (a formula is bytes as typed)
// is replaced, never refused.
void PrintJson(const TJson& value);

// `value` rounded to `digits` significant digits, as the general number format shows it
// (78.11399999999999 -> 78.114 with 15).
double RoundedToSignificant(double value, int digits);
// `value` rounded to `decimals` decimals (61.013000000000005 -> 61.013 with 6).
double RoundedToDecimals(double value, int decimals);
