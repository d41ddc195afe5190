#pragma once
// A small element table with round masses for hand calculations, and the shipped one.

#include <filesystem>

#include "chem/element_table.h"

inline constexpr const char* kFixtureTable =
    "Symbol Mass Name Isotopes\n"
    "H 1.008 Hydrogen 1.00782503223 99.9885 2.01410177812 0.0115\n"
    "C 12.011 Carbon 12 98.93 13.00335483507 1.07\n"
    "N 14.007 Nitrogen 14.00307400443 99.636 15.00010889888 0.364\n"
    "O 15.999 Oxygen\n"
    "S 32.06 Sulfur\n"
    "Cl 35.45 Chlorine 34.968852682 75.76 36.965902602 24.24\n"
    "Ca 40.078 Calcium\n"
    "Cu 63.546 Copper\n";

inline TAtomTable FixtureTable() {
  TAtomTable atoms;
  LoadAtomsFromText(kFixtureTable, "fixture", atoms);
  return atoms;
}

// The shipped element table (beside the test program).
inline const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtoms(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ptable.dat").string(),
        table);
    return table;
  }();
  return atoms;
}
