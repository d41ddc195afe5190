#pragma once
// The mass polynomial: a sparse polynomial in several variables with real coefficients, built
// for isotope combinatorics. Each variable stands for one isotope of one element, so the n-th
// power of (x0 + x1 + ...) lists every isotope composition of n atoms with its multinomial
// count. Powers are cut down to their most significant members on the way, which keeps every
// intermediate result small whatever the exponent.
//
// What a member is worth and which member is the better one belong to the owner: it gives
// them as plain function hooks at construction (the isotope distribution is the only owner).
//
// Besides its coefficient, every member carries a Value: the member evaluated at the owner's
// point (each variable replaced by a number, an isotope's abundance for the distribution).
// The operations keep it in step with the coefficient (products multiply it, like terms add
// it), so an owner whose hooks read Value evaluates each member once, not once per sort
// comparison and once per unit of exponent.

#include <cstdint>
#include <vector>

#include "log/log.h"

// One factor of a member: a variable raised to a power.
struct TPMember {
  int32_t Index = 0;           // the variable; equal Index means the same variable
  int32_t Exponent = 1;        // a new factor is the variable itself
  const void* Data = nullptr;  // the variable's payload, borrowed (an isotope record)
};

// One member (term): Coefficient × Π variable^Exponent.
class TPolynomMember {
 public:
  // Empty: the constant 1 (no factors, Coefficient 1, Value 1).
  TPolynomMember() = default;

  // Drops every factor.
  void Clear() { Factors.clear(); }

  // Appends a factor with Index = its own position, Exponent 1 and no Data, and returns it for
  // the caller to fill in. The reference stays valid until the next factor is added.
  TPMember& AddFactor();

  // Becomes a copy of `source`: its coefficient, value and factors in order.
  void Assign(const TPolynomMember& source);

  // True when both have as many factors and they agree position by position in Index,
  // Exponent and Data.
  bool SameFactors(const TPolynomMember& other) const;

  // Merges the factors of one variable (exponents added; the first one keeps its Data) and
  // sorts the factors by ascending Index. {2^1, 0^3, 2^4} -> {0^3, 2^5}.
  void Normalize();

  // Multiplies by `other`: Coefficient × other's, Value × other's, other's factors appended,
  // then Normalize.
  void MultiplyBy(const TPolynomMember& other);

  std::vector<TPMember> Factors;
  long double Coefficient = 1.0L;
  // Coefficient × Π (the variable's number)^Exponent. The operations below keep it; whoever
  // builds a member by hand sets it (AddElement sets a lone isotope's to its abundance).
  long double Value = 1.0L;
};

// The owner's hooks. Filter: may the member be kept. Evaluate: the member's worth. Compare:
// negative when a stands before b, positive when after, 0 when neither; every sort of the
// members uses it, in place. Members that compare equal are ordered by their factors: factor
// by factor the lower Index first, then the higher Exponent, then the shorter list, so that a
// cut through a run of equally probable compositions (isotopes of equal abundance) keeps the
// same members every time.
using TMemberFilter = bool (*)(const TPolynomMember& member);
using TMemberEvaluate = long double (*)(const TPolynomMember& member);
using TMemberCompare = int (*)(const TPolynomMember& a, const TPolynomMember& b);

inline constexpr const char* kCannotCompact = "Cannot compact the polynom!";
inline constexpr const char* kNoEvaluation = "The evaluation function is not defined!";
inline constexpr const char* kExponentBelowOne =
    "Cannot raise the polynom to a power below 1: the exponent must be 1 or more!";
inline constexpr const char* kOddPowerOfEmpty =
    "Cannot raise a polynom without members to an odd power: it needs at least one member!";

class TPolynom;

// The powers of one polynomial met while raising it, kept so that raising it again with
// another keep reuses the lower powers that both share: the squares, which keep plays no part
// in, and every power that no cut touched on the way, which is exact and so the same for
// every larger keep (the cuts only widen with keep). Bound to the polynomial it was first used
// with; used with another, it starts over.
class TPowerMemo {
 public:
  TPowerMemo();
  ~TPowerMemo();
  TPowerMemo(const TPowerMemo&) = delete;
  TPowerMemo& operator=(const TPowerMemo&) = delete;

  // True when the last power raised through this memo was never cut: it is the exact power,
  // and raising it again with a larger keep gives the same members.
  bool Exact() const { return Exact_; }

 private:
  friend class TPolynom;
  struct TEntry;
  const TPolynom* Base_ = nullptr;
  std::vector<TEntry> Entries_;
  bool Exact_ = false;
};

class TPolynom {
 public:
  // No members. Internal failures are reported through `log` (TLog::Raise, which throws
  // TDebugExeption); every polynomial made from this one reports to the same log and gets the
  // same hooks. Any hook may be null.
  TPolynom(TLog& log, TMemberFilter filter, TMemberEvaluate evaluate, TMemberCompare compare);

  TPolynom(TPolynom&&) = default;
  TPolynom& operator=(TPolynom&&) = default;
  TPolynom(const TPolynom&) = delete;
  TPolynom& operator=(const TPolynom&) = delete;

  void Clear() { Members.clear(); }

  // Appends the constant member 1 and returns it for the caller to fill in; valid until the
  // next member is added.
  TPolynomMember& AddMember();

  // Becomes a copy of the members of `source`, in order; the hooks stay this polynomial's.
  void Assign(const TPolynom& source);

  // Adds up members with the same factors (SameFactors). Each group stands where its first
  // member stood, with the coefficients (and values) added in the order of the members; the
  // other survivors keep their order. No sort.
  void CollectLikeTerms();

  // This × other: for each member p of this (outer) and q of other (inner), q copied and
  // multiplied by p, kept when the filter allows; then like terms collected.
  TPolynom Multiply(const TPolynom& other) const;

  // This²: first each member squared (exponents doubled, coefficient squared), then for each
  // pair i < j the cross member 2·ci·cj with the factors of j then i; filtered like Multiply;
  // then like terms collected. (x0 + x1)² = x0² + x1² + 2·x0·x1, in that order.
  TPolynom Square() const;

  // This^exponent, keeping roughly `keep` (0 or more) best members: exponent 1 gives a copy
  // and 2 the square, whatever keep. Above 2 the half power is raised with the same keep, cut
  // to its `limit` best members (KeepFirst) where limit = max(5, keep), or
  // max(5, keep / number of members) for an odd exponent, squared, and for an odd exponent
  // multiplied by this polynomial. Every level keeps as many members as the top: n atoms of
  // two isotopes spread over about √n compositions at every level, so a narrower cut below
  // the top would clip the binomial spread of a large count (C2000, Br100).
  //   (x0 + x1) with keep 20, exponent 3 -> x0³ + 3·x0²·x1 + 3·x0·x1² + x1³, in that order.
  // Raises kExponentBelowOne for an exponent below 1, and kOddPowerOfEmpty when a polynomial
  // without members would be raised to an odd power of 3 or more (at any level).
  TPolynom Power(int16_t keep, int16_t exponent) const;
  // The same result, reusing and adding to the powers in `memo`.
  TPolynom Power(int16_t keep, int16_t exponent, TPowerMemo& memo) const;

  // Sorts with Compare and drops every member from the first one whose Evaluate divided by
  // the first member's is below `threshold`. Nothing is dropped when the first member is worth
  // 0. Raises kCannotCompact, unchanged, without Compare, without Evaluate or without members.
  void Compact(long double threshold);

  // With `count` members or more: sorts with Compare and keeps the first `count` (none for a
  // negative count). With fewer: nothing, not even the check. Raises kNoEvaluation, unchanged,
  // without Compare.
  void KeepFirst(int32_t count);

  TMemberFilter Filter() const { return Filter_; }
  TMemberEvaluate Evaluate() const { return Evaluate_; }
  TMemberCompare Compare() const { return Compare_; }
  TLog& Log() const { return *Log_; }

  std::vector<TPolynomMember> Members;

 private:
  TPolynom Empty() const { return TPolynom(*Log_, Filter_, Evaluate_, Compare_); }
  // `exact` is cleared when a cut drops members on the way.
  TPolynom RaiseTo(int16_t keep, int16_t exponent, TPowerMemo* memo, bool& exact) const;
  // The positions of the first `count` members (all for more) in the order of Compare and
  // then of the factors.
  std::vector<uint32_t> SortedPositions(std::size_t count) const;
  // `out` becomes the first `count` members in that order, as KeepFirst would leave a copy.
  void CopyFirst(int32_t count, TPolynom& out) const;
  // Sorts the members, keeping the first `count`.
  void SortMembers(std::size_t count);

  TLog* Log_;
  TMemberFilter Filter_;
  TMemberEvaluate Evaluate_;
  TMemberCompare Compare_;
};
