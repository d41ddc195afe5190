#pragma once

#include <string>

namespace ztest {

// The locale whose decimal separator is a comma, as a German user has it.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Points LOCPATH at the locales compiled into the build tree (de_DE.UTF-8 and C.UTF-8), so that
// setlocale in this process, and every program it starts, finds them on any machine. Returns
// kCommaLocale, ready for setlocale or LC_ALL. Throws std::runtime_error when the compiled locale
// cannot be loaded (the build did not make it).
//
// Example: const std::string comma = ztest::UseCommaLocale();
//          ::setenv("LC_ALL", comma.c_str(), 1);  // a child zelmora-cli now prints "61,013"
std::string UseCommaLocale();

}  // namespace ztest
