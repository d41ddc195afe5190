#pragma once
// The solvate advice as a value: the verdict, the explanations of the found values best first,
// each with its evidence and probability, and the memo lines that print them. The window's
// advice table, the memo and the terminal's text and JSON all read this one value.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fit/advice_evidence.h"

// What an explanation says the analysed sample is.
enum class TAdviceKind {
  Compound,  // the compound as it is: the reference every other row is measured against
  Solvate,   // the compound with one to three molecules of the solvent list
  Residue,   // the compound with a non-combustible residue that dilutes every element
  Formula,   // a formula off by one small change: +CH2, -CH2, +H2, -H2, +O, -O
};

// "compound", "solvate", "residue", "formula".
const char* KindName(TAdviceKind kind);

// One solvent of a suggestion.
struct TAdvisedSolvent {
  std::string Name;                // the first row of its composition: "Ethyl acetate"
  std::vector<std::string> Names;  // every row of that composition, in list order (twins):
                                   // {"Ethyl acetate", "1,4-Dioxane"}
  std::string Formula;             // in Hill order, '.' for a fractional count: "H2O", "ClH"
  double Amount = 0.0;             // stated, molecules per formula unit: 0.5, 1/3 (shown 0.33)
  double FittedAmount = 0.0;       // the least-squares amount: 0.4985
  bool Fixed = false;              // held at an amount given (by NMR), not fitted
  bool SaltFormer = false;         // an acid of a salt, written as journals write it ("HCl")
};

// A set that adds the same atoms as the suggestion it is grouped under.
struct TEquivalentSet {
  std::string Formula;  // "C8H9NO·0.5C2H6O·0.5H2O"
  std::string Names;    // "0.5 Ethanol + 0.5 Water"
};

struct TSuggestion {
  TAdviceKind Kind = TAdviceKind::Compound;
  std::vector<TAdvisedSolvent> Solvents;  // a solvate's, in solvent-list order; else empty
  // The formula: "C8H9NO·0.5H2O" (Hill order, U+00B7 middle dots); the compound's own for a
  // residue; the changed formula for a formula change ("C15H25NO").
  std::string Formula;
  // What the row adds, in words: "as it is", "0.5 Water", "0.5 Ethyl acetate or 1,4-Dioxane",
  // "0.25 DCM + 0.5 Water", "5.0 % residue", "+CH2".
  std::string Names;
  std::optional<double> ResiduePercent;  // a residue's stated share of the sample, percent: 5.0
  std::string FormulaChange;             // a formula change: "+CH2"
  // Per measured element (TSolvateAdvice::Elements), percent: the calculated values of the
  // stated amounts, and found − calculated unrounded.
  std::vector<double> Calcd;
  std::vector<double> Delta;
  bool WithinTolerance = false;    // every |found − calcd| as printed ≤ the tolerance
  bool ExactlyDetermined = false;  // as many fitted amounts as measured elements
  TEvidence Evidence = TEvidence::Inconsistent;
  double ChiSquare = 0.0;  // of the fitted amounts, with the analyser's σ
  int Degrees = 0;         // measured elements − fitted amounts
  // Its share of the evidence among every explanation tried, each kind (the compound alone,
  // one, two or three solvents, a residue, a formula change) given equal prior mass, shared
  // equally within the kind; a suggestion's own plus that of the sets grouped under it.
  double Probability = 0.0;
  double Criterion = 0.0;  // χ² + the prices of its fitted amounts (lower is better)
  std::vector<TEquivalentSet> Equivalents;  // sets of the same atoms, ranked below it
  // "Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99;
  // N, 9.72." Two decimals and '.' whatever the user's separator; measured elements only.
  std::string Journal;
};

enum class TVerdictKind { Passes, Solvate, Residue, Formula, Ambiguous, Unexplained };

// "passes", "solvate", "residue", "formula", "ambiguous", "unexplained".
const char* VerdictName(TVerdictKind kind);

struct TVerdict {
  TVerdictKind Kind = TVerdictKind::Unexplained;
  // "C14H23NO passes as it is: C -0.09, H -0.24, N -0.01"
  std::string Line;
  // The suggestions it names, indexes into TSolvateAdvice::Suggestions: the compound for
  // passes, the leading row for solvate, residue and formula, two rows for ambiguous, none
  // for unexplained.
  std::vector<std::size_t> Rows;
};

// The measurement that would settle an ambiguous verdict.
struct TSettle {
  // The element not measured whose percentage differs most (by 0.5 % or more) between the two
  // leading sets, "" when none does, and its percentage in each.
  std::string Element;
  std::vector<double> Values;
  // "Cl would tell them apart: 5.93 % for ·0.25CH2Cl2, 0 for ·0.5H2O"; "" without Element.
  std::string Line;
  // Per solvent of the two sets, the ¹H NMR signal that would confirm it: "0.25 CH2Cl2: 0.5 H
  // at 5.30 ppm in CDCl3, 5.76 in DMSO-d6".
  std::vector<std::string> Nmr;
};

struct TSolvateAdvice {
  // False when there was nothing to advise on: the compound does not parse or has undefined
  // atoms, or fewer than two elements were found (a found value of 0 is not measured).
  bool Advised = false;
  std::vector<std::string> Elements;  // the measured elements, in print order: C, H, N
  std::vector<double> Found;          // their found values, percent
  TVerdict Verdict;
  std::optional<TSettle> Settle;  // with an ambiguous verdict, what would settle it
  // Best first: the consistent rows, then the exact fits, then the inconsistent ones, each
  // within the tolerance before those outside it, the more probable first; the options'
  // Count of them, among which always the rows the verdict names and the compound alone.
  std::vector<TSuggestion> Suggestions;
  // The journal sentence to copy: that of the verdict's (first) row, of the compound alone
  // when nothing explains the values.
  std::string Journal;
  std::size_t JournalRow = 0;  // the suggestion whose sentence Journal is
  // Remarks on the found values themselves: "The found values add up to 101.20 %: more than
  // the whole sample."
  std::vector<std::string> Notes;
  // The memo lines: an empty line, the verdict, the notes, two header lines, one line per
  // suggestion, and Journal. Empty when not Advised.
  //   " 1. ok  0.93 consistent    66.65   6.99   9.72   +0.00  +0.00  +0.00   C8H9NO·0.5H2O
  //   (0.5 Water)"
  std::vector<std::string> Lines;
  std::size_t SuggestionLines = 0;  // the index in Lines of the first suggestion's line
  // Where Lines begin among the lines of the command that printed them (CalculateCHNWithAdvice
  // sets it): the index of Lines[0] there.
  std::size_t FirstLine = 0;
};
