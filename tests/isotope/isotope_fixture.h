#pragma once
// What the isotope tests share: a log over a temporary file with a recorder for the boxes, and
// element tables of their own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "log/log.h"

// IUPAC representative isotopic compositions and AME2020 masses of the elements the tests
// use, as the element table file writes them, and a few made-up elements:
//   X  one isotope of abundance 1;  No  no isotopes at all;
//   P, Q, R  two isotopes whose combinations lie 0.004 to 0.017 Da apart;
//   A..G, J  ten isotopes each, 1 Da apart, abundances within a factor of 3.
inline constexpr const char* kIsotopeTable =
    "Symbol Mass Name Isotopes\n"
    "H 1.008 Hydrogen 1.00782503223 99.9885 2.01410177812 0.0115\n"
    "C 12.011 Carbon 12 98.93 13.00335483507 1.07\n"
    "N 14.007 Nitrogen 14.00307400443 99.636 15.00010889888 0.364\n"
    "O 15.999 Oxygen 15.99491461957 99.757 16.99913175650 0.038 17.99915961286 0.205\n"
    "S 32.06 Sulfur 31.9720711744 94.99 32.9714589098 0.75 33.967867004 4.25 "
    "35.96708071 0.01\n"
    "Cl 35.45 Chlorine 34.968852682 75.76 36.965902602 24.24\n"
    "Br 79.904 Bromine 78.9183376 50.69 80.9162897 49.31\n"
    "X 19 Made-up 19 100\n"
    "No 259 Nobelium\n"
    "P 10.4 Made-up 10 60 11 40\n"
    "Q 20.3 Made-up 20 70 21.004 30\n"
    "R 30.2 Made-up 30 80 31.013 20\n"
    "A 5.5 Made-up 1 14 2 12 3 11 4 10 5 9 6 9 7 9 8 9 9 9 10 8\n"
    "B 15.5 Made-up 11 13 12 12 13 11 14 10 15 10 16 9 17 9 18 9 19 9 20 8\n"
    "D 25.5 Made-up 21 15 22 12 23 11 24 10 25 9 26 9 27 9 28 9 29 8 30 8\n"
    "E 35.5 Made-up 31 12 32 12 33 11 34 11 35 10 36 10 37 9 38 9 39 8 40 8\n"
    "F 45.5 Made-up 41 16 42 12 43 10 44 10 45 9 46 9 47 9 48 9 49 8 50 8\n"
    "G 55.5 Made-up 51 11 52 11 53 11 54 10 55 10 56 10 57 10 58 9 59 9 60 9\n"
    "J 65.5 Made-up 61 10 62 10 63 10 64 10 65 10 66 10 67 10 68 10 69 10 70 10\n";

inline TAtomTable IsotopeTable() {
  TAtomTable atoms;
  LoadAtomsFromText(kIsotopeTable, "isotope fixture", atoms);
  return atoms;
}

struct TShownBox {
  std::string Text;
  std::string Caption;
};

// A log over a fresh temporary file, with every box recorded instead of shown.
class IsotopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Previous_ =
        SetMessageBoxHook([this](const std::string& text, const std::string& caption, TBoxKind) {
          Boxes.push_back({text, caption});
        });
    LogPath = std::filesystem::temp_directory_path() /
              ("zelmora_isotope_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".data");
    std::filesystem::remove(LogPath);
    Log = std::make_unique<TLog>(LogPath.string());
  }
  void TearDown() override {
    Log.reset();
    std::filesystem::remove(LogPath);
    SetMessageBoxHook(Previous_);
  }
  std::string LogText() const {
    std::ifstream file(LogPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path LogPath;
  std::unique_ptr<TLog> Log;
  std::vector<TShownBox> Boxes;

 private:
  TMessageBoxHook Previous_;
};
