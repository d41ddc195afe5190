#include "chem/formula_parser.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chem/abbreviations.h"
#include "chem/charge.h"
#include "chem/composition.h"
#include "chem/nuclide.h"
#include "chem/numbers.h"
#include "chem/pasted_text.h"

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsCountChar(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// The three kinds of brackets; each is closed by its own kind only.
int OpeningKind(char c) {
  return c == '(' ? 1 : c == '[' ? 2 : c == '{' ? 3 : 0;
}
int ClosingKind(char c) {
  return c == ')' ? 1 : c == ']' ? 2 : c == '}' ? 3 : 0;
}

// Length of the hydrate dot starting at `i`, in UTF-8: the middle dot U+00B7 and its look-alikes
// U+2022 (bullet), U+22C5 (dot operator) and U+2219 (bullet operator); 0 when there is none.
std::size_t DotLength(std::string_view text, std::size_t i) {
  static constexpr std::array<std::string_view, 4> kDots = {"\xC2\xB7", "\xE2\x80\xA2",
                                                            "\xE2\x8B\x85", "\xE2\x88\x99"};
  for (const std::string_view dot : kDots)
    if (text.substr(i, dot.size()) == dot) return dot.size();
  return 0;
}

// The superscript digit starting at `i` (UTF-8): its value, or -1; `length` its bytes.
int SuperscriptDigit(std::string_view text, std::size_t i, std::size_t& length) {
  const auto at = [&](std::string_view glyph) { return text.substr(i, glyph.size()) == glyph; };
  length = 2;
  if (at("\xC2\xB9")) return 1;
  if (at("\xC2\xB2")) return 2;
  if (at("\xC2\xB3")) return 3;
  length = 3;
  if (text.substr(i, 2) == "\xE2\x81" && i + 2 < text.size()) {
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if (third == 0xB0 || (third >= 0xB4 && third <= 0xB9)) return third - 0xB0;
  }
  return -1;
}

class TParser {
 public:
  TParser(const std::string& text, std::string& error, const TAtomTable& atoms,
          TFormulaNotes* notes)
      : Text_(text), Error_(error), Atoms_(atoms), Notes_(notes), Match_(text.size(), npos) {
    // The matching closing bracket of every opening one, in one pass. A closing bracket of a
    // kind that is not open is an ending character, as a lone ')' is. One of a kind that is
    // open but not innermost crosses the brackets opened since ("[(])"): those and its own
    // opening bracket are marked crossed, and reading one of them is the bracket error. Every
    // matched pair thus nests inside its enclosing pair, so this is the bracket each level's
    // own forward scan would find.
    struct TOpen {
      std::size_t At;
      int Kind;
    };
    std::vector<TOpen> open;
    std::array<std::size_t, 4> openOfKind{};
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (const int kind = OpeningKind(text[i])) {
        open.push_back({i, kind});
        ++openOfKind[kind];
      } else if (const int kind = ClosingKind(text[i]); kind != 0 && openOfKind[kind] > 0) {
        bool crossed = false;
        while (open.back().Kind != kind) {
          Match_[open.back().At] = kCrossed;
          --openOfKind[open.back().Kind];
          open.pop_back();
          crossed = true;
        }
        Match_[open.back().At] = crossed ? kCrossed : i;
        --openOfKind[kind];
        open.pop_back();
      }
    }
  }

  // Parses Text_[begin, end) into `level`: its symbols and groups, and after each hydrate dot
  // one more group holding the part up to the next dot, with the dot's number as multiplier.
  bool Level(TCHNExp& level, std::size_t begin, std::size_t end, int depth) {
    TCHNExp* part = &level;
    std::string pending;
    std::size_t countBegin = 0, countEnd = 0;
    bool haveSymbol = false;
    auto flush = [&] {
      if (!haveSymbol) return;
      const double count = countEnd > countBegin ? Number(countBegin, countEnd) : 1.0;
      if (Notes_ != nullptr) NotePointCount(pending, countBegin, countEnd);
      part->Symbols.push_back({pending, count});
      haveSymbol = false;
    };
    // A part that holds nothing (a dot at the start, two dots in a row) is dropped.
    auto endPart = [&] {
      flush();
      if (part != &level && part->Symbols.empty() && part->Groups.empty()) level.Groups.pop_back();
    };

    std::size_t i = begin;
    while (i < end) {
      const char c = Text_[i];
      if (OpeningKind(c) != 0) {
        const std::size_t close = Match_[i];
        if (close == npos || close == kCrossed || close >= end) {
          Error_ = kCheckBrackets;
          return false;
        }
        if (const auto label = c == '[' ? Label(i + 1, close) : std::nullopt) {
          if (!label->Known) return false;
          flush();
          pending = label->Symbol;
          countBegin = countEnd = 0;
          haveSymbol = true;
          i = close + 1;
          continue;
        }
        const std::size_t next = CountEnd(close + 1, end);
        // Fe(III), Cu(I), Pd(0): an oxidation state written after a symbol, not iodine atoms.
        if (c == '(' && haveSymbol && countEnd == countBegin && next == close + 1 &&
            IsOxidationState(std::string_view(Text_).substr(i + 1, close - i - 1))) {
          OxidationStates_.push_back("Read " + Text_.substr(i, close + 1 - i) + " after " +
                                     pending + " as an oxidation state, which adds no atoms.");
          i = close + 1;
          continue;
        }
        if (close > i + 1) {
          if (depth + 1 > kMaxBracketDepth) {
            Error_ = kNestingTooDeep;
            return false;
          }
          part->Groups.emplace_back();
          TCHNExp& group = part->Groups.back();
          if (!Level(group, i + 1, close, depth + 1)) return false;
          if (next > close + 1) group.Multiplier = Number(close + 1, next);
        }
        i = next;
      } else if (const std::size_t dot = DotLength(Text_, i); dot != 0 && i + dot <= end) {
        endPart();
        const std::size_t next = CountEnd(i + dot, end);
        level.Groups.emplace_back();
        part = &level.Groups.back();
        if (next > i + dot) part->Multiplier = Number(i + dot, next);
        countBegin = countEnd = 0;
        i = next;
      } else if (IsCountChar(c)) {
        if (!haveSymbol) {
          Error_ = kCountBeforeSymbol + LabelHint(i, end);
          return false;
        }
        if (countEnd == countBegin) countBegin = i;
        countEnd = i + 1;
        ++i;
      } else if (const TAbbreviation* abbreviation = AbbreviationAt(i, end)) {
        flush();
        const std::size_t after = i + abbreviation->Name.size();
        const std::size_t next = CountEnd(after, end);
        const double times = next > after ? Number(after, next) : 1.0;
        for (const TSymbolCount& atom : AbbreviationAtoms(*abbreviation))
          part->Symbols.push_back({atom.Symbol, atom.Count * times});
        Read(*abbreviation);
        countBegin = countEnd = 0;
        i = next;
      } else if (std::size_t superLength = 0; SuperscriptDigit(Text_, i, superLength) >= 0) {
        // A superscript mass number before a symbol: ¹³C is [13C].
        std::size_t at = i;
        std::string digits;
        while (at < end) {
          const int digit = SuperscriptDigit(Text_, at, superLength);
          if (digit < 0) break;
          digits += static_cast<char>('0' + digit);
          at += superLength;
        }
        const std::size_t symbolLength = SymbolLength(at, end);
        const auto label =
            symbolLength == 0 ? std::nullopt : Label(digits + Text_.substr(at, symbolLength));
        if (!label) {
          if (Notes_ != nullptr) RecordSkipped(begin, i, end, depth);
          break;
        }
        if (!label->Known) return false;
        flush();
        pending = label->Symbol;
        countBegin = countEnd = 0;
        haveSymbol = true;
        i = at + symbolLength;
      } else if (IsLetter(c)) {
        flush();
        // The second character joins only when it is a letter: a table symbol such as "C1"
        // must not turn C12 into C1 with 2.
        const std::size_t length = SymbolLength(i, end);
        pending = Text_.substr(i, length);
        countBegin = countEnd = 0;
        haveSymbol = true;
        i += length;
      } else {
        // An ending character: the rest of the level is ignored.
        if (Notes_ != nullptr) RecordSkipped(begin, i, end, depth);
        break;
      }
    }
    endPart();
    return true;
  }

  // Whether the formula, read with every abbreviation spelled as an element symbol taken as
  // the element, is to be read again with them as the groups: when the rest of it holds carbon,
  // or is a single OH (PrOH, TsOH), as such a group's compounds are.
  bool CollisionsAreGroups(const TCHNExp& asElements) const {
    if (Collisions_.empty()) return false;
    const TComposition composition = SumAtoms(asElements);
    bool carbon = false;
    double collidingAtoms = 0.0;
    std::vector<TElementCount> rest;
    for (const TElementCount& item : composition.Items()) {
      bool colliding = false;
      for (const TAbbreviation* collision : Collisions_)
        colliding = colliding || item.Symbol == collision->Name;
      if (colliding) collidingAtoms += item.Count;
      if (colliding || item.Count == 0.0) continue;
      carbon = carbon || ElementOfSymbol(item.Symbol) == "C";
      rest.push_back(item);
    }
    // Decided on the composition, not on how it was written, so that the formula's text
    // (FormulaText) reads back the same: PrOH, but not Pr2OH or Pr(OH)3.
    const bool hydroxy = collidingAtoms == 1.0 && rest.size() == 2 &&
                         ((rest[0].Symbol == "O" && rest[1].Symbol == "H") ||
                          (rest[0].Symbol == "H" && rest[1].Symbol == "O")) &&
                         rest[0].Count == 1.0 && rest[1].Count == 1.0;
    return carbon || hydroxy;
  }

  // Reads the formula again with the abbreviations spelled as element symbols as the groups.
  void ReadCollisionsAsGroups() {
    CollisionsAsGroups_ = true;
    Expanded_.clear();
    OxidationStates_.clear();
  }

  // The notes on the oxidation states passed over, the abbreviations read and those spelled as
  // element symbols.
  void AddNotes(std::vector<std::string>& notes) const {
    notes.insert(notes.end(), OxidationStates_.begin(), OxidationStates_.end());
    std::string expanded;
    for (const TAbbreviation* abbreviation : Expanded_) {
      if (IsElementToo(*abbreviation, Atoms_)) continue;
      expanded += (expanded.empty() ? "Read " : ", ") + std::string(abbreviation->Name) + " as " +
                  std::string(abbreviation->Formula);
    }
    if (!expanded.empty()) notes.push_back(expanded + ".");
    for (const TAbbreviation* collision : Collisions_) {
      const std::string name(collision->Name);
      const std::string element = ElementName(*Atoms_.FindAtom(name));
      const std::string group =
          std::string(collision->Meaning) + " (" + std::string(collision->Formula) + ")";
      if (CollisionsAsGroups_) {
        notes.push_back("Read " + name + " as " + group + ", not " + element +
                        ": the rest of the formula holds carbon or is OH; " + name +
                        " is read as " + element + " only in a formula without carbon.");
      } else {
        notes.push_back(
            "Read " + name + " as " + element + ": the formula holds no other carbon; for " +
            std::string(collision->Meaning) + " write (" + std::string(collision->Formula) + ").");
      }
    }
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The length of the element symbol starting at the letter at `i`: two letters when the
  // second is a letter and the table holds that exact two-letter symbol (a table symbol such
  // as "C1" must not turn C12 into C1 with 2), else one; 0 when `i` is not a letter.
  std::size_t SymbolLength(std::size_t i, std::size_t end) const {
    if (i >= end || !IsLetter(Text_[i])) return 0;
    const bool two = i + 1 < end && IsLetter(Text_[i + 1]) &&
                     Atoms_.IsTwoLetterAtom(std::string_view(Text_).substr(i, 2));
    return two ? 2 : 1;
  }

  // The abbreviation read at `i`, or nullptr: one spelled as an element symbol is read as the
  // element until the formula is read again with those as groups.
  const TAbbreviation* AbbreviationAt(std::size_t i, std::size_t end) {
    if (!IsLetter(Text_[i])) return nullptr;
    const TAbbreviation* abbreviation =
        LongestAbbreviation(std::string_view(Text_).substr(i, end - i));
    if (abbreviation == nullptr || !IsElementToo(*abbreviation, Atoms_)) return abbreviation;
    if (std::find(Collisions_.begin(), Collisions_.end(), abbreviation) == Collisions_.end())
      Collisions_.push_back(abbreviation);
    return CollisionsAsGroups_ ? abbreviation : nullptr;
  }

  void Read(const TAbbreviation& abbreviation) {
    if (std::find(Expanded_.begin(), Expanded_.end(), &abbreviation) == Expanded_.end())
      Expanded_.push_back(&abbreviation);
  }

  // The atoms of an abbreviation's formula: element symbols (a capital and its small letters)
  // and whole counts.
  static std::vector<TSymbolCount> AbbreviationAtoms(const TAbbreviation& abbreviation) {
    std::vector<TSymbolCount> atoms;
    const std::string_view formula = abbreviation.Formula;
    for (std::size_t i = 0; i < formula.size();) {
      std::size_t j = i + 1;
      while (j < formula.size() && formula[j] >= 'a' && formula[j] <= 'z') ++j;
      TSymbolCount atom{std::string(formula.substr(i, j - i)), 0.0};
      while (j < formula.size() && formula[j] >= '0' && formula[j] <= '9')
        atom.Count = atom.Count * 10 + (formula[j++] - '0');
      if (atom.Count == 0.0) atom.Count = 1.0;
      atoms.push_back(std::move(atom));
      i = j;
    }
    return atoms;
  }

  struct TLabel {
    bool Known = false;  // false: the error is set
    std::string Symbol;  // "[13C]"
  };

  // The isotope label a bracket holds (Text_[from, to): "13C"), or none when the bracket holds
  // anything else, which is then a group.
  std::optional<TLabel> Label(std::size_t from, std::size_t to) const {
    if (from >= to || !(Text_[from] >= '0' && Text_[from] <= '9')) return std::nullopt;
    std::size_t letters = from;
    while (letters < to && Text_[letters] >= '0' && Text_[letters] <= '9') ++letters;
    if (SymbolLength(letters, to) != to - letters) return std::nullopt;
    return Label(Text_.substr(from, to - from));
  }
  // The same for the mass number and symbol as one text: "13C".
  std::optional<TLabel> Label(const std::string& text) const {
    const auto nuclide = ReadNuclideSymbol("[" + text + "]");
    if (!nuclide) return std::nullopt;
    TLabel label;
    label.Symbol = NuclideSymbol(*nuclide);
    const TAtomIni* element = Atoms_.FindAtom(nuclide->Element);
    if (element == nullptr) {
      // An element the table lacks: the composition reports the undefined atom.
      label.Known = true;
      return label;
    }
    if (FindIsotope(*element, nuclide->MassNumber) == nullptr) {
      const std::string list = MassNumbersText(*element);
      Error_ = "The table lists no " + NuclideName(*element, nuclide->MassNumber) + " to label" +
               (list.empty() ? ": it lists no isotopes of " + element->Symbol
                             : ": the isotopes of " + element->Symbol +
                                   " it lists have the mass numbers " + list);
      return label;
    }
    label.Known = true;
    return label;
  }

  // After the message for digits before any symbol: how to write the isotope label that the
  // digits and the symbol after them name, so that 13CH4 is seen to be written [13C]H4 and
  // 2H2O is never taken for D2O.
  std::string LabelHint(std::size_t i, std::size_t end) const {
    std::size_t at = i;
    while (at < end && Text_[at] >= '0' && Text_[at] <= '9') ++at;
    const std::size_t length = SymbolLength(at, end);
    if (at == i || length == 0) return "";
    const auto nuclide =
        ReadNuclideSymbol(std::string("[").append(Text_, i, at - i + length).append("]"));
    if (!nuclide) return "";
    const TAtomIni* element = Atoms_.FindAtom(nuclide->Element);
    if (element == nullptr || FindIsotope(*element, nuclide->MassNumber) == nullptr) return "";
    return " For " + NuclideName(*element, nuclide->MassNumber) + " write " +
           NuclideSymbol(*nuclide) + ".";
  }

  static constexpr std::size_t kCrossed = npos - 1;

  // The oxidation states chemists write in brackets after an atom: 0 and the Roman numerals
  // I to VIII.
  static bool IsOxidationState(std::string_view text) {
    static constexpr std::array<std::string_view, 9> kStates = {"0", "I",  "II",  "III", "IV",
                                                                "V", "VI", "VII", "VIII"};
    return std::find(kStates.begin(), kStates.end(), text) != kStates.end();
  }

  std::size_t CountEnd(std::size_t from, std::size_t end) const {
    while (from < end && IsCountChar(Text_[from])) ++from;
    return from;
  }
  double Number(std::size_t from, std::size_t to) const {
    return ReadNumber(std::string_view(Text_).substr(from, to - from));
  }

  // Each text is kept to kSkippedTextKept bytes (the start of the group and of the skipped
  // text, the end of the read text), so that a thousand nested groups each ending early do not
  // copy the formula a thousand times.
  void RecordSkipped(std::size_t begin, std::size_t stop, std::size_t end, int depth) {
    TSkippedText skipped;
    skipped.InGroup = depth > 0;
    if (skipped.InGroup) skipped.Level = Head(begin - 1, end + 1);
    skipped.Read = Tail(begin, stop);
    skipped.Skipped = Head(stop, end);
    Notes_->Skipped.push_back(std::move(skipped));
  }
  // A count such as the 4.5 of CuSO4.5H2O, followed by a symbol or a group.
  void NotePointCount(std::string_view symbol, std::size_t begin, std::size_t end) {
    const std::string_view count = std::string_view(Text_).substr(begin, end - begin);
    const std::size_t point = count.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == count.size() ||
        count[point + 1] == '0' || count.find('.', point + 1) != std::string_view::npos)
      return;
    if (end >= Text_.size() || !(IsLetter(Text_[end]) || OpeningKind(Text_[end]) != 0)) return;
    Notes_->PointCounts.push_back({std::string(symbol), std::string(count), Tail(0, begin + point),
                                   Head(begin + point + 1, Text_.size())});
  }
  std::string Head(std::size_t from, std::size_t to) const {
    to = std::min(to, from + kSkippedTextKept);
    while (to < Text_.size() && to > from && IsContinuation(Text_[to])) --to;
    return Text_.substr(from, to - from);
  }
  std::string Tail(std::size_t from, std::size_t to) const {
    if (to - from > kSkippedTextKept) from = to - kSkippedTextKept;
    while (from < to && IsContinuation(Text_[from])) ++from;
    return Text_.substr(from, to - from);
  }
  static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

  const std::string& Text_;
  std::string& Error_;
  const TAtomTable& Atoms_;
  TFormulaNotes* Notes_;
  std::vector<std::size_t> Match_;
  // The abbreviations read, and those spelled as element symbols met, in reading order.
  std::vector<const TAbbreviation*> Expanded_;
  std::vector<const TAbbreviation*> Collisions_;
  bool CollisionsAsGroups_ = false;
  std::vector<std::string> OxidationStates_;  // one note each, in reading order
};

}  // namespace

bool ParseFormula(TCHNExp& exp, std::string text, std::string& error, const TAtomTable& atoms,
                  TFormulaNotes* notes) {
  text = PlainFormulaText(text);
  exp.Clear();
  if (notes != nullptr) *notes = {};
  const TChargeReading charge = ReadCharge(text, atoms);
  if (charge.Refusal) {
    error = *charge.Refusal;
    return false;
  }
  text.resize(charge.BodyLength);
  std::erase(text, ' ');
  TParser parser(text, error, atoms, notes);
  if (!parser.Level(exp, 0, text.size(), 0)) return false;
  if (parser.CollisionsAreGroups(exp)) {
    exp.Clear();
    if (notes != nullptr) *notes = {};
    parser.ReadCollisionsAsGroups();
    if (!parser.Level(exp, 0, text.size(), 0)) return false;
  }
  exp.Charge = charge.Charge;
  if (notes != nullptr) {
    if (!charge.Note.empty()) notes->Readings.push_back(charge.Note);
    parser.AddNotes(notes->Readings);
  }
  return true;
}
