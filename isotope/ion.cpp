/*
 * Turns the written form of an ion, such as [M+H]+, into a TIon and back, and applies that ion to
 * a molecule's atoms and mass. ParseIon first reduces the text to plain ASCII signs and dots, then
 * a TIonReader walks it once from left to right, checking each adduct against the element table.
 * The resulting TIon carries the parsed atoms of its adducts, so IonComposition needs no table to
 * add them to or take them from a molecule. Failures come back as an empty optional with a message
 * in the caller's `error`. MassToCharge and HrmsReport do the arithmetic and wording for comparing
 * a found m/z with a calculated one.
 */
#include "isotope/ion.h"

#include <algorithm>
#include <cmath>

#include "chem/formula_parser.h"
#include "chem/numbers.h"

namespace {

constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";  // U+2212
constexpr std::string_view kBullet = "\xE2\x80\xA2";        // U+2022, the radical's dot
constexpr std::string_view kMiddleDot = "\xC2\xB7";         // U+00B7

// Compared as ASCII ranges, so the result depends on no locale and bytes of a multi-byte character
// are never taken for digits.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

// Blanks removed, every U+2212 read as '-' and every radical dot as '.'.
std::string Normalized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // substr shortens its count at the end of the text, so a sequence cut off there simply
    // compares unequal.
    if (text.substr(i, kUnicodeMinus.size()) == kUnicodeMinus) {
      out += '-';
      // The loop's own ++i steps over the last byte of the sequence.
      i += kUnicodeMinus.size() - 1;
    } else if (text.substr(i, kBullet.size()) == kBullet) {
      out += '.';
      i += kBullet.size() - 1;
    } else if (text.substr(i, kMiddleDot.size()) == kMiddleDot) {
      out += '.';
      i += kMiddleDot.size() - 1;
    } else if (text[i] != ' ') {
      out += text[i];
    }
  }
  return out;
}

// A recursive-descent reader for one text: Pos_ only moves forward, so an object serves a single
// Read. It holds references to the text, the table and the error string, which must all outlive
// it.
class TIonReader {
 public:
  TIonReader(const std::string& text, const TAtomTable& atoms, std::string& error)
      : Text_(text), Atoms_(atoms), Error_(error) {}

  std::optional<TIon> Read() {
    TIon ion;
    if (Peek() != '[')
      return Fail(
          "An ion is written in square brackets followed by its charge, as [M+H]+ or "
          "[M-H]-");
    ++Pos_;
    if (!Number(ion.Molecules)) return std::nullopt;
    if (Peek() != 'M')
      return Fail(
          "The molecule M must follow '[' (with the number of molecules before it for a "
          "cluster, as in [2M+H]+)");
    ++Pos_;
    // No adduct at all is accepted, as in [M]+, since the loop may run zero times.
    while (IsSign(Peek())) {
      TIonAdduct adduct;
      adduct.Sign = Peek() == '+' ? 1 : -1;
      ++Pos_;
      if (!Adduct(adduct)) return std::nullopt;
      ion.Adducts.push_back(std::move(adduct));
    }
    if (Pos_ >= Text_.size()) return Fail("The closing bracket ']' of the ion is missing");
    if (Peek() != ']')
      return Fail(
          "Each adduct inside the brackets must follow a + or - sign, as in [M+Na]+ or "
          "[M+H-H2O]+");
    ++Pos_;
    int charges = 1;
    if (!Number(charges)) return std::nullopt;
    // The radical dot may stand before the sign or after it: "[M].+" and "[M]+." give the same
    // ion. A dot in both places is refused, as the second one is left over after the charge.
    ion.Radical = Peek() == '.';
    if (ion.Radical) ++Pos_;
    if (!IsSign(Peek()))
      return Fail(
          "The charge must follow ']': its sign, with its number before it when it is "
          "more than 1, as in [M+H]+ or [M+2H]2+");
    ion.Charge = Peek() == '+' ? charges : -charges;
    ++Pos_;
    if (!ion.Radical && Peek() == '.') {
      ion.Radical = true;
      ++Pos_;
    }
    if (Pos_ < Text_.size())
      return Fail("Nothing may follow the charge of the ion: " + Text_.substr(Pos_));
    return ion;
  }

 private:
  // The '\0' past the end equals none of the characters tested for, so callers can look ahead
  // without checking the length.
  char Peek() const { return Pos_ < Text_.size() ? Text_[Pos_] : '\0'; }

  // Returns nullopt so that Read can fail in one statement; the bool methods ignore it and return
  // false themselves.
  std::nullopt_t Fail(std::string message) {
    Error_ = std::move(message);
    return std::nullopt;
  }

  // An optional whole number at the position; `value` keeps its default when none is written.
  bool Number(int& value) {
    const std::size_t begin = Pos_;
    while (IsDigit(Peek())) ++Pos_;
    if (Pos_ == begin) return true;
    const std::string digits = Text_.substr(begin, Pos_ - begin);
    // Leading zeros do not count towards the length: "007" reads as 7, while "000" has no other
    // digit and is refused as zero.
    const std::size_t first = digits.find_first_not_of('0');
    // More digits than the largest number has cannot be in range (and would overflow stoi).
    const std::size_t maxDigits = std::to_string(kMaxIonNumber).size();
    // The order matters: stoi runs only once the digit count is known to be small enough.
    if (first == std::string::npos || digits.size() - first > maxDigits ||
        std::stoi(digits.substr(first)) > kMaxIonNumber) {
      Fail("A number in an ion must be a whole number from 1 to " + std::to_string(kMaxIonNumber) +
           ", not " + digits);
      return false;
    }
    value = std::stoi(digits.substr(first));
    return true;
  }

  bool Adduct(TIonAdduct& adduct) {
    if (!Number(adduct.Count)) return false;
    // The number before the formula is already consumed, so "+2H" gives Count 2 and Formula "H",
    // while the 2 in "-H2O" stays in the formula.
    const std::size_t begin = Pos_;
    while (Pos_ < Text_.size() && !IsSign(Peek()) && Peek() != ']') ++Pos_;
    adduct.Formula = Text_.substr(begin, Pos_ - begin);
    if (adduct.Formula.empty() || !(IsLetter(adduct.Formula[0]) || adduct.Formula[0] == '(')) {
      Fail("A formula must follow each + or - inside the brackets, as in [M+H]+ or [M-H2O+H]+");
      return false;
    }
    for (const char c : adduct.Formula)
      if (!IsLetter(c) && !IsDigit(c) && c != '(' && c != ')') {
        Fail("The adduct " + adduct.Formula +
             " may hold only element symbols, whole counts and brackets");
        return false;
      }
    if (std::count(adduct.Formula.begin(), adduct.Formula.end(), '(') !=
        std::count(adduct.Formula.begin(), adduct.Formula.end(), ')')) {
      Fail("The adduct " + adduct.Formula + ": " + kCheckBrackets);
      return false;
    }
    TCHNExp exp;
    std::string parserError;
    if (!ParseFormula(exp, adduct.Formula, parserError, Atoms_)) {
      Fail("The adduct " + adduct.Formula + ": " + parserError);
      return false;
    }
    adduct.Atoms = SumAtoms(exp);
    bool anyAtom = false;
    for (const TElementCount& item : adduct.Atoms.Items()) {
      if (Atoms_.FindAtom(item.Symbol) == nullptr) {
        Fail("The adduct " + adduct.Formula + " holds an undefined atom: " + item.Symbol);
        return false;
      }
      // A count written as zero, as in H0, parses but adds nothing; an adduct made only of such
      // counts is refused below.
      anyAtom = anyAtom || item.Count > 0.0;
    }
    if (!anyAtom) {
      Fail("The adduct " + adduct.Formula + " holds no atom");
      return false;
    }
    return true;
  }

  const std::string& Text_;
  const TAtomTable& Atoms_;
  std::string& Error_;
  std::size_t Pos_ = 0;
};

// The ion written with `plus` and `minus` as the signs inside the brackets and `charge` signs.
std::string IonText(const TIon& ion, std::string_view plus, std::string_view minus,
                    std::string_view negativeCharge) {
  if (ion.Neutral()) return "M";
  std::string text = "[";
  if (ion.Molecules != 1) text += std::to_string(ion.Molecules);
  text += 'M';
  for (const TIonAdduct& adduct : ion.Adducts) {
    text += adduct.Sign > 0 ? plus : minus;
    if (adduct.Count != 1) text += std::to_string(adduct.Count);
    text += adduct.Formula;
  }
  text += ']';
  if (std::abs(ion.Charge) != 1) text += std::to_string(std::abs(ion.Charge));
  if (ion.Charge > 0) {
    text += '+';
  } else {
    text += negativeCharge;
  }
  // Put after the charge sign, where Read accepts it once Normalized has made it a dot.
  if (ion.Radical) text += kBullet;
  return text;
}

}  // namespace

std::string TIon::Text() const {
  return IonText(*this, "+", "-", "-");
}

std::string TIon::WrittenText() const {
  const std::string minus(kUnicodeMinus);
  return IonText(*this, " + ", " " + minus + " ", minus);
}

const std::vector<std::string>& CommonIons() {
  static const std::vector<std::string> ions = {
      "M",        "[M]+",   "[M]+\xE2\x80\xA2", "[M]-",       "[M+H]+",
      "[M+Na]+",  "[M+K]+", "[M+NH4]+",         "[M+H-H2O]+", "[M+2H]2+",
      "[M+3H]3+", "[M-H]-", "[M+Cl]-",          "[M+HCOO]-",  "[2M+H]+"};
  return ions;
}

std::optional<TIon> ParseIon(std::string_view text, const TAtomTable& atoms, std::string& error) {
  const std::string normalized = Normalized(text);
  // No text means the molecule itself, the same as "M"; `error` is left untouched.
  if (normalized.empty() || normalized == "M") return TIon();
  return TIonReader(normalized, atoms, error).Read();
}

std::optional<TComposition> IonComposition(const TComposition& molecule, const TIon& ion,
                                           std::string& error) {
  // All adducts are summed before any count is checked, so their order does not matter and a gain
  // can offset a loss. C2H6O with [M+H-H2O]+ has 6 + 1 - 2 = 5 H and 1 - 1 = 0 O, leaving C2H5.
  TComposition sum;
  for (const TElementCount& item : molecule.Items())
    sum.Add(item.Symbol, item.Count * ion.Molecules);
  for (const TIonAdduct& adduct : ion.Adducts)
    for (const TElementCount& item : adduct.Atoms.Items())
      sum.Add(item.Symbol, adduct.Sign * adduct.Count * item.Count);

  TComposition result;
  for (const TElementCount& item : sum.Items()) {
    if (item.Count < 0.0) {
      // Stays 0 when the molecule lacks the element: benzene with [M-H2O+H]+ reaches -1 O,
      // reported as 1 taken away and 0 held.
      double held = 0.0;
      for (const TElementCount& own : molecule.Items())
        if (own.Symbol == item.Symbol) held = own.Count * ion.Molecules;
      error = "The ion takes away " + FormatGeneral(held - item.Count) + " " + item.Symbol +
              ", but the molecule holds only " + FormatGeneral(held) + " " + item.Symbol;
      return std::nullopt;
    }
    // Elements used up exactly are left out of the result.
    if (item.Count > 0.0) result.Add(item.Symbol, item.Count);
  }
  if (result.Empty()) {
    error = "The ion has no atom left";
    return std::nullopt;
  }
  return result;
}

// Blanks and case are ignored but the rest must match whole: "ei +" counts, "ESI" does not.
bool IsElectronIonisation(std::string_view source) {
  std::string letters;
  for (const char c : source)
    if (c != ' ') letters += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return letters == "EI" || letters == "EI+";
}

std::optional<TIon> DefaultFoundIon(std::string_view source, const TAtomTable& atoms,
                                    std::string& error) {
  // The molecular ion needs no adduct, so it is built directly, without the parser or the table.
  if (IsElectronIonisation(source)) {
    TIon radical;
    radical.Charge = 1;
    radical.Radical = true;
    return radical;
  }
  return ParseIon("[M+H]+", atoms, error);
}

double MassToCharge(double mass, int charge) {
  if (charge == 0) return mass;
  // A positive ion has lost electrons and a negative one gained them, which the signed charge
  // covers: at +2 the result is (mass - 2 electrons) / 2, at -1 it is mass + 1 electron. The
  // divisor is the absolute charge, so m/z stays positive.
  return (mass - charge * kElectronMass) / std::abs(charge);
}

THrmsReport HrmsReport(const TIon& ion, const std::string& formula, double calculated, double found,
                       const THrmsSettings& settings) {
  THrmsReport report;
  report.Found = found;
  // Signed, positive when the found value is the higher: 500.001 against 500 gives 2 ppm.
  // `calculated` must not be zero.
  report.Ppm = (found - calculated) / calculated * 1e6;
  // Judged on the unrounded error, with the limit itself counted as within; the sign of the error
  // plays no part.
  report.Within = std::abs(report.Ppm) <= settings.TolerancePpm;
  report.Line = "Found m/z: " + FormatF4(found) + "; error: " + FormatF2(report.Ppm) + " ppm, " +
                (report.Within ? "within " : "not within ") + FormatGeneral(settings.TolerancePpm) +
                " ppm";
  report.Marker = FormatF4(found) + " (" + FormatF2(report.Ppm) + " ppm)";
  report.Sentence = "HRMS (" + settings.Source + ") m/z: " + ion.WrittenText() + " Calcd for " +
                    formula + " " + FormatFixedWithPoint(calculated, 4) + "; Found " +
                    FormatFixedWithPoint(found, 4) + ".";
  return report;
}
