#pragma once
// The molecular formula parser: element symbols with counts, bracketed groups with multipliers,
// nested, and adduct parts joined by a hydrate dot, into a tree of levels.
//
// Grammar, by character class:
//   letter           A-Z a-z     starts a symbol: one letter, or two when the second is a letter
//                                and the table holds that exact two-letter symbol (Ca with Ca in
//                                the table, else C, a)
//   count character  0-9 and .   a count after a symbol, a multiplier after a group's closing
//                                bracket or after a hydrate dot; read by the leading-number rule
//                                ("1.2.3" is 1.2, "." is 0)
//   open bracket     ( [ {       starts a group, which ends at the matching bracket of its own
//                                kind: K4[Fe(CN)6]; brackets of two kinds that cross ("[(])")
//                                are the bracket error
//   hydrate dot      U+00B7 "·" and its look-alikes U+2022, U+22C5, U+2219 (in UTF-8): ends
//                                the part before it; the number right after it multiplies the
//                                part up to the next dot or the end of the level. CuSO4·5H2O is
//                                CuSO4 + 5 H2O, C8H9NO·0.5H2O adds half a water
//   anything else                ends the formula (or the group it stands in) quietly: a
//                                closing bracket of a kind not open, '+', '*', a tab
// The text is first made plain (PlainFormulaText: subscript digits, a byte-order mark, odd
// blanks), the charge that ends it is read (chem/charge.h: SO4^2-, NH4+, SO4 2-, where the
// blank sets the charge off), then blanks are removed, wherever they stand. The ASCII dot is
// never a separator: CuSO4.5H2O reads Cu 1, S 1, O 4.5, H 2, O 1 (and says so in a
// TPointCount, since a hydrate was likely meant), and CuSO4*5H2O ends at the '*'. The parser
// does not check that symbols exist, but for isotope labels.
//
// Beside element symbols a formula may hold
//   isotope labels   [13C], [2H], or a superscript mass number ¹³C (chem/nuclide.h): one
//                    symbol, "[13C]", with its count: [13C]6H12O6, H2[18O]. The table must list
//                    that isotope of the element. A bracket holding anything else is a group.
//   abbreviations    Ph, OAc, tBu, THF ... (chem/abbreviations.h): the longest one that starts
//                    at a letter wins over element symbols, and is read as its atoms, each
//                    count times the number after it: Et3N is C 6, H 15, N 1. One spelled as
//                    an element symbol (Ac, Pr, Ts) is the group when the rest of the formula
//                    holds carbon or is a single OH, the element otherwise.
//   oxidation states (0) and (I) to (VIII) right after a symbol without a count, with no count
//                    after them: Fe(III)Cl3 is FeCl3, Pd(0) is Pd; each is said in a note. Such a
//                    bracket elsewhere is a group: (III) alone or Fe2(III) hold iodine.

#include <memory>
#include <string>
#include <vector>

#include "chem/element_table.h"

// Groups may nest this deep; a deeper formula is refused with kNestingTooDeep.
inline constexpr int kMaxBracketDepth = 1000;

// At most this many bytes of each text of a TSkippedText are kept: 40 characters of 4 bytes.
inline constexpr std::size_t kSkippedTextKept = 160;

inline constexpr const char* kCheckBrackets = "Please, check brackets!";
inline constexpr const char* kCountBeforeSymbol = "Number of fragments should follow the fragment!";
inline constexpr const char* kNestingTooDeep =
    "Brackets are nested too deeply: at most 1000 levels are allowed!";

// One occurrence of a symbol with its count as written (1 when none is written).
struct TSymbolCount {
  std::string Symbol;
  double Count = 1.0;
};

// One level of a parsed formula: the whole formula, or one bracketed group.
struct TCHNExp {
  std::vector<TSymbolCount> Symbols;  // in reading order; a symbol may occur several times
  std::vector<TCHNExp> Groups;        // one child per bracketed group, in reading order
  double Multiplier = 1.0;            // the group's factor; the top level keeps 1
  // The formula's charge (chem/charge.h), signed: -2 for SO4^2-; 0 for a neutral formula and
  // for every group.
  int Charge = 0;

  void Clear() {
    Symbols.clear();
    Groups.clear();
    Multiplier = 1.0;
    Charge = 0;
  }
};

// Text that reading left out: an ending character ended the formula, or a bracketed group, with
// text left in it. The texts are those of the formula with its blanks removed, each kept to
// kSkippedTextKept bytes (UTF-8 sequences whole): Level and Skipped from their start, Read up
// to its end.
//   CuSO4*5H2O  -> Read "CuSO4", Skipped "*5H2O"
//   (H+O)2N     -> InGroup, Level "(H+O)", Read "H", Skipped "+O"
struct TSkippedText {
  bool InGroup = false;
  std::string Level;    // the group with its brackets; empty for the formula itself
  std::string Read;     // what was read of the formula or group before the ending character
  std::string Skipped;  // from the ending character to the end of the formula or group
};

// A count whose '.' may have been meant as a hydrate dot: whole digits, the point, whole
// digits without a leading zero, and then the next symbol or group. The texts are those of the
// formula made plain and without blanks, Before kept to its last and After to its first
// kSkippedTextKept bytes.
//   CuSO4.5H2O -> Symbol "O", Count "4.5", Before "CuSO4", After "5H2O"
struct TPointCount {
  std::string Symbol;
  std::string Count;
  std::string Before;  // the formula up to the point
  std::string After;   // the formula after the point
};

// What the parser read in a way that the user should be told about, each in reading order.
struct TFormulaNotes {
  std::vector<TSkippedText> Skipped;
  std::vector<TPointCount> PointCounts;
  // One line for each reading that is not plain: the charge (ReadCharge's note), the
  // abbreviations read ("Read Ph as C6H5, OAc as C2H3O2."), each abbreviation spelled as an
  // element and how it was read.
  std::vector<std::string> Readings;
};

// Parses `text` into `exp` (cleared first). Returns true when the formula was read, up to an
// ending character if any; `error` is then left untouched, and `notes` (when given; cleared
// first) receives each place where reading left text out, each count that may hide a
// hydrate dot and each reading that is not plain. Returns false on a syntax error, with
// `error` set to kCheckBrackets (an opening bracket without its closing one, or brackets that
// cross), kCountBeforeSymbol (a digit or '.' before any symbol of its level: "2H2O", "(2H)";
// followed by how to write an isotope label when the digits and the symbol after them name
// one: "13CH4" -> "... For carbon-13 write [13C]."), kNestingTooDeep, a charge that cannot be
// read (ReadCharge), or a label of an isotope the table does not list; `exp` then holds what
// was read before the error and is not to be used.
//   C2(H2O)3N   -> Symbols {C 2, N 1}, one group {H 2, O 1} with Multiplier 3.
//   CuSO4·5H2O  -> Symbols {Cu 1, S 1, O 4}, one group {H 2, O 1} with Multiplier 5.
//   H₂O         -> Symbols {H 2, O 1}.
// A count beyond the range of a double (H followed by 400 digits) throws TFloatFault; counts
// have no exponent, so "H1e400" is H 1 and a symbol e with 400.
//   [Fe(CN)6]4- -> one group {Fe 1, (C 1, N 1)*6}, Charge -4.
bool ParseFormula(TCHNExp& exp, std::string text, std::string& error, const TAtomTable& atoms,
                  TFormulaNotes* notes = nullptr);
