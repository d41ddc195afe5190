#pragma once
// The abbreviations chemists write in formulas for common groups, ligands and solvents (Ph, OAc,
// tBu, acac, THF), each read as its formula. At each place of a formula the longest
// abbreviation that the text starts with wins over element symbols: OAc is acetate, not O and
// Ac; DMF is not D and MF. An abbreviation spelled as an element symbol of the table (Ac, Pr,
// Ts) is the group in a formula whose rest holds carbon, or is a single OH (PrOH, TsOH), and the
// element otherwise (Ac2O3, PrCl3, Pr(OH)3).

#include <string>
#include <string_view>
#include <vector>

#include "chem/element_table.h"

struct TAbbreviation {
  std::string_view Name;     // as written, case-sensitive: "Ph", "Cp*" (the '*' belongs to it)
  std::string_view Formula;  // its atoms as element symbols and whole counts: "C6H5"
  std::string_view Meaning;  // what it stands for: "phenyl"
};

// The table, in the order a list shows it: groups, protecting groups, ligands, solvents.
const std::vector<TAbbreviation>& Abbreviations();

// The longest abbreviation that `text` starts with, or nullptr: "OAc)2" -> OAc, "EtOAc" ->
// EtOAc, "Et3N" -> Et, "Cp*2Fe" -> Cp*.
const TAbbreviation* LongestAbbreviation(std::string_view text);

// True when the table holds an element symbol spelled as the abbreviation: Ac, Pr, Ts.
bool IsElementToo(const TAbbreviation& abbreviation, const TAtomTable& atoms);

// The table as `zelmora-cli abbreviations` and the formula field's tooltip list it: a header,
// then one line per abbreviation, its name, formula and meaning in columns, and for one spelled
// as an element symbol the collision: "Ac     C2H3O       acetyl (also actinium: the element
// unless the rest of the formula holds carbon or is OH)".
std::vector<std::string> AbbreviationLines(const TAtomTable& atoms);
