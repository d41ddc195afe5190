/*
 * Checks the table of abbreviations and the lookup in it. One test asks LongestAbbreviation which
 * entry starts a text; the other walks the whole table, parses and weighs each formula against a
 * small atom table built here, then compares the printed listing. That atom table decides which
 * names collide with an element and which symbols count as undefined.
 */
#include "chem/abbreviations.h"

#include <gtest/gtest.h>

#include <set>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "fixture_table.h"

namespace {

TEST(Abbreviations, TheLongestThatStartsTheTextWins) {
  const struct {
    const char* Text;
    const char* Name;  // nullptr: none
  } cases[] = {
      {"OAc)2", "OAc"},  {"EtOAc", "EtOAc"}, {"EtOH", "EtOH"}, {"Et3N", "Et"},
      {"Cp*2Fe", "Cp*"}, {"Cp2Fe", "Cp"},    {"Mes2", "Mes"},  {"MeCN", "MeCN"},
      {"DMSO", "DMSO"},  {"DMF", "DMF"},     {"tBuOK", "tBu"}, {"Bu4N", "Bu"},
      {"O2", nullptr},   {"D2O", nullptr},   {"me", nullptr},  {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TAbbreviation* found = LongestAbbreviation(c.Text);
    // No match is compared as an empty string on both sides, so a null result is not dereferenced.
    EXPECT_EQ(found == nullptr ? "" : std::string(found->Name), c.Name == nullptr ? "" : c.Name);
  }
}

TEST(Abbreviations, EachNameOnceAndEachFormulaOfElementsOnly) {
  // Ac, Pr and Ts are spelled as elements of the shipped table, and no other name is.
  TAtomTable atoms;
  LoadAtomsFromText(
      "Symbol Mass Name\nH 1.008 Hydrogen\nC 12.011 Carbon\nN 14.007 Nitrogen\n"
      "O 15.999 Oxygen\nF 18.998 Fluorine\nSi 28.085 Silicon\nP 30.974 Phosphorus\n"
      "S 32.06 Sulfur\nCl 35.45 Chlorine\nFe 55.845 Iron\nPr 140.91 Praseodymium\n"
      "Ac 227 Actinium\nTs 294 Tennessine\n",
      "table", atoms);
  std::set<std::string_view> names;
  std::set<std::string_view> collisions;
  for (const TAbbreviation& abbreviation : Abbreviations()) {
    SCOPED_TRACE(std::string(abbreviation.Name));
    EXPECT_TRUE(names.insert(abbreviation.Name).second);
    if (IsElementToo(abbreviation, atoms)) collisions.insert(abbreviation.Name);
    TCHNExp exp;
    std::string error;
    ASSERT_TRUE(ParseFormula(exp, std::string(abbreviation.Formula), error, atoms)) << error;
    std::string notes;
    // ParseFormula also accepts symbols the table lacks. The note made while weighing gives them
    // away, so the weight itself is dropped.
    MolecularWeight(exp, notes, atoms);
    EXPECT_EQ(notes, "");
    // FormulaText merges repeated elements, so a formula naming one twice would shrink: CH3CH2OH,
    // 8 characters, comes back as C2H6O, 5.
    EXPECT_EQ(FormulaText(exp, "").size(), abbreviation.Formula.size());  // flat: each once
  }
  EXPECT_EQ(collisions, (std::set<std::string_view>{"Ac", "Pr", "Ts"}));
  const std::vector<std::string> lines = AbbreviationLines(atoms);
  // The one line more than there are entries is the heading, lines[0].
  EXPECT_EQ(lines.size(), Abbreviations().size() + 1);
  EXPECT_EQ(lines[0], "Name   Formula     Meaning");
  EXPECT_EQ(lines[1], "Me     CH3         methyl");
  bool acetyl = false;
  for (const std::string& line : lines)
    acetyl = acetyl ||
             line ==
                 "Ac     C2H3O       acetyl (also actinium: the element unless the rest of the "
                 "formula holds carbon or is OH)";
  EXPECT_TRUE(acetyl);
}

}  // namespace
