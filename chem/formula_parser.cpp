#include "chem/formula_parser.h"

#include <algorithm>
#include <array>
#include <string_view>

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
    std::string_view pending;
    std::size_t countBegin = 0, countEnd = 0;
    bool haveSymbol = false;
    auto flush = [&] {
      if (!haveSymbol) return;
      const double count = countEnd > countBegin ? Number(countBegin, countEnd) : 1.0;
      if (Notes_ != nullptr) NotePointCount(pending, countBegin, countEnd);
      part->Symbols.push_back({std::string(pending), count});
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
        const std::size_t next = CountEnd(close + 1, end);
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
          Error_ = kCountBeforeSymbol;
          return false;
        }
        if (countEnd == countBegin) countBegin = i;
        countEnd = i + 1;
        ++i;
      } else if (IsLetter(c)) {
        flush();
        // The second character joins only when it is a letter: a table symbol such as "C1"
        // must not turn C12 into C1 with 2.
        const bool two = i + 1 < end && IsLetter(Text_[i + 1]) &&
                         Atoms_.IsTwoLetterAtom(std::string_view(Text_).substr(i, 2));
        const std::size_t length = two ? 2 : 1;
        pending = std::string_view(Text_).substr(i, length);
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

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kCrossed = npos - 1;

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
};

}  // namespace

bool ParseFormula(TCHNExp& exp, std::string text, std::string& error, const TAtomTable& atoms,
                  TFormulaNotes* notes) {
  text = PlainFormulaText(text);
  std::erase(text, ' ');
  exp.Clear();
  if (notes != nullptr) *notes = {};
  TParser parser(text, error, atoms, notes);
  return parser.Level(exp, 0, text.size(), 0);
}
