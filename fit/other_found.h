#pragma once
// The found values of elements besides C, H and N as a chemist types them into one field:
// SYMBOL=PERCENT items separated by blanks or ';' ("S=9.10; Cl=5.93").

#include <string>
#include <vector>

#include "chem/element_table.h"
#include "fit/solvate_advisor.h"

struct TOtherFoundReading {
  std::vector<TFoundValue> Values;  // in the order typed; a symbol typed twice keeps the last
  std::string Problem;              // why the text was refused, naming `label`; "" when read
};

// Reads `text`; each percentage with ReadTypedValue from 0 to 100 (the user's separator or
// '.'). Refused: an item without '=' or symbol ("Other found: \"S\" is not SYMBOL=PERCENT"), C,
// H or N ("Other found: C has a field of its own"), a symbol the table lacks ("Other found:
// the element table has no Xx"), a percentage that is not such a number ("Other found S must
// be a number from 0 to 100, not \"abc\""). An empty or blank text gives no values.
//   "S=9.10; Cl=5.93" -> {S 9.10, Cl 5.93}; "S=9,10" under a ',' separator -> {S 9.10}
TOtherFoundReading ReadOtherFound(const std::string& text, const TAtomTable& atoms,
                                  const std::string& label = "Other found");
