/*
 * Reads numbers from text and writes doubles as text, whatever the process locale.
 * FindLeadingNumber only finds the bounds of a number; the conversion then gets just those
 * characters, with the separator turned into '.'. Typed input and formatted output share
 * gDecimalSeparator, while ReadNumber and ExactNumberText keep to '.'. Apart from whole numbers in
 * FormatGeneral, the formatters lay out the 15 significant digits of a scientific rendering, and
 * they raise a float fault for NaN or infinity.
 */
#include "chem/numbers.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "chem/note_quote.h"
#include "log/float_fault.h"

namespace {

// Shared by the whole process: a change through SetDecimalSeparator affects the next typed number
// read and the next value formatted.
char gDecimalSeparator = '.';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Bounds of the leading number: [begin, end) within the text, end == begin when none.
struct TNumberSpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// `point` is a second character taken as the decimal point beside '.'.
TNumberSpan FindLeadingNumber(std::string_view text, char point = '.') {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const std::size_t begin = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "+" are
  // not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == point)) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return {begin, begin};
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is taken only when a digit follows: "2e+5" is read whole, but "2e" and "2e+"
    // end after the 2.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  return {begin, end};
}

locale_t CLocale() {
  // Built once and kept for the life of the process. With it strtod_l expects '.' even if
  // setlocale has chosen a locale with a decimal comma.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::size_t LeadingNumberLength(std::string_view text) {
  const TNumberSpan span = FindLeadingNumber(text);
  // The length counts from the start of the text, leading blanks included: two blanks and "12 g"
  // give 4.
  return span.End == span.Begin ? 0 : span.End;
}

namespace {

double ReadSpan(std::string_view text, const TNumberSpan& span, char point) {
  if (span.End == span.Begin) return 0.0;
  // The copy ends in a null, which strtod_l needs and a string_view does not promise; it also
  // stops the conversion at the span's end.
  std::string number(text.substr(span.Begin, span.End - span.Begin));
  if (point != '.') std::replace(number.begin(), number.end(), point, '.');
  errno = 0;
  const double value = strtod_l(number.c_str(), nullptr, CLocale());
  if (errno == ERANGE && std::isinf(value)) RaiseFloatFault(kFloatOverflow);
  // strtod flags underflow (and, for some inputs, inexact) results; neither is a fault.
  return value;
}

}  // namespace

double ReadNumber(std::string_view text) {
  return ReadSpan(text, FindLeadingNumber(text), '.');
}

double ReadTypedNumber(std::string_view text, std::size_t* length) {
  const TNumberSpan span = FindLeadingNumber(text, gDecimalSeparator);
  if (length != nullptr) *length = span.End == span.Begin ? 0 : span.End;
  return ReadSpan(text, span, gDecimalSeparator);
}

bool TNumberRange::Holds(double value) const {
  // NaN fails both comparisons, so no range holds it.
  const bool aboveLow = LowIncluded ? value >= Low : value > Low;
  const bool belowHigh = HighIncluded ? value <= High : value < High;
  return aboveLow && belowHigh;
}

// Words the range to follow "must be a number". With bounds 0 and 100: "from 0 to 100" when both
// are included, "of at least 0 and below 100" when only the low one is, "above 0 up to 100" when
// only the high one is. An infinite bound is left out, and with two of them the text is empty.
std::string TNumberRange::Words() const {
  const bool low = std::isfinite(Low);
  const bool high = std::isfinite(High);
  std::string words;
  if (low) {
    if (!LowIncluded)
      words = "above ";
    else
      words = high && HighIncluded ? "from " : "of at least ";
    words += FormatGeneral(Low);
  }
  if (high) {
    if (low)
      words += HighIncluded ? (LowIncluded ? " to " : " up to ") : " and below ";
    else
      words = HighIncluded ? "of at most " : "below ";
    words += FormatGeneral(High);
  }
  return words;
}

TTypedValue ReadTypedValue(std::string_view text, const TNumberRange& range) {
  TTypedValue reading;
  std::string_view trimmed = text;
  while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.remove_suffix(1);
  const TNumberSpan span = FindLeadingNumber(trimmed, gDecimalSeparator);
  // The number must fill the text but for blanks around it, so "12 g" is refused where
  // ReadTypedNumber would read 12.
  if (span.End != span.Begin && span.End == trimmed.size()) {
    std::string number(trimmed.substr(span.Begin, span.End - span.Begin));
    std::replace(number.begin(), number.end(), gDecimalSeparator, '.');
    // strtod leaves errno alone on success, so a leftover ERANGE would turn a good number into 0
    // below.
    errno = 0;
    double value = strtod_l(number.c_str(), nullptr, CLocale());
    // Too small for a double is zero; too large is refused below as out of range.
    if (errno == ERANGE && !std::isinf(value)) value = 0.0;
    value += 0.0;  // -0 is 0
    if (std::isfinite(value) && range.Holds(value)) {
      reading.Value = value;
      return reading;
    }
  }
  const std::string words = range.Words();
  // Reached both by text that is no number and by a number out of range; the message quotes the
  // text as typed, blanks included.
  reading.Problem =
      "must be a number" + (words.empty() ? "" : " " + words) + ", not \"" + NoteQuote(text) + "\"";
  return reading;
}

std::string ExactNumberText(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, and
  // 64 bytes are ample for it.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

void SetDecimalSeparator(char separator) {
  gDecimalSeparator = separator;
}
char DecimalSeparator() {
  return gDecimalSeparator;
}

namespace {

// The default argument is evaluated at each call, so it follows SetDecimalSeparator.
std::string WithSeparator(std::string text, char separator = gDecimalSeparator) {
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

}  // namespace

std::string FormatGeneral(double value) {
  return FormatGeneral(value, gDecimalSeparator);
}

std::string FormatGeneral(double value, char separator) {
  if (!std::isfinite(value)) RaiseFloatFault(std::isnan(value) ? kFloatInvalid : kFloatOverflow);
  if (value == 0.0) return "0";
  // A whole number of up to 15 digits, such as an atom count, is its digits.
  if (std::abs(value) < 1e15 && value == std::trunc(value))
    return std::to_string(static_cast<long long>(value));
  // 15 significant digits, as d.dddddddddddddde±x.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string sci(buffer, result.ptr);
  const std::size_t ePos = sci.find('e');
  std::string mantissa = sci.substr(0, ePos);
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (IsDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  // Exponents from -5 to 14 are written in plain digits, the others with E.
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      // 0.00123 has exponent -3 and digits "123": two zeros go between the point and the digits.
      out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      // A value can become whole through the rounding to 15 digits: 2.9999999999999996 leaves the
      // single digit "3" and prints as 3.
      if (digits.size() <= intDigits) {
        out = digits + std::string(intDigits - digits.size(), '0');
      } else {
        out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
      }
    }
  } else {
    // The exponent gets no plus sign or padding: 1.5e20 gives "1.5E20" and 2.5e-7 gives "2.5E-7".
    out = digits.substr(0, 1);
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out.append("E").append(std::to_string(exponent));
  }
  if (negative) out.insert(0, 1, '-');
  return WithSeparator(out, separator);
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) RaiseFloatFault(std::isnan(value) ? kFloatInvalid : kFloatOverflow);
  // Rounded as by hand: the value as its 15 significant digits show it, then half up (away
  // from zero), so 13.125, stored as 13.12499999999999998..., prints 13.13.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string sci(buffer, result.ptr);
  const std::size_t ePos = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (IsDigit(sci[i])) digits += sci[i];
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  // `kept` holds the rounded value times 10^decimals as decimal digits.
  const long keep = static_cast<long>(exponent) + 1 + decimals;
  const long significant = static_cast<long>(digits.size());
  std::string kept;
  // A negative keep means the value is below a tenth of the last place shown, too small to round
  // up.
  if (value == 0.0 || keep < 0) {
    kept = "0";
  } else if (keep == 0) {
    // The first digit lies just after the last place shown and alone decides: with 2 decimals
    // 0.006 becomes "1", later 0.01, and 0.004 becomes "0".
    kept.assign(1, digits[0] >= '5' ? '1' : '0');
  } else {
    kept = digits.substr(0, static_cast<std::size_t>(std::min(keep, significant)));
    // Places beyond the 15 digits are filled with zeros: 0.1 to 20 decimals gets five of them.
    if (keep > significant) kept.append(static_cast<std::size_t>(keep - significant), '0');
    if (keep < significant && digits[static_cast<std::size_t>(keep)] >= '5') {
      // The carry runs left through nines: 9.996 to 2 decimals keeps "999", which turns to "000",
      // gains a leading 1 and prints as 10.00.
      std::size_t i = kept.size();
      while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
      if (i == 0) {
        kept.insert(kept.begin(), '1');
      } else {
        ++kept[i - 1];
      }
    }
  }
  const std::size_t fraction = static_cast<std::size_t>(decimals);
  // Zeros in front ensure a digit before the point: "1" with 2 decimals becomes "001", then 0.01.
  // `decimals` must not be negative, as it is used here as an unsigned size.
  if (kept.size() <= fraction) kept.insert(0, fraction + 1 - kept.size(), '0');
  std::string text = kept.substr(0, kept.size() - fraction);
  if (fraction > 0) text.append(".").append(kept, kept.size() - fraction);
  // A value rounded to zero loses its sign: -0.001 to 2 decimals is 0.00.
  if (negative && kept.find_first_not_of('0') != std::string::npos) text.insert(0, 1, '-');
  return WithSeparator(text);
}

std::string FormatFixedWithPoint(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  // FormatFixed puts in no separator but the decimal one, so turning it back touches nothing else.
  for (char& c : text)
    if (c == gDecimalSeparator) c = '.';
  return text;
}
