#pragma once
// Numbers in and out of text. Every number the program reads from text (edit fields, the
// element table, formula counts) goes through ReadNumber; every number it prints goes through
// one of the three formats below, which use the user's decimal separator.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// The leading-number rule: skips leading white space, then takes the longest leading part that
// reads as a decimal number (optional sign, digits with '.' as the decimal point whatever the
// locale, optional exponent e/E with optional sign and digits) and ignores the rest. A text
// without such a part gives 0; a malformed number is never an error.
//   "1.5" -> 1.5, "." -> 0, "1.2.3" -> 1.2, "007" -> 7, "45,3" -> 45, "2.5x" -> 2.5, "-3" -> -3
// A number beyond the range of a double ("1e400") is a floating-point overflow: TFloatFault.
// One too small for a double ("1e-400") gives 0 or a denormal, as underflow is not a fault.
double ReadNumber(std::string_view text);

// Length of the leading number ReadNumber would take from `text`, leading white space
// included; 0 when there is none.
std::size_t LeadingNumberLength(std::string_view text);

// A number the user typed into a field (a found percentage, the combining width): the
// leading-number rule with the user's decimal separator accepted beside '.', one of the two
// as the decimal point. With ',' as the separator "66,65" and "66.65" are both 66.65 and
// "1,5.5" is 1.5; with '.' "45,3" is 45. `length` (when given) receives the length of the
// number, leading white space included, 0 when there is none. Formulas are not typed numbers:
// their counts keep ReadNumber and '.'.
double ReadTypedNumber(std::string_view text, std::size_t* length = nullptr);

// The range a typed value must lie in, each bound included or not; an infinite bound is no
// bound. Made with the named constructors, which say how the range reads in words.
struct TNumberRange {
  double Low = -HUGE_VAL;
  bool LowIncluded = true;
  double High = HUGE_VAL;
  bool HighIncluded = true;

  // Low <= value <= High: "from 0 to 5".
  static TNumberRange From(double low, double high) { return {low, true, high, true}; }
  // Low < value <= High: "above 0 up to 1000".
  static TNumberRange AboveUpTo(double low, double high) { return {low, false, high, true}; }
  // Low < value: "above 0".
  static TNumberRange Above(double low) { return {low, false, HUGE_VAL, true}; }
  // Low <= value: "of at least 0".
  static TNumberRange AtLeast(double low) { return {low, true, HUGE_VAL, true}; }

  bool Holds(double value) const;
  // The range in words, bounds in the general format with the user's separator: "from 0 to
  // 5", "above 0 up to 1000", "above 0", "of at least 0", "above 0 and below 5", ""
  // (unbounded).
  std::string Words() const;
};

// A value the user typed into a field or an option, once read: the value, or why it was
// refused.
struct TTypedValue {
  std::optional<double> Value;  // set when the text is a number within the range
  std::string Problem;          // otherwise: "must be a number from 0 to 5, not \"abc\""

  explicit operator bool() const { return Value.has_value(); }
};

// Reads a whole typed text as one number within `range`: blanks around it are allowed, the
// user's decimal separator and '.' both serve as the decimal point (as ReadTypedNumber), an
// exponent is allowed. Refused, with Problem naming the range and quoting the text as typed:
// an empty or blank text, text after the number ("2.5x", "136,0760" when the separator is
// '.'), words such as "nan" or "inf", a number beyond a double ("1e400"), and a number
// outside the range. A number too small for a double reads as 0 ("1e-400"). The caller puts
// the name of the field or option before Problem:
//   ReadTypedValue("0,3", TNumberRange::From(0, 5)) -> 0.3 under a ',' separator;
//   ReadTypedValue("abc", TNumberRange::From(0, 5)).Problem
//     -> "must be a number from 0 to 5, not \"abc\""
// Never throws and never raises a floating-point fault.
TTypedValue ReadTypedValue(std::string_view text, const TNumberRange& range);

// The shortest text with '.' that ReadNumber and ReadTypedValue read back as exactly `value`
// (a finite double): 0.3 -> "0.3", 136.076 -> "136.076", 1e-300 -> "1e-300". For values that
// go on as text to a stage that reads them again.
std::string ExactNumberText(double value);

// The user's decimal separator, '.' until the front end sets another.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// General format: up to 15 significant digits, no trailing zeros, no trailing separator;
// fixed notation for magnitudes from 1e-5 up to 15 integer digits, otherwise scientific with
// "E" and the exponent without leading zeros. 78.114 -> "78.114", 1 -> "1", 0.5 -> "0.5",
// 1e-6 -> "1E-6", 1e20 -> "1E20", 12.0000000000001 -> "12".
std::string FormatGeneral(double value);
// The same with `separator` in place of the user's: formulas that are stored and read again
// keep '.' (FormatGeneral(0.5, '.') is "0.5" whatever the user's separator).
std::string FormatGeneral(double value, char separator);

// Fixed format with exactly `decimals` decimals and at least one integer digit, rounded as a
// chemist rounds by hand: the value written with 15 significant digits, then half up (away
// from zero). 13.125 -> "13.13", 20.475 -> "20.48", 1.005 -> "1.01" with 2 decimals, though
// their doubles lie just below the half. A value that rounds to zero prints without a sign:
// -0.001 with 2 decimals gives "0.00".
std::string FormatFixed(double value, int decimals);

// The patterns "0.00" and "0.0000".
inline std::string FormatF2(double value) {
  return FormatFixed(value, 2);
}
inline std::string FormatF4(double value) {
  return FormatFixed(value, 4);
}

// Fixed format with '.' as the decimal point whatever the user's separator, for texts other
// programs or journals read (CSV rows, the HRMS sentence): (136.07569, 4) -> "136.0757".
std::string FormatFixedWithPoint(double value, int decimals);
