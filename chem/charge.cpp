#include "chem/charge.h"

#include <algorithm>
#include <vector>

#include "chem/note_quote.h"

namespace {

enum class TGlyphKind { Digit, SuperDigit, Plus, Minus, SuperPlus, SuperMinus, Blank, Other };

struct TGlyph {
  TGlyphKind Kind = TGlyphKind::Other;
  int Value = 0;           // the digit's value
  std::size_t Length = 1;  // bytes
};

// The glyph that ends at `end` (UTF-8 sequences read whole).
TGlyph GlyphBefore(std::string_view text, std::size_t end) {
  const auto ends = [&](std::string_view glyph) {
    return end >= glyph.size() && text.substr(end - glyph.size(), glyph.size()) == glyph;
  };
  const char c = text[end - 1];
  if (c >= '0' && c <= '9') return {TGlyphKind::Digit, c - '0', 1};
  if (c == '+') return {TGlyphKind::Plus, 0, 1};
  if (c == '-') return {TGlyphKind::Minus, 0, 1};
  if (c == ' ') return {TGlyphKind::Blank, 0, 1};
  if (ends("\xE2\x88\x92")) return {TGlyphKind::Minus, 0, 3};  // U+2212
  if (ends("\xE2\x81\xBA")) return {TGlyphKind::SuperPlus, 0, 3};
  if (ends("\xE2\x81\xBB")) return {TGlyphKind::SuperMinus, 0, 3};
  if (ends("\xC2\xB9")) return {TGlyphKind::SuperDigit, 1, 2};
  if (ends("\xC2\xB2")) return {TGlyphKind::SuperDigit, 2, 2};
  if (ends("\xC2\xB3")) return {TGlyphKind::SuperDigit, 3, 2};
  if (ends("\xE2\x81\xB0")) return {TGlyphKind::SuperDigit, 0, 3};
  for (int digit = 4; digit <= 9; ++digit) {
    const char glyph[] = {'\xE2', '\x81', static_cast<char>(0xB0 + digit), '\0'};
    if (ends(glyph)) return {TGlyphKind::SuperDigit, digit, 3};
  }
  return {TGlyphKind::Other, 0, 1};
}

bool IsSign(TGlyphKind kind) {
  return kind == TGlyphKind::Plus || kind == TGlyphKind::Minus || kind == TGlyphKind::SuperPlus ||
         kind == TGlyphKind::SuperMinus;
}
bool IsDigit(TGlyphKind kind) {
  return kind == TGlyphKind::Digit || kind == TGlyphKind::SuperDigit;
}
int SignOf(TGlyphKind kind) {
  return kind == TGlyphKind::Plus || kind == TGlyphKind::SuperPlus ? 1 : -1;
}

// The glyphs of text[begin, end) in order, blanks left out.
std::vector<TGlyph> Glyphs(std::string_view text, std::size_t begin, std::size_t end) {
  std::vector<TGlyph> glyphs;
  while (end > begin) {
    const TGlyph glyph = GlyphBefore(text, end);
    if (glyph.Length > end - begin) return {{TGlyphKind::Other, 0, 1}};
    if (glyph.Kind != TGlyphKind::Blank) glyphs.push_back(glyph);
    end -= glyph.Length;
  }
  std::reverse(glyphs.begin(), glyphs.end());
  return glyphs;
}

std::size_t SkipBlanksBack(std::string_view text, std::size_t end) {
  while (end > 0 && text[end - 1] == ' ') --end;
  return end;
}

// A charge written on its own, after a caret or in brackets: digits and one sign, one sign
// and digits, or a run of one sign. None when the glyphs are not such; `refusal` set when they
// are but the number is 0 or too large.
std::optional<int> ChargeOfGlyphs(const std::vector<TGlyph>& glyphs,
                                  std::optional<std::string>& refusal) {
  if (glyphs.empty()) return std::nullopt;
  for (const TGlyph& glyph : glyphs)
    if (!IsDigit(glyph.Kind) && !IsSign(glyph.Kind)) return std::nullopt;
  const bool digitsFirst = IsDigit(glyphs.front().Kind);
  std::size_t digits = 0;
  long value = 0;
  for (const TGlyph& glyph : glyphs) {
    if (!IsDigit(glyph.Kind)) continue;
    ++digits;
    value = std::min(value * 10 + glyph.Value, 1000000L);
  }
  const std::size_t signs = glyphs.size() - digits;
  int sign = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const bool inDigits = digitsFirst ? i < digits : i >= signs;
    if (inDigits != IsDigit(glyphs[i].Kind)) return std::nullopt;
    if (!inDigits) {
      if (sign != 0 && SignOf(glyphs[i].Kind) != sign) return std::nullopt;
      sign = SignOf(glyphs[i].Kind);
    }
  }
  if (sign == 0 || (digits > 0 && signs > 1)) return std::nullopt;
  if (digits == 0) value = static_cast<long>(signs);
  if (value == 0 || value > kMaxFormulaCharge) {
    refusal = value == 0 ? "A charge of 0 is written by leaving the charge out"
                         : "A charge may be at most " + std::to_string(kMaxFormulaCharge);
    return std::nullopt;
  }
  return sign * static_cast<int>(value);
}

std::string WithoutBlanks(std::string_view text) {
  std::string out(text);
  std::erase(out, ' ');
  return out;
}

// True when `body` (blanks removed) is one element symbol: a letter, or two that the table
// holds as one symbol.
bool IsOneSymbol(const std::string& body, const TAtomTable& atoms) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (body.size() == 1) return letter(body[0]);
  return body.size() == 2 && letter(body[0]) && letter(body[1]) && atoms.IsTwoLetterAtom(body);
}

struct TReading {
  std::size_t Body = 0;
  int Charge = 0;
  // The other reading of digits run into the formula: the formula and charge it would be.
  std::string OtherBody;
  int OtherCharge = 0;
  std::string OtherText;
};

TReading Simple(std::size_t body, int charge) {
  TReading reading;
  reading.Body = body;
  reading.Charge = charge;
  return reading;
}

TChargeReading Finish(std::string_view text, std::size_t end, const TReading& reading) {
  TChargeReading result;
  result.BodyLength = reading.Body;
  result.Charge = reading.Charge;
  std::string_view typed = text.substr(0, end);
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  result.Note = NoteQuote(typed, true) + " was read as " +
                NoteQuote(WithoutBlanks(text.substr(0, reading.Body)), true) + " with charge " +
                ChargeText(reading.Charge);
  if (!reading.OtherText.empty())
    result.Note += "; for " + NoteQuote(reading.OtherBody, true) + " with charge " +
                   ChargeText(reading.OtherCharge) + " write " + NoteQuote(reading.OtherText, true);
  result.Note += ".";
  return result;
}

TChargeReading Refused(std::string refusal) {
  TChargeReading result;
  result.Refusal = std::move(refusal);
  return result;
}

TChargeReading NoCharge(std::string_view text) {
  TChargeReading result;
  result.BodyLength = text.size();
  return result;
}

}  // namespace

std::string ChargeText(int charge) {
  if (charge == 0) return "0";
  return std::to_string(charge < 0 ? -charge : charge) + (charge < 0 ? "-" : "+");
}

std::string StoredChargeText(int charge) {
  if (charge == 0) return "";
  if (charge == 1 || charge == -1) return charge < 0 ? "^-" : "^+";
  return std::string("^").append(ChargeText(charge));
}

TChargeReading ReadCharge(std::string_view text, const TAtomTable& atoms) {
  const std::size_t end = SkipBlanksBack(text, text.size());
  if (end == 0) return NoCharge(text);

  // A caret: what follows it is the charge, and nothing else may.
  if (const std::size_t caret = text.rfind('^', end - 1); caret != std::string_view::npos) {
    std::optional<std::string> refusal;
    const auto charge = ChargeOfGlyphs(Glyphs(text, caret + 1, end), refusal);
    if (!charge) return Refused(refusal.value_or(kChargeForm));
    return Finish(text, end, Simple(caret, *charge));
  }

  // A bracket that holds a charge and ends the formula: Fe(3+), Fe(+3).
  if (text[end - 1] == ')') {
    if (const std::size_t open = text.rfind('(', end - 1); open != std::string_view::npos) {
      std::optional<std::string> refusal;
      const auto charge = ChargeOfGlyphs(Glyphs(text, open + 1, end - 1), refusal);
      if (refusal) return Refused(*refusal);
      if (charge) return Finish(text, end, Simple(open, *charge));
    }
  }

  // The run of signs that ends the formula, superscript or not, with digits before it.
  std::size_t runStart = end;
  int sign = 0;
  int signs = 0;
  bool superscript = false;
  while (runStart > 0) {
    const TGlyph glyph = GlyphBefore(text, runStart);
    if (!IsSign(glyph.Kind)) break;
    if (sign != 0 && SignOf(glyph.Kind) != sign) return NoCharge(text);  // "+-": no charge
    sign = SignOf(glyph.Kind);
    superscript =
        superscript || glyph.Kind == TGlyphKind::SuperPlus || glyph.Kind == TGlyphKind::SuperMinus;
    ++signs;
    runStart -= glyph.Length;
  }
  // Superscript digits, before a superscript sign or after one: the charge (Ca²⁺, Fe⁺³).
  std::size_t superStart = runStart;
  long superValue = 0;
  long place = 1;
  while (superStart > 0) {
    const TGlyph glyph = GlyphBefore(text, superStart);
    if (glyph.Kind != TGlyphKind::SuperDigit) break;
    superValue = std::min(superValue + glyph.Value * place, 1000000L);
    place = std::min(place * 10, 1000000L);
    superStart -= glyph.Length;
  }
  if (signs == 0) {
    // Only a sign and superscript digits after it remain: ⁺³.
    std::size_t at = end;
    std::vector<TGlyph> tail;
    while (at > 0) {
      const TGlyph glyph = GlyphBefore(text, at);
      if (glyph.Kind != TGlyphKind::SuperDigit && glyph.Kind != TGlyphKind::SuperPlus &&
          glyph.Kind != TGlyphKind::SuperMinus)
        break;
      tail.push_back(glyph);
      at -= glyph.Length;
    }
    std::reverse(tail.begin(), tail.end());
    if (tail.empty() || IsDigit(tail.front().Kind)) return NoCharge(text);
    std::optional<std::string> refusal;
    const auto charge = ChargeOfGlyphs(tail, refusal);
    if (refusal) return Refused(*refusal);
    if (!charge) return NoCharge(text);
    return Finish(text, end, Simple(at, *charge));
  }
  if (signs > kMaxFormulaCharge)
    return Refused("A charge may be at most " + std::to_string(kMaxFormulaCharge));
  if (superStart < runStart) {
    if (superValue == 0 || superValue > kMaxFormulaCharge || signs > 1)
      return Refused(superValue == 0 ? "A charge of 0 is written by leaving the charge out"
                                     : kChargeForm);
    return Finish(text, end, Simple(superStart, sign * static_cast<int>(superValue)));
  }

  const std::size_t before = SkipBlanksBack(text, runStart);
  if (before > 0 && IsSign(GlyphBefore(text, before).Kind)) return NoCharge(text);
  std::size_t digitsStart = before;
  while (digitsStart > 0 && text[digitsStart - 1] >= '0' && text[digitsStart - 1] <= '9')
    --digitsStart;
  const std::string_view digits = text.substr(digitsStart, before - digitsStart);
  const char signChar = sign < 0 ? '-' : '+';
  // No digits, digits of a decimal count, or a run of signs: the signs alone are the charge.
  if (digits.empty() || signs > 1 || superscript ||
      (digitsStart > 0 && text[digitsStart - 1] == '.'))
    return Finish(text, end, Simple(before, sign * signs));

  const std::size_t bodyEnd = SkipBlanksBack(text, digitsStart);
  // Digits set off by a blank: the charge (SO4 2-).
  if (bodyEnd < digitsStart && bodyEnd > 0) {
    long value = 0;
    for (const char c : digits) value = std::min(value * 10 + (c - '0'), 1000000L);
    if (value == 0) return Refused("A charge of 0 is written by leaving the charge out");
    if (value > kMaxFormulaCharge)
      return Refused("A charge may be at most " + std::to_string(kMaxFormulaCharge));
    return Finish(text, end, Simple(bodyEnd, sign * static_cast<int>(value)));
  }

  const std::string body = WithoutBlanks(text.substr(0, digitsStart));
  const int last = digits.back() - '0';
  const std::string withDigits = body + std::string(digits);
  // After the square bracket of a complex every digit is the charge: [Fe(CN)6]4-,
  // [PMo12O40]3-, [Mo132O372(H2O)72]12- (no one writes a complex with a count of 1).
  const bool afterComplex =
      bodyEnd > 0 && (text[bodyEnd - 1] == ']' || text[bodyEnd - 1] == '}');
  if (afterComplex && digits.size() >= 2 && digits.front() != '0') {
    long value = 0;
    for (const char c : digits) value = std::min(value * 10 + (c - '0'), 1000000L);
    if (value > kMaxFormulaCharge)
      return Refused("A charge may be at most " + std::to_string(kMaxFormulaCharge));
    return Finish(text, end, {digitsStart, sign * static_cast<int>(value), withDigits, sign,
                              withDigits + "^" + signChar});
  }
  if (digits.size() >= 2 && last != 0) {
    // The last digit is the charge, the others the count.
    return Finish(text, end,
                  {before - 1, sign * last, withDigits, sign, withDigits + "^" + signChar});
  }
  const bool afterBracket = bodyEnd > 0 && (text[bodyEnd - 1] == ')' || text[bodyEnd - 1] == ']' ||
                                            text[bodyEnd - 1] == '}');
  if (digits.size() == 1 && last != 0 && (afterBracket || IsOneSymbol(body, atoms)))
    return Finish(text, end,
                  {digitsStart, sign * last, withDigits, sign, withDigits + "^" + signChar});
  // One digit of a count (NH4+), or digits ending in 0 (C10-).
  if (digits.size() == 1 && last != 0)
    return Finish(text, end,
                  {before, sign, body, sign * last, body + "^" + std::string(digits) + signChar});
  return Finish(text, end, Simple(before, sign));
}
