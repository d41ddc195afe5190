/*
 * Runs range texts through ParseElementRanges and compares the outcome with one expected string
 * per row. A good text is written back by ElementRangesText, which shows both the limits and the
 * order kept; a bad one must give an error that starts with the expected words.
 */
#include "formula/element_ranges.h"

#include <gtest/gtest.h>

#include "brute_force.h"

namespace {

// The rows fix how short forms are read: C10 means 0 to 10, a bare H takes its default 0 to 200,
// and Si, which has no entry in the default list, gets 0 to 5. Co is read as one symbol, not as C
// followed by something else.
TEST(ElementRanges, ReadsRangesWithOrWithoutBlanksAndDefaults) {
  const struct {
    const char* Text;
    const char* Ranges;  // ElementRangesText, or the start of the error
    bool Good;
  } cases[] = {
      {"C0-30H0-60N0-6", "C0-30 H0-60 N0-6", true},
      {"C0-30 H0-60 N0-6", "C0-30 H0-60 N0-6", true},
      {"  C2-30   Cl0-2 ", "C2-30 Cl0-2", true},
      {"C0-30 H N", "C0-30 H0-200 N0-10", true},
      {"CHNOS", "C0-100 H0-200 N0-10 O0-20 S0-5", true},
      {"C10 Si Na1-2", "C0-10 Si0-5 Na1-2", true},
      {"Co", "Co0-5", true},
      {"C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3",
       "C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3", true},
      {"Cl0-x", "The range of Cl must be written MIN-MAX", false},
      {"C-5", "The range of C must be written MIN-MAX", false},
      {"C5-2", "The range of C runs from 5 down to 2", false},
      {"C0-99999", "The range of C must be written MIN-MAX", false},
      {"C0-5 C0-6", "The element C is named twice", false},
      {"Xx0-3", "The element X is not in the element table", false},
      {"0-3", "The element ranges must be symbols", false},
      {"", "The element ranges name no element", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    const auto ranges = ParseElementRanges(c.Text, ShippedAtoms(), error);
    ASSERT_EQ(ranges.has_value(), c.Good) << error;
    if (ranges)
      EXPECT_EQ(ElementRangesText(*ranges), c.Ranges);
    else
      EXPECT_EQ(error.rfind(c.Ranges, 0), 0u) << error;
  }
  EXPECT_EQ(ElementRangesText(DefaultElementRanges()),
            "C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3");
}

}  // namespace
