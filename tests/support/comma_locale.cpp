#include "tests/support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ztest {

std::string UseCommaLocale() {
  if (::setenv("LOCPATH", ZELMORA_TEST_LOCPATH, 1) != 0)
    throw std::runtime_error("cannot set LOCPATH");
  // Load it once to prove it is there and reads numbers with a comma, then restore what the
  // process had.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_NUMERIC, kCommaLocale) == nullptr)
    throw std::runtime_error(std::string("the test locale ") + kCommaLocale + " is missing from " +
                             ZELMORA_TEST_LOCPATH);
  const std::string point = std::localeconv()->decimal_point;
  std::setlocale(LC_NUMERIC, previous.c_str());
  if (point != ",")
    throw std::runtime_error(std::string(kCommaLocale) + " has the decimal point \"" + point +
                             "\", not a comma");
  return kCommaLocale;
}

}  // namespace ztest
