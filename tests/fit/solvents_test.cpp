#include "fit/solvents.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "fit_fixtures.h"

namespace {

// Every default composition must parse and use only elements of the table, or the search
// would print its message at every visit; the list must be in the order a list sorted by name
// keeps, since rows added later are placed by name.
TEST(DefaultSolventRows, ElevenCheckedParsableRowsInNameOrder) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const std::vector<TSolventRow>& rows = DefaultSolventRows();
  ASSERT_EQ(rows.size(), 11u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_TRUE(rows[i].Checked);
    TCHNExp exp;
    std::string error, notes;
    ASSERT_TRUE(ParseFormula(exp, rows[i].Composition, error, atoms)) << error;
    MolecularWeight(exp, notes, atoms);
    EXPECT_EQ(notes, "");
    std::vector<TSolventRow> others(rows.begin(), rows.begin() + static_cast<long>(i));
    others.insert(others.end(), rows.begin() + static_cast<long>(i) + 1, rows.end());
    EXPECT_EQ(AddSolventRow(others, rows[i]), i);
  }
}

// Dimethyl sulfoxide is (CH3)2SO.
TEST(DefaultSolventRows, DmsoIsDimethylSulfoxide) {
  const TAtomTable atoms = TableFrom(kChemTable);
  for (const TSolventRow& row : DefaultSolventRows()) {
    if (row.Name != "DMSO") continue;
    TCHNExp exp;
    std::string error;
    ASSERT_TRUE(ParseFormula(exp, row.Composition, error, atoms));
    EXPECT_EQ(FormulaText(exp, ""), "C2H6OS");
    return;
  }
  FAIL() << "no DMSO row";
}

TEST(AddSolventRow, PlacesByNameIgnoringCaseAfterEqualNames) {
  const struct {
    const char* Name;
    std::size_t Index;
  } cases[] = {
      {"Acetone", 0}, {"acetonitrile", 1}, {"Acetonitrile", 1}, {"dichloromethane", 4},
      {"DMSO", 6},    {"Water", 11},       {"Xylene", 11},      {"", 0},
      {"ethanol", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TSolventRow> rows = DefaultSolventRows();
    EXPECT_EQ(AddSolventRow(rows, {c.Name, "C3H6O", true}), c.Index);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[c.Index].Name, c.Name);
    EXPECT_EQ(rows[c.Index].Composition, "C3H6O");
  }
}

}  // namespace
