#include "chem/formula_parser.h"

#include <algorithm>
#include <string_view>

#include "chem/numbers.h"

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsCountChar(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

class TParser {
 public:
  TParser(const std::string& text, std::string& error, const TAtomTable& atoms)
      : Text_(text), Error_(error), Atoms_(atoms), Match_(text.size(), npos) {
    // The matching ')' of every '(' in one pass; a group's brackets always match inside the
    // group, so this is the bracket each level's own forward scan would find.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '(') {
        open.push_back(i);
      } else if (text[i] == ')' && !open.empty()) {
        Match_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  // Parses Text_[begin, end) into `level`.
  bool Level(TCHNExp& level, std::size_t begin, std::size_t end, int depth) {
    std::string_view pending;
    std::size_t countBegin = 0, countEnd = 0;
    bool haveSymbol = false;
    auto flush = [&] {
      if (!haveSymbol) return;
      const double count =
          countEnd > countBegin
              ? ReadNumber(std::string_view(Text_).substr(countBegin, countEnd - countBegin))
              : 1.0;
      level.Symbols.push_back({std::string(pending), count});
    };

    std::size_t i = begin;
    while (i < end) {
      const char c = Text_[i];
      if (c == '(') {
        const std::size_t close = Match_[i];
        if (close == npos || close >= end) {
          Error_ = kCheckBrackets;
          return false;
        }
        std::size_t next = close + 1;
        while (next < end && IsCountChar(Text_[next])) ++next;
        if (close > i + 1) {
          if (depth + 1 > kMaxBracketDepth) {
            Error_ = kNestingTooDeep;
            return false;
          }
          level.Groups.emplace_back();
          if (!Level(level.Groups.back(), i + 1, close, depth + 1)) return false;
          if (next > close + 1)
            level.Groups.back().Multiplier =
                ReadNumber(std::string_view(Text_).substr(close + 1, next - close - 1));
        }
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
        const std::size_t length = Atoms_.IsTwoLetterAtom(std::string_view(Text_).substr(
                                       i, std::min<std::size_t>(2, end - i)))
                                       ? 2
                                       : 1;
        pending = std::string_view(Text_).substr(i, length);
        countBegin = countEnd = 0;
        haveSymbol = true;
        i += length;
      } else {
        break;  // an ending character: the rest of the level is ignored
      }
    }
    flush();
    return true;
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  const std::string& Text_;
  std::string& Error_;
  const TAtomTable& Atoms_;
  std::vector<std::size_t> Match_;
};

}  // namespace

bool ParseFormula(TCHNExp& exp, std::string text, std::string& error, const TAtomTable& atoms) {
  std::erase(text, ' ');
  exp.Clear();
  TParser parser(text, error, atoms);
  return parser.Level(exp, 0, text.size(), 0);
}
