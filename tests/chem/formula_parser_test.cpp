#include "chem/formula_parser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fixture_table.h"
#include "log/float_fault.h"

namespace {

// The tree as text: symbols with counts, groups in brackets with their multiplier.
//   C2(H2O)3N -> "C2 N1 (H2 O1)*3"
std::string Dump(const TCHNExp& exp) {
  std::ostringstream out;
  const char* sep = "";
  for (const TSymbolCount& s : exp.Symbols) {
    out << sep << s.Symbol << s.Count;
    sep = " ";
  }
  for (const TCHNExp& g : exp.Groups) {
    out << sep << "(" << Dump(g) << ")*" << g.Multiplier;
    sep = " ";
  }
  return out.str();
}

TEST(ParseFormula, ReadsSymbolsCountsAndGroups) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    const char* Tree;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"H2O", "H2 O1"},
      {"CH3CH2OH", "C1 H3 C1 H2 O1 H1"},
      {"C2(H2O)3N", "C2 N1 (H2 O1)*3"},
      {"((CH3)2N)3", "(N1 (C1 H3)*2)*3"},
      {"Ca(OH)2", "Ca1 (O1 H1)*2"},
      {"co", "c1 o1"},
      {"CO", "C1 O1"},
      {"Cl", "Cl1"},
      {"CL", "C1 L1"},
      {"C6H6)", "C6 H6"},
      {"C6H6+H2O", "C6 H6"},
      {"C6H6-H2O", "C6 H6"},
      {"C 6 H  6", "C6 H6"},
      {"C1.5H.5", "C1.5 H0.5"},
      {"C.", "C0"},
      {"C1.2.3", "C1.2"},
      {"C007", "C7"},
      {"CuSO4.5H2O", "Cu1 S1 O4.5 H2 O1"},
      {"CuSO4*5H2O", "Cu1 S1 O4"},
      {"(H2O).5", "(H2 O1)*0.5"},
      {"()3", ""},
      {"()", ""},
      {"C(H)O", "C1 O1 (H1)*1"},  // a symbol before a group is added when the next one starts
      {"C6H6\tH2O", "C6 H6"},
      {"(C6H6)2)H", "(C6 H6)*2"},
      {"(C)(N)2", "(C1)*1 (N1)*2"},
      {"(H+O)2N", "N1 (H1)*2"},  // an ending character ends only its group
      {"C1e5", "C1 e5"},         // counts have no exponent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TCHNExp exp;
    std::string error = "untouched";
    ASSERT_TRUE(ParseFormula(exp, c.Formula, error, atoms));
    EXPECT_EQ(Dump(exp), c.Tree);
    EXPECT_EQ(exp.Multiplier, 1.0);
    EXPECT_EQ(error, "untouched");
  }
}

TEST(ParseFormula, ReportsSyntaxErrors) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    std::string Formula;
    const char* Message;
  } cases[] = {
      {"2H2O", kCountBeforeSymbol},
      {"(2H)", kCountBeforeSymbol},
      {".H", kCountBeforeSymbol},
      {"H(1)", kCountBeforeSymbol},
      {"H((1)", kCheckBrackets},
      {"(H2O", kCheckBrackets},
      {"C6H6(", kCheckBrackets},
      {"(", kCheckBrackets},
      {"C((H)", kCheckBrackets},
      {"(H2O)3(2H)(", kCountBeforeSymbol},  // the first error met is reported
      {std::string(1000, '(') + "H" + std::string(1000, ')'), nullptr},
      {std::string(1001, '(') + "H" + std::string(1001, ')'), kNestingTooDeep},
      {std::string(100000, '(') + "H" + std::string(100000, ')'), kNestingTooDeep},
      {std::string(100000, '('), kCheckBrackets},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula.substr(0, 20));
    TCHNExp exp;
    std::string error = "old text";
    const bool ok = ParseFormula(exp, c.Formula, error, atoms);
    if (c.Message == nullptr) {
      EXPECT_TRUE(ok);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.Message);
    }
  }
}

TEST(ParseFormula, ClearsTheObjectBeforeParsing) {
  const TAtomTable atoms = FixtureTable();
  TCHNExp exp;
  std::string error;
  ASSERT_TRUE(ParseFormula(exp, "(C6H6)2", error, atoms));
  ASSERT_TRUE(ParseFormula(exp, "H2O", error, atoms));
  EXPECT_EQ(Dump(exp), "H2 O1");
}

TEST(ParseFormula, LongFormulaIsReadInFull) {
  const TAtomTable atoms = FixtureTable();
  TCHNExp exp;
  std::string error;
  ASSERT_TRUE(ParseFormula(exp, std::string(1 << 20, 'C'), error, atoms));
  EXPECT_EQ(exp.Symbols.size(), 1u << 20);
}

TEST(ParseFormula, CountBeyondADoubleIsAFloatFault) {
  const TAtomTable atoms = FixtureTable();
  TCHNExp exp;
  std::string error;
  EXPECT_THROW(ParseFormula(exp, "H" + std::string(400, '9'), error, atoms), TFloatFault);
  EXPECT_THROW(ParseFormula(exp, "(H)" + std::string(400, '9'), error, atoms), TFloatFault);
}

}  // namespace
