#pragma once
// What the tests of masses and ions share: the element table the program ships, read from
// beside the test executable as the build copies it there, and the composition of a formula.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "chem/formula_parser.h"

inline TAtomTable ShippedTable() {
  TAtomTable atoms;
  LoadAtoms((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ptable.dat").string(),
            atoms);
  return atoms;
}

inline TComposition Composition(const std::string& formula, const TAtomTable& atoms) {
  TCHNExp exp;
  std::string error;
  EXPECT_TRUE(ParseFormula(exp, formula, error, atoms)) << error;
  return SumAtoms(exp);
}
