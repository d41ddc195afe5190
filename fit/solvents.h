#pragma once
// The solvent list: the molecules the solvent fit may find trapped in a sample. The window's
// list and the terminal's start from the same default rows and add rows the same way.

#include <string>
#include <vector>

struct TSolventRow {
  std::string Name;
  std::string Composition;  // a formula, read by the formula parser at search time
  bool Checked = true;      // only checked rows take part in the search
};

// The 11 common solvents, sorted by name, all checked:
// Acetonitrile CH3CN, Benzene C6H6, Chloroform CHCl3, DCM CH2Cl2, DMF C3H7N1O, DMSO C2H6OS,
// Ethanol C2H5OH, Ether C4H10O, Methanol CH3OH, Toluene C7H8, Water H2O.
const std::vector<TSolventRow>& DefaultSolventRows();

// Inserts `row` where a list kept sorted by name puts it: names compare case-insensitively
// (ASCII), and a row goes after every row whose name compares equal, so an added name that is
// already in the list gives a second row after the first. Returns the row's index.
//   adding Acetone to the default rows puts it first, before Acetonitrile
std::size_t AddSolventRow(std::vector<TSolventRow>& rows, TSolventRow row);
