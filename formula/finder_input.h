#pragma once
// The finder's input as a chemist types it into fields or options, read into a TFinderInput:
// the one reading the window and the terminal share.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/element_table.h"
#include "formula/formula_finder.h"

// The ions of a text that may hold several separated by ';' or ',' (ion texts hold neither):
// "[M+H]+; [M+Na]+" -> {"[M+H]+", "[M+Na]+"}; blank parts are left out.
std::vector<std::string> SplitIonTexts(std::string_view text);

// "0:40" -> {0, 40}: two numbers (the user's decimal separator or '.', from -1000 to 1000)
// separated by ':', the smaller first. None, with `error` set to a message that starts with
// "The RDBE range", when it is not.
std::optional<std::pair<double, double>> ReadRdbeRange(std::string_view text, std::string& error);

// "golden", "valence" or "none"; none for another text.
std::optional<TRuleSet> ReadRuleSet(std::string_view text);
std::string RuleSetName(TRuleSet rules);

// What the window's fields hold.
struct TFinderTexts {
  std::string Mz;
  std::string Ions = "[M+H]+";
  std::string Tolerance = "5";
  std::string Elements = "C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3";
  std::string Rdbe = "0:40";
  TRuleSet Rules = TRuleSet::Golden;
  std::string Isotopes;    // "M+1=9.2;M+2=0.6", or empty
  std::string Peaks;       // a pasted peak list, or empty; used when Isotopes is empty
  std::string Resolution;  // empty: combined at 0.5 Da
  std::string Claim;
  std::size_t Limit = 0;
};

// Reads every field; none, with `error` naming the field and what is wrong ("The m/z must be a
// number above 0 up to 10000000, not \"abc\""), for the first that cannot be read.
std::optional<TFinderInput> ReadFinderInput(const TFinderTexts& texts, const TAtomTable& atoms,
                                            std::string& error);
