/*
 * Cuts the text at blanks, tabs and ';' and checks each item in turn before adding its symbol and
 * percentage. The first refused item sets Problem and ends the loop, so a reading holds values or
 * a reason, not both.
 */
#include "fit/other_found.h"

#include <algorithm>

#include "chem/numbers.h"

TOtherFoundReading ReadOtherFound(const std::string& text, const TAtomTable& atoms,
                                  const std::string& label) {
  TOtherFoundReading reading;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find_first_of(" \t;", begin);
    const std::string item = text.substr(begin, end == std::string::npos ? end : end - begin);
    begin = end == std::string::npos ? text.size() : end + 1;
    // Two separators in a row, as in "; ", enclose an empty item.
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string symbol = item.substr(0, equals);
    if (equals == std::string::npos || symbol.empty()) {
      reading.Problem = label + ": \"" + item + "\" is not SYMBOL=PERCENT";
      break;
    }
    if (symbol == "C" || symbol == "H" || symbol == "N") {
      reading.Problem = label + ": " + symbol + " has a field of its own";
      break;
    }
    if (atoms.FindAtom(symbol) == nullptr) {
      reading.Problem = label + ": the element table has no " + symbol;
      break;
    }
    const TTypedValue value = ReadTypedValue(item.substr(equals + 1), TNumberRange::From(0, 100));
    if (!value) {
      reading.Problem = label + " " + symbol + " " + value.Problem;
      break;
    }
    // Erasing first moves a retyped symbol to the end: "S=9; Cl=5; S=8" gives Cl 5, S 8.
    std::erase_if(reading.Values, [&](const TFoundValue& f) { return f.Symbol == symbol; });
    reading.Values.push_back({symbol, *value.Value});
  }
  // Items accepted before the refused one are dropped too.
  if (!reading.Problem.empty()) reading.Values.clear();
  return reading;
}
