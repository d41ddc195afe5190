#include "fit/nmr_shifts.h"

#include <gtest/gtest.h>

#include "chem/numbers.h"

namespace {

// Protons per formula unit are the amount times the signal's; the shifts print with a point.
TEST(NmrShifts, SignalsAndTheirLines) {
  const std::vector<TNmrSignal> dcm = NmrSignalsOf("CH2Cl2");
  ASSERT_EQ(dcm.size(), 1u);
  SetDecimalSeparator(',');
  EXPECT_EQ(NmrLine(dcm[0], 0.25, false),
            "0.25 CH2Cl2: 0.5 H at 5.30 ppm in CDCl3, 5.76 in DMSO-d6");
  SetDecimalSeparator('.');
  EXPECT_EQ(NmrLine(NmrSignalsOf("H2O")[0], 0.5, false),
            "0.5 H2O: 1 H at 1.56 ppm in CDCl3, 3.33 in DMSO-d6");
  // Two solvents of one composition, each with its own signal, named.
  const std::vector<TNmrSignal> twins = NmrSignalsOf("C4H8O2");
  ASSERT_EQ(twins.size(), 2u);
  EXPECT_EQ(NmrLine(twins[1], 0.5, true),
            "0.5 C4H8O2 (1,4-Dioxane): 4 H at 3.71 ppm in CDCl3, 3.57 in DMSO-d6");
  EXPECT_TRUE(NmrSignalsOf("CCl4").empty());  // no protons, no signal
  // Every default solvent has a signal.
  for (const char* hill : {"C2H3N", "C6H6", "CHCl3", "CH2Cl2", "C3H7NO", "C2H6OS", "C2H6O",
                           "C4H10O", "CH4O", "C7H8", "H2O"})
    EXPECT_FALSE(NmrSignalsOf(hill).empty()) << hill;
}

}  // namespace
