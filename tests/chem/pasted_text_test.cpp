#include "chem/pasted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainFormulaText, MakesCountsOfSubscriptsAndBlanksOfOddSpaces) {
  const struct {
    std::string Pasted;
    std::string Plain;
  } cases[] = {
      {"H\u2082O", "H2O"},
      {"\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089", "0123456789"},
      {"\uFEFFC6H6", "C6H6"},
      {"\uFEFF\uFEFFC6H6", "\uFEFFC6H6"},  // only the one at the very start is a mark
      {"C6H6\uFEFF", "C6H6\uFEFF"},
      {"C6\u00A0H6", "C6 H6"},
      {"C\u2000\u2009\u200A\u202F\u205F\u3000H", "C      H"},
      // superscripts are charges and mass numbers: left for the parser
      {"SO\u2084\u00B2\u207B", "SO4\u00B2\u207B"},
      {"\u00B9\u00B3C", "\u00B9\u00B3C"},
      // what is not one of those stays byte for byte, broken sequences included
      {"CuSO4\u00B75H2O", "CuSO4\u00B75H2O"},
      {"H2O\t", "H2O\t"},
      {"\xE2\x82", "\xE2\x82"},
      {"\xE2\x82H", "\xE2\x82H"},
      {"\x80\xFF", "\x80\xFF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pasted);
    EXPECT_EQ(PlainFormulaText(c.Pasted), c.Plain);
  }
}

TEST(WithoutByteOrderMark, DropsOnlyTheMarkAtTheStart) {
  EXPECT_EQ(WithoutByteOrderMark("\uFEFFC6H6\n"), "C6H6\n");
  EXPECT_EQ(WithoutByteOrderMark("C6H6"), "C6H6");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
