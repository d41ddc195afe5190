#include "chem/charge.h"

#include <gtest/gtest.h>

#include "fixture_table.h"

namespace {

TEST(ReadCharge, SplitsTheChargeFromTheFormula) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    std::string Text;
    std::string Body;  // the formula before the charge
    int Charge;
  } cases[] = {
      {"H2O", "H2O", 0},
      {"", "", 0},
      {"C6H6+H2O", "C6H6+H2O", 0},        // a sign inside the formula is no charge
      {"C6H6+-", "C6H6+-", 0},            // nor a run of mixed signs
      {"H2O\xC2\xB2", "H2O\xC2\xB2", 0},  // a superscript digit without a sign
      {"Na+", "Na", 1},
      {"Cl-", "Cl", -1},
      {"Cu++", "Cu", 2},
      {"SO4--", "SO4", -2},
      {"SO4^2-", "SO4", -2},
      {"SO4 ^ 2 -", "SO4 ", -2},
      {"Cu^+2", "Cu", 2},
      {"NH4^+", "NH4", 1},
      {"Cu(2+)", "Cu", 2},
      {"Cu(+2)", "Cu", 2},
      {"Cu(OH)", "Cu(OH)", 0},  // a bracket holding atoms is a group
      {"Ca\xC2\xB2\xE2\x81\xBA", "Ca", 2},
      {"Cu\xE2\x81\xBA\xC2\xB2", "Cu", 2},
      {"SO4\xC2\xB2\xE2\x81\xBB", "SO4", -2},
      {"Ca2\xE2\x81\xBA", "Ca2", 1},  // plain digits before a superscript sign: the count
      {"Cl\xE2\x88\x92", "Cl", -1},
      {"SO4 2-", "SO4", -2},
      {"SO4  12-  ", "SO4", -12},
      {"[Fe(CN)6]4-", "[Fe(CN)6]", -4},
      {"[Fe(CN)6]14-", "[Fe(CN)6]", -14},  // after a complex's bracket every digit
      {"[Mo132O372(H2O)72]12-", "[Mo132O372(H2O)72]", -12},
      {"[Fe(CN)6] 12-", "[Fe(CN)6]", -12},
      {"Cu(NH3)42+", "Cu(NH3)4", 2},  // a round bracket keeps the rule of the digits
      {"Fe(CN)64-", "Fe(CN)6", -4},
      {"SO42-", "SO4", -2},
      {"Cr2O72-", "Cr2O7", -2},
      {"Ca2+", "Ca", 2},  // one symbol: the digit is the charge
      {"C2+", "C", 2},
      {"CO2+", "CO2", 1},  // two symbols: the digit is the count
      {"NH4+", "NH4", 1},
      {"C10-", "C10", -1},   // a last digit 0 is a count
      {"H1.5+", "H1.5", 1},  // so is a decimal count
      {"Cu3++", "Cu3", 2},   // digits before two signs are a count
      {"+", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TChargeReading reading = ReadCharge(c.Text, atoms);
    ASSERT_FALSE(reading.Refusal) << *reading.Refusal;
    EXPECT_EQ(c.Text.substr(0, reading.BodyLength), c.Body);
    EXPECT_EQ(reading.Charge, c.Charge);
    EXPECT_EQ(reading.Note.empty(), c.Charge == 0);
  }
}

TEST(ReadCharge, RefusesAChargeItCannotRead) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    std::string Text;
    std::string Refusal;
  } cases[] = {
      {"SO4^", kChargeForm},
      {"SO4^2", kChargeForm},
      {"SO4^2-3", kChargeForm},
      {"SO4^+-", kChargeForm},
      {"C^13H4", kChargeForm},
      {"SO4^0-", "A charge of 0 is written by leaving the charge out"},
      {"Cu(0+)", "A charge of 0 is written by leaving the charge out"},
      {"SO4^1000-", "A charge may be at most 999"},
      {"[Fe(CN)6]1000-", "A charge may be at most 999"},
      {"H" + std::string(1000, '+'), "A charge may be at most 999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ReadCharge(c.Text, atoms).Refusal.value_or(""), c.Refusal);
  }
}

TEST(ChargeText, WritesTheChargeAsAFormulaEnds) {
  EXPECT_EQ(ChargeText(-2), "2-");
  EXPECT_EQ(ChargeText(1), "1+");
  EXPECT_EQ(StoredChargeText(-2), "^2-");
  EXPECT_EQ(StoredChargeText(1), "^+");
  EXPECT_EQ(StoredChargeText(0), "");
}

}  // namespace
