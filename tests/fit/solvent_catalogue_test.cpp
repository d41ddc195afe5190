/*
 * Checks the built-in list of solvent molecules against a small atom table built in the test. One
 * pass over the list parses each formula and compares each name, in lower case, with the default
 * rows and with the entry before it. A second pass looks up a dozen names and compares their
 * formulas, reduced to Hill form, with expected ones.
 */
#include "fit/solvent_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "fit/solvents.h"
#include "fit_fixtures.h"

namespace {

// Returns an empty string when the formula does not parse, so callers test for failure by
// emptiness; the parser's message is dropped.
std::string Hill(const std::string& formula, const TAtomTable& atoms) {
  TCHNExp exp;
  std::string error;
  return ParseFormula(exp, formula, error, atoms) ? HillFormula(SumAtoms(exp)) : "";
}

// Every entry parses to a molecule of the elements of work-up (with F and Br), is not one of
// the default rows, and the names are sorted for the dialog's list. A few compositions by hand.
TEST(SolventCatalogue, ParsesSortedAndApartFromTheDefaultRows) {
  const TAtomTable atoms = TableFrom(
      "Symbol Mass Name\nH 1.008 H\nC 12.011 C\nN 14.007 N\nO 15.999 O\nF 18.998 F\n"
      "S 32.06 S\nCl 35.45 Cl\nBr 79.904 Br\n");
  const std::vector<TCatalogueMolecule>& catalogue = SolventCatalogue();
  EXPECT_GE(catalogue.size(), 30u);
  auto lower = [](std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::set<std::string> defaults;
  for (const TSolventRow& row : DefaultSolventRows()) defaults.insert(lower(row.Name));
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    SCOPED_TRACE(catalogue[i].Name);
    const std::string hill = Hill(catalogue[i].Formula, atoms);
    EXPECT_FALSE(hill.empty());
    EXPECT_EQ(defaults.count(lower(catalogue[i].Name)), 0u);
    if (i > 0) {
      // Strictly less, so two names that differ only in case fail here as duplicates.
      EXPECT_LT(lower(catalogue[i - 1].Name), lower(catalogue[i].Name));
    }
  }
  // Hill order puts C and then H first, but is alphabetical without carbon, hence ClH for HCl.
  const std::map<std::string, std::string> known = {{"Ethyl acetate", "C4H8O2"},
                                                    {"Hexane", "C6H14"},
                                                    {"THF", "C4H8O"},
                                                    {"Acetone", "C3H6O"},
                                                    {"TFA", "C2HF3O2"},
                                                    {"HCl", "ClH"},
                                                    {"Triethylamine", "C6H15N"},
                                                    {"MTBE", "C5H12O"},
                                                    {"2-Propanol", "C3H8O"},
                                                    {"1,2-Dichloroethane", "C2H4Cl2"},
                                                    {"Pyridine", "C5H5N"},
                                                    {"Acetic acid", "C2H4O2"}};
  for (const auto& [name, hill] : known) {
    SCOPED_TRACE(name);
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&](const TCatalogueMolecule& m) { return m.Name == name; });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(entry, catalogue.end());
    EXPECT_EQ(Hill(entry->Formula, atoms), hill);
  }
}

}  // namespace
