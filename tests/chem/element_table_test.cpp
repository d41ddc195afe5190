#include "chem/element_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SplitText, KeepsNonEmptyRunsBetweenSeparators) {
  const struct {
    const char* Text;
    std::vector<std::string> Expected;
  } cases[] = {
      {"C 12.011 Carbon", {"C", "12.011", "Carbon"}},
      {"  C   12.011  Carbon  ", {"C", "12.011", "Carbon"}},
      {"", {}},
      {"   ", {}},
      {"C\t12.011 Carbon", {"C\t12.011", "Carbon"}},  // a tab is no separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // Runs of separators and blanks at either end give no empty strings, so an empty or all-blank
    // text yields an empty vector.
    EXPECT_EQ(SplitText(c.Text, ' '), c.Expected);
  }
}

TEST(LoadAtoms, ReadsFieldsIsotopesAndSkipsShortLines) {
  TAtomTable atoms;
  // The text mixes three line endings. The lone \r after Technetium must end its line too,
  // otherwise Na would be swallowed by the Tc record and the count below would drop.
  ASSERT_TRUE(LoadAtomsFromText(
      "H 1.008 Hydrogen 1 99 2 1\r\n"  // a header that looks like an element: skipped
      "C 12.011 Carbon 12 98.9 13.003 1.1\r\n"
      "\n"
      "X 1\n"                              // fewer than 3 fields
      "Tc 98 Technetium\r"                 // no isotope list
      "Na 22.99 Sodium ignored\n"          // a 4th field alone is ignored
      "F 18.998 Fluorine 18.998403 100\n"  // exactly one isotope
      "Q\tonly tabs\n"                     // one field with tabs: skipped
      "CL 35.45 Upper\n"
      "C 99 Duplicate\n"
      "Zz 5x Junk 1x 2y\n",
      "table", atoms));
  // The seven are C, Tc, Na, F, CL, the second C and Zz: a repeated symbol is stored as a record
  // of its own, not merged or refused.
  ASSERT_EQ(atoms.Count(), 7u);
  const TAtomIni* carbon = atoms.FindAtom("C");
  ASSERT_NE(carbon, nullptr);
  EXPECT_EQ(carbon->Mass, 12.011);
  EXPECT_EQ(carbon->Remark, "Carbon");
  ASSERT_TRUE(carbon->Isotopes.has_value());
  ASSERT_EQ(carbon->Isotopes->size(), 2u);
  EXPECT_EQ((*carbon->Isotopes)[0].Mass, 12.0);
  // The table gives percentages and the record holds fractions, 98.9 becoming 0.989. That step can
  // round, hence the comparison with a small tolerance, while masses are compared exactly.
  EXPECT_DOUBLE_EQ((*carbon->Isotopes)[0].Abundance, 0.989);
  EXPECT_DOUBLE_EQ((*carbon->Isotopes)[1].Abundance, 0.011);

  EXPECT_FALSE(atoms.FindAtom("Tc")->Isotopes.has_value());
  EXPECT_FALSE(atoms.FindAtom("Na")->Isotopes.has_value());
  ASSERT_EQ(atoms.FindAtom("F")->Isotopes->size(), 1u);
  EXPECT_EQ((*atoms.FindAtom("F")->Isotopes)[0].Abundance, 1.0);
  EXPECT_EQ(atoms.FindAtom("H"), nullptr);
  EXPECT_EQ(atoms.FindAtom("X"), nullptr);
  // The tab stays inside the first field, so splitting at blanks gives "Q\tonly" and "tabs", one
  // field short of a record. This is the symbol such a record would have had.
  EXPECT_EQ(atoms.FindAtom("Q\tonly"), nullptr);
  // Numbers followed by junk read by the leading-number rule, without a message.
  EXPECT_EQ(atoms.FindAtom("Zz")->Mass, 5.0);
  // "1x" reads as 1 and "2y" as 2 percent, thus 0.02. The isotope mass 1 passes because it is only
  // 4 Da from the atomic mass 5.
  EXPECT_EQ((*atoms.FindAtom("Zz")->Isotopes)[0].Mass, 1.0);
  EXPECT_DOUBLE_EQ((*atoms.FindAtom("Zz")->Isotopes)[0].Abundance, 0.02);
}

TEST(LoadAtoms, LookupsAreExactAndFindTheFirstRecord) {
  TAtomTable atoms;
  LoadAtomsFromText("header\nC 12.011 Carbon\nCL 35.45 Upper\nC 99 Second\nCa 40.078 Calcium\n",
                    "t", atoms);
  // The later C record with mass 99 is in the table but hidden by the first one.
  EXPECT_EQ(atoms.FindAtom("C")->Mass, 12.011);
  EXPECT_EQ(atoms.FindAtom("c"), nullptr);
  EXPECT_EQ(atoms.FindAtom("Cl"), nullptr);
  // The first two characters are looked up as a symbol, case included, and what follows them is
  // ignored: "Ca(OH)2" finds Ca. "C" is an element here but too short to qualify, and "Cl" fails
  // because this table spells it CL.
  const struct {
    const char* Text;
    bool Expected;
  } cases[] = {{"Ca", true}, {"Ca(OH)2", true}, {"CL", true},  {"Cl", false},
               {"C", false}, {"", false},       {"ca", false}, {"CA", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(atoms.IsTwoLetterAtom(c.Text), c.Expected);
  }
}

TEST(LoadAtoms, HeaderOnlyGivesAnEmptyTable) {
  TAtomTable atoms;
  // The only line would be a valid carbon record, yet as the first line it is the header.
  LoadAtomsFromText("C 12.011 Carbon 12 100\n", "t", atoms);
  EXPECT_EQ(atoms.Count(), 0u);
}

TEST(LoadAtoms, IsotopeWithoutAbundanceNamesFileLineAndIsotope) {
  TAtomTable atoms;
  try {
    LoadAtomsFromText("header\nH 1.008 Hydrogen\nBr 79.904 Bromine 78.918 50.69 80.916\n",
                      "/opt/z/ptable.dat", atoms);
    FAIL() << "no error";
  } catch (const TTableError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("/opt/z/ptable.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    EXPECT_NE(message.find("80.916"), std::string::npos) << message;
    EXPECT_NE(message.find("abundance"), std::string::npos) << message;
  }
  // What was read before the failure stays, the partly filled record included.
  ASSERT_EQ(atoms.Count(), 2u);
  EXPECT_EQ(atoms[1].Symbol, "Br");
  // The complete pair 78.918 and 50.69 stays; the unpaired mass adds no isotope.
  EXPECT_EQ(atoms[1].Isotopes->size(), 1u);
}

TEST(LoadAtoms, NumberBeyondADoubleNamesFileAndLine) {
  // The overflow sits in turn in the atomic mass, the abundance and the isotope mass. The largest
  // double is about 1.8e308, so 1e309 is already beyond it.
  for (const char* line : {"C 1e999 Carbon", "C 12 Carbon 12 1e400", "C 12 Carbon 1e309 99"}) {
    SCOPED_TRACE(line);
    TAtomTable atoms;
    try {
      LoadAtomsFromText(std::string("header\nH 1.008 Hydrogen\n") + line, "ptable.dat", atoms);
      ADD_FAILURE() << "no error";
    } catch (const TTableError& error) {
      EXPECT_NE(std::string(error.what()).find("ptable.dat, line 3"), std::string::npos)
          << error.what();
    }
  }
}

// Values no element has are refused with the line, as malformed lines are; the limits
// themselves are accepted.
TEST(LoadAtoms, ValuesNoElementHasAreRefusedNamingTheLine) {
  // Limits are met from both sides: isotopes 2 and 22 lie exactly 10 Da from 12 and pass, 22.5
  // does not; 100 percent passes, 100.0001 does not. Text such as "abc" or "Mass" reads as 0 and
  // is refused for that. The mass -12 is also 24 Da away, but the message about its sign comes
  // first.
  const struct {
    const char* Line;
    const char* Message;  // "" when the line is accepted
  } cases[] = {
      {"C 12 Carbon 1e-300 50 13 50",
       "line 3: the isotope mass 1e-300 of C is more than 10 Da from its atomic mass 12"},
      {"C 12 Carbon 12 98.93 22.5 1.07",
       "line 3: the isotope mass 22.5 of C is more than 10 Da from its atomic mass 12"},
      {"C 12 Carbon 12 -98.93 13 1.07",
       "line 3: the abundance -98.93 of the isotope 12 of C is not a percentage above 0 and at "
       "most 100"},
      {"C 12 Carbon 12 0 13 100", "line 3: the abundance 0 of the isotope 12 of C"},
      {"C 12 Carbon 12 abc", "line 3: the abundance abc of the isotope 12 of C"},
      {"C 12 Carbon 12 100.0001", "line 3: the abundance 100.0001 of the isotope 12 of C"},
      {"C 12 Carbon -12 98.93", "line 3: the isotope mass -12 of C is not a number above 0"},
      {"C -12.011 Carbon", "line 3: the atomic mass -12.011 of C is not a number above 0"},
      {"Symbol Mass Name Isotopes",
       "line 3: the atomic mass Mass of Symbol is not a number above 0"},
      {"C 0 Carbon", "line 3: the atomic mass 0 of C is not a number above 0"},
      {"C 12 Carbon 12 100", ""},
      {"C 12 Carbon 2 50 22 50", ""},
      {"C 1e-300 Carbon", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    TAtomTable atoms;
    try {
      LoadAtomsFromText(std::string("header\nH 1.008 Hydrogen\n") + c.Line + "\n", "t.dat", atoms);
      EXPECT_STREQ(c.Message, "");
    } catch (const TTableError& error) {
      // Some rows give only the start of the message, so it is searched for rather than compared
      // whole.
      EXPECT_NE(std::string(error.what()).find(std::string("t.dat, ") + c.Message),
                std::string::npos)
          << error.what();
      // An empty Message would be found in any text that holds "t.dat, ", so an accepted line that
      // throws is caught only here.
      EXPECT_STRNE(c.Message, "");
    }
  }
}

TEST(LoadAtoms, UnopenableFileNamesTheFile) {
  const std::string missing = "/nonexistent_zelmora_folder/ptable.dat";
  // Linux lets a folder be opened for reading and fails only at the read, so a folder is a case
  // apart from a missing path.
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::string& name : {missing, folder}) {
    SCOPED_TRACE(name);
    TAtomTable atoms;
    try {
      LoadAtoms(name, atoms);
      ADD_FAILURE() << "no error";
    } catch (const TTableError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + name);
    }
  }
}

TEST(LoadAtoms, ReadsAFileFromDisk) {
  // The process id keeps test programs running at the same time from sharing one file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("zelmora_table_" + std::to_string(::getpid()) + ".dat");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadAtoms opens it. The last line has no line break and must still be read.
  std::ofstream(path) << "header\nO 15.999 Oxygen 15.995 99.757 16.999 0.038 17.999 0.205";
  TAtomTable atoms;
  EXPECT_TRUE(LoadAtoms(path.string(), atoms));
  // Removed ahead of the ASSERT below, which would leave the test early and the file on disk.
  std::filesystem::remove(path);
  ASSERT_NE(atoms.FindAtom("O"), nullptr);
  EXPECT_EQ(atoms.FindAtom("O")->Isotopes->size(), 3u);
}

}  // namespace
