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
      // Square and curly brackets, each closed by its own kind, nested in any order.
      {"K4[Cu(CN)6]", "K4 (Cu1 (C1 N1)*6)*1"},
      {"[Cu(NH3)4]SO4", "S1 O4 (Cu1 (N1 H3)*4)*1"},
      {"{[Cu]2}3", "((Cu1)*2)*3"},
      {"[H2O]0.5", "(H2 O1)*0.5"},
      {"[]2{}", ""},
      {"C6H6]", "C6 H6"},       // a closing bracket of a kind not open ends the formula
      {"(H2O])", "(H2 O1)*1"},  // ... or the group it stands in
      // The hydrate dot and its look-alikes: the number after it multiplies the part up to the
      // next dot.
      {"CuSO4\xC2\xB7"
       "5H2O",
       "Cu1 S1 O4 (H2 O1)*5"},
      {"CuSO4\xE2\x80\xA2"
       "5H2O",
       "Cu1 S1 O4 (H2 O1)*5"},
      {"CuSO4\xE2\x8B\x85"
       "5H2O",
       "Cu1 S1 O4 (H2 O1)*5"},
      {"CuSO4\xE2\x88\x99"
       "5H2O",
       "Cu1 S1 O4 (H2 O1)*5"},
      {"CuSO4\xC2\xB7"
       "H2O",
       "Cu1 S1 O4 (H2 O1)*1"},
      {"C8H9NO\xC2\xB7"
       "0.5H2O",
       "C8 H9 N1 O1 (H2 O1)*0.5"},
      {"CaCl2\xC2\xB7"
       "2H2O\xC2\xB7"
       ".5H2O",
       "Ca1 Cl2 (H2 O1)*2 (H2 O1)*0.5"},
      {"CuSO4\xC2\xB7"
       "5(H2O)",
       "Cu1 S1 O4 ((H2 O1)*1)*5"},
      {"(CuSO4\xC2\xB7"
       "5H2O)2",
       "(Cu1 S1 O4 (H2 O1)*5)*2"},
      {"\xC2\xB7"
       "H2O\xC2\xB7\xC2\xB7",
       "(H2 O1)*1"},  // empty parts add nothing
      {"CuSO4 \xC2\xB7"
       " 5 H2O",
       "Cu1 S1 O4 (H2 O1)*5"},
      {"C\xC2", "C1"},  // half a dot is an ending character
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
  // Digits before H: the fixture's hydrogen has an isotope of mass number 2.
  const std::string hydrogen2 = std::string(kCountBeforeSymbol) + " For hydrogen-2 write [2H].";
  const struct {
    std::string Formula;
    const char* Message;
  } cases[] = {
      {"2H2O", hydrogen2.c_str()},
      {"(2H)", hydrogen2.c_str()},
      {".H", kCountBeforeSymbol},
      {"H(1)", kCountBeforeSymbol},
      {"H((1)", kCheckBrackets},
      {"(H2O", kCheckBrackets},
      {"C6H6(", kCheckBrackets},
      {"(", kCheckBrackets},
      {"C((H)", kCheckBrackets},
      {"(H2O)3(2H)(", hydrogen2.c_str()},  // the first error met is reported
      // Brackets of two kinds that cross, or a bracket left open by one of another kind.
      {"[(])", kCheckBrackets},
      {"C[H(O]2)", kCheckBrackets},
      {"{[(])}", kCheckBrackets},
      {"[H+(])", kCheckBrackets},
      {"[H2O", kCheckBrackets},
      {"{H2O)", kCheckBrackets},
      {"(H2O]", kCheckBrackets},
      {"CuSO4\xC2\xB7"
       "(H2O",
       kCheckBrackets},
      {"CuSO4\xC2\xB7"
       "5(2H)",
       hydrogen2.c_str()},
      {std::string(1001, '[') + "H" + std::string(1001, ']'), kNestingTooDeep},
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

TEST(ParseFormula, KeepsAShortPieceOfEachLeftOutText) {
  const TAtomTable atoms = FixtureTable();
  // Three nested groups around 1000 atoms, each group ending early.
  std::string dots;
  for (int i = 0; i < 100; ++i) dots += "\xC2\xB7";
  const std::string formula = "(((" + std::string(1000, 'C') + ")+" + dots + ")+)*";
  TCHNExp exp;
  std::string error;
  TFormulaNotes notes;
  ASSERT_TRUE(ParseFormula(exp, formula, error, atoms, &notes));
  const std::vector<TSkippedText>& skipped = notes.Skipped;
  // The innermost group that ends early is reported first: "((C...C)+··...)".
  ASSERT_EQ(skipped.size(), 3u);
  EXPECT_EQ(skipped[0].Level, "((" + std::string(kSkippedTextKept - 2, 'C'));
  EXPECT_EQ(skipped[0].Read, std::string(kSkippedTextKept - 1, 'C') + ")");
  // 79 dots of two bytes, not half of the 80th.
  EXPECT_EQ(skipped[0].Skipped, "+" + dots.substr(0, kSkippedTextKept - 2));
  EXPECT_EQ(skipped[1].Skipped, "+");
  EXPECT_EQ(skipped[2].Skipped, "*");
  for (const TSkippedText& s : skipped)
    for (const std::string* text : {&s.Level, &s.Read, &s.Skipped})
      EXPECT_LE(text->size(), kSkippedTextKept);
}

TEST(ParseFormula, TheSecondCharacterOfASymbolIsALetter) {
  // A table that holds a symbol with a digit in it: C12 is still carbon with 12.
  TAtomTable atoms;
  LoadAtomsFromText("Symbol Mass Name\nC1 99 Odd\nC 12.011 Carbon\nCa 40.078 Calcium\n", "odd",
                    atoms);
  for (const auto& [formula, tree] : {std::pair{"C12", "C12"}, {"C1", "C1"}, {"Ca2", "Ca2"}}) {
    SCOPED_TRACE(formula);
    TCHNExp exp;
    std::string error;
    ASSERT_TRUE(ParseFormula(exp, formula, error, atoms));
    EXPECT_EQ(Dump(exp), tree);
  }
}

TEST(ParseFormula, ReportsWhatItLeftOut) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    std::vector<std::string> Skipped;  // "group|read|skipped", group empty at the top level
  } cases[] = {
      {"C6H6", {}},
      {"C6H6 ", {}},
      {"CuSO4*5H2O", {"|CuSO4|*5H2O"}},
      {"CuSO4 * 5H2O", {"|CuSO4|*5H2O"}},  // blanks are gone before reading
      {"C6H6)", {"|C6H6|)"}},
      {"(H+O)2N", {"(H+O)|H|+O"}},
      {"(H+O)2[N-C]*Cl", {"(H+O)|H|+O", "[N-C]|N|-C", "|(H+O)2[N-C]|*Cl"}},
      {"CuSO4\xC2\xB7"
       "5H2O*",
       {"|CuSO4\xC2\xB7"
        "5H2O|*"}},
      {"2H2O*", {}},  // an error: nothing is reported
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TCHNExp exp;
    std::string error;
    TFormulaNotes notes{{{true, "stale", "stale", "stale"}}, {{"stale", "", "", ""}}, {}};
    ParseFormula(exp, c.Formula, error, atoms, &notes);
    EXPECT_TRUE(notes.PointCounts.empty());
    std::vector<std::string> texts;
    for (const TSkippedText& s : notes.Skipped) {
      EXPECT_EQ(s.InGroup, !s.Level.empty());
      texts.push_back(s.Level + "|" + s.Read + "|" + s.Skipped);
    }
    EXPECT_EQ(texts, c.Skipped);
  }
}

TEST(ParseFormula, TellsWhereAPointMayHaveBeenMeantAsAHydrateDot) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    std::string Formula;
    std::vector<std::string> Points;  // "symbol|count|before|after"
  } cases[] = {
      {"CuSO4.5H2O", {"O|4.5|CuSO4|5H2O"}},
      {"CuSO4 . 5 H2O", {"O|4.5|CuSO4|5H2O"}},
      {"(CuSO4.5H2O)2", {"O|4.5|(CuSO4|5H2O)2"}},
      {"CaCl2.2H2O.H2", {"Cl|2.2|CaCl2|2H2O.H2"}},
      {"CuSO4.5[H2O]", {"O|4.5|CuSO4|5[H2O]"}},
      {"C" + std::string(200, '1') + ".5H",
       {"C|" + std::string(200, '1') + ".5|" + std::string(kSkippedTextKept, '1') + "|5H"}},
      {"C1.5", {}},
      {"C1.5+H", {}},
      {"C1.05H", {}},
      {"C.5H", {}},
      {"C1.H", {}},
      {"C1.2.3H", {}},
      {"CuSO4\u00B75H2O", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TCHNExp exp;
    std::string error;
    TFormulaNotes notes;
    ASSERT_TRUE(ParseFormula(exp, c.Formula, error, atoms, &notes)) << error;
    std::vector<std::string> points;
    for (const TPointCount& p : notes.PointCounts)
      points.push_back(p.Symbol + "|" + p.Count + "|" + p.Before + "|" + p.After);
    EXPECT_EQ(points, c.Points);
  }
}

}  // namespace
