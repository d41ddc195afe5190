#include "fit/molecule_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "log/float_fault.h"
#include "log/message_box.h"

namespace {

struct TBox {
  std::string Text, Caption;
};

class MoleculeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    Previous_ =
        SetMessageBoxHook([this](const std::string& text, const std::string& caption, TBoxKind) {
          Boxes.push_back({text, caption});
        });
    std::filesystem::remove(LogFile_);
    Log = std::make_unique<TLog>(LogFile_.string());
  }
  void TearDown() override {
    Log.reset();
    SetMessageBoxHook(Previous_);
    std::filesystem::remove(LogFile_);
  }
  std::string LogText() const {
    std::ifstream file(LogFile_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TAtomTable Atoms = TableFrom(kChemTable);
  std::vector<TBox> Boxes;
  std::unique_ptr<TLog> Log;

 private:
  // One file per test process: ctest runs the cases of this fixture side by side.
  std::filesystem::path LogFile_ =
      std::filesystem::temp_directory_path() /
      ("zelmora_molecule_check_" + std::to_string(::getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
  TMessageBoxHook Previous_;
};

TEST_F(MoleculeCheck, KeepsWhatWasTypedAndItReadsBackTheSame) {
  const struct {
    const char* Name;
    const char* Formula;
    const char* Stored;
  } cases[] = {
      {"Acetone", " CH3COCH3 ", "CH3COCH3"},
      {"X", "C2(H2O)3N", "C2(H2O)3N"},
      {"   ", "H2O", "H2O"},
      {"Sulfate", "SO4^2-", "SO4^2-"},
      {"Sulfate", "SO4 2-", "SO4 2-"},
      {"Acetate", "MeC(O)OAc", "MeC(O)OAc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const std::optional<std::string> stored = CheckMolecule(c.Name, c.Formula, Atoms, *Log);
    ASSERT_EQ(stored, std::optional<std::string>(c.Stored));
    TCHNExp typed, again;
    std::string error;
    ASSERT_TRUE(ParseFormula(typed, c.Formula, error, Atoms));
    ASSERT_TRUE(ParseFormula(again, *stored, error, Atoms));
    EXPECT_EQ(FormulaText(again, ""), FormulaText(typed, ""));  // composition and charge
  }
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(LogText(), "");
}

// The first failing check reports through the log: two entries and one "Error" box.
TEST_F(MoleculeCheck, ReportsTheFirstFailingCheck) {
  const struct {
    const char* Name;
    const char* Formula;
    const char* Message;
  } cases[] = {
      {"", "H2O", "Please, fill the fields!"},
      {"Water", "", "Please, fill the fields!"},
      {"", "", "Please, fill the fields!"},
      {"X", "(H2O", "Please, check brackets!"},
      {"X", "2H2O", "Number of fragments should follow the fragment!"},
      {"X", "(Q", "Please, check brackets!"},  // the syntax error hides the undefined Q
      {"X", "CH3Q", "Undefined atom: Q"},
      {"X", "CQJ", "Undefined atom: Q\nUndefined atom: J"},
      // Read only in part, it would be fitted as another molecule.
      {"X", "H2O)", "The formula was read up to \"H2O\"; \")\" was not read."},
      {"Benzene", "C6H6+H2O", "The formula was read up to \"C6H6\"; \"+H2O\" was not read."},
      // Blanks fill the field but parse to nothing; a molecule without atoms weighs nothing.
      {"Blank", "   ", kNoAtoms},
      {"X", "()", kNoAtoms},
      {"X", "C0H0", kNoAtoms},
  };
  std::string expectedLog;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " / " + c.Formula);
    Boxes.clear();
    EXPECT_EQ(CheckMolecule(c.Name, c.Formula, Atoms, *Log), std::nullopt);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, c.Message);
    EXPECT_EQ(Boxes[0].Caption, "Error");
    expectedLog += std::string("\nError Message:\n") + c.Message;
  }
  EXPECT_EQ(LogText(), expectedLog);
}

// A count or weight beyond a double is a floating-point fault, not a quiet infinity.
TEST_F(MoleculeCheck, OverflowIsAFault) {
  for (const std::string& formula :
       {"H1" + std::string(400, '0'), "H179" + std::string(306, '0')}) {
    SCOPED_TRACE(formula.size());
    EXPECT_THROW(CheckMolecule("Big", formula, Atoms, *Log), TFloatFault);
  }
  EXPECT_TRUE(Boxes.empty());
}

}  // namespace
