#pragma once
// The mass polynomial done the plain way: the same operations and results as
// isotope/reference/mass_polynom.h, without the shortcuts. Like terms are found by comparing
// every pair of members, and members carry no value: the owner's hooks work from the factors
// each time.
// Kept as the yardstick that the fast polynomial is tested and measured against.

#include <cstdint>
#include <vector>

#include "isotope/reference/mass_polynom.h"
#include "log/log.h"

namespace plain {

using ::TPMember;

struct TPolynomMember {
  std::vector<TPMember> Factors;
  long double Coefficient = 1.0L;

  void Clear() { Factors.clear(); }
  TPMember& AddFactor();
  void Assign(const TPolynomMember& source);
  bool SameFactors(const TPolynomMember& other) const;
  void Normalize();
  void MultiplyBy(const TPolynomMember& other);
};

using TMemberFilter = bool (*)(const TPolynomMember& member);
using TMemberEvaluate = long double (*)(const TPolynomMember& member);
using TMemberCompare = int (*)(const TPolynomMember& a, const TPolynomMember& b);

class TPolynom {
 public:
  TPolynom(TLog& log, TMemberFilter filter, TMemberEvaluate evaluate, TMemberCompare compare);

  void Clear() { Members.clear(); }
  TPolynomMember& AddMember();
  void Assign(const TPolynom& source);
  void CollectLikeTerms();
  TPolynom Multiply(const TPolynom& other) const;
  TPolynom Square() const;
  TPolynom Power(int16_t keep, int16_t exponent) const;
  void Compact(long double threshold);
  void KeepFirst(int32_t count);

  std::vector<TPolynomMember> Members;

 private:
  TPolynom Empty() const { return TPolynom(*Log_, Filter_, Evaluate_, Compare_); }
  void SortMembers();

  TLog* Log_;
  TMemberFilter Filter_;
  TMemberEvaluate Evaluate_;
  TMemberCompare Compare_;
};

}  // namespace plain
