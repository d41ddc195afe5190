/*
 * Multiplies, squares and raises polynomials whose members are a coefficient and a list of indexed
 * factors with exponents. Products are normalized so that equal terms have identical factor lists,
 * passed through the optional filter, and then merged by CollectLikeTerms. Power combines these
 * steps recursively and trims intermediate results with KeepFirst. Trimming relies on the owner's
 * compare hook, and Compact on the evaluate hook as well.
 */
#include "isotope/reference/plain_polynom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plain {

// The index is provisionally the factor's position; callers such as Square overwrite it. The
// reference is valid until Factors next grows.
TPMember& TPolynomMember::AddFactor() {
  TPMember& factor = Factors.emplace_back();
  factor.Index = static_cast<int32_t>(Factors.size() - 1);
  return factor;
}

// The source must be another member, because its factors would be gone after Clear.
void TPolynomMember::Assign(const TPolynomMember& source) {
  Clear();
  Coefficient = source.Coefficient;
  for (const TPMember& factor : source.Factors) Factors.push_back(factor);
}

// Compares position by position, so both members need the order that Normalize gives.
bool TPolynomMember::SameFactors(const TPolynomMember& other) const {
  if (Factors.size() != other.Factors.size()) return false;
  for (std::size_t i = 0; i < Factors.size(); ++i) {
    if (Factors[i].Index != other.Factors[i].Index ||
        Factors[i].Exponent != other.Factors[i].Exponent ||
        Factors[i].Data != other.Factors[i].Data)
      return false;
  }
  return true;
}

// Merges factors of equal index by adding exponents and sorts by index: indices 2, 0, 2 with
// exponents 1, 3, 4 become 0, 2 with 3, 5. The merged factor keeps the Data of its first
// occurrence.
void TPolynomMember::Normalize() {
  const std::size_t n = Factors.size();
  std::vector<bool> emptied(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (emptied[i]) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (emptied[j]) continue;
      if (Factors[j].Index == Factors[i].Index) {
        Factors[i].Exponent += Factors[j].Exponent;
        emptied[j] = true;
      }
    }
  }
  std::vector<TPMember> kept;
  for (std::size_t i = 0; i < n; ++i)
    if (!emptied[i]) kept.push_back(Factors[i]);
  std::sort(kept.begin(), kept.end(), [](const TPMember& a, const TPMember& b) {
    const int32_t difference = a.Index != b.Index ? a.Index - b.Index : a.Exponent - b.Exponent;
    return difference < 0;
  });
  Factors = kept;
}

// Must not be called with the member itself, since appending to Factors would invalidate the loop
// over them.
void TPolynomMember::MultiplyBy(const TPolynomMember& other) {
  Coefficient = Coefficient * other.Coefficient;
  for (const TPMember& factor : other.Factors) Factors.push_back(factor);
  Normalize();
}

TPolynom::TPolynom(TLog& log, TMemberFilter filter, TMemberEvaluate evaluate,
                   TMemberCompare compare)
    : Log_(&log), Filter_(filter), Evaluate_(evaluate), Compare_(compare) {}

TPolynomMember& TPolynom::AddMember() {
  return Members.emplace_back();
}

void TPolynom::Assign(const TPolynom& source) {
  Clear();
  for (const TPolynomMember& member : source.Members) AddMember().Assign(member);
}

// The first of several equal terms keeps its place and receives the summed coefficient.
void TPolynom::CollectLikeTerms() {
  const std::size_t n = Members.size();
  std::vector<bool> emptied(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (emptied[i]) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (emptied[j]) continue;
      if (Members[i].SameFactors(Members[j])) {
        Members[i].Coefficient = Members[j].Coefficient + Members[i].Coefficient;
        emptied[j] = true;
      }
    }
  }
  std::vector<TPolynomMember> kept;
  for (std::size_t i = 0; i < n; ++i)
    if (!emptied[i]) kept.push_back(Members[i]);
  Members = kept;
}

TPolynom TPolynom::Multiply(const TPolynom& other) const {
  TPolynom result = Empty();
  for (const TPolynomMember& p : Members) {
    for (const TPolynomMember& q : other.Members) {
      TPolynomMember t;
      t.Assign(q);
      t.MultiplyBy(p);
      if (Filter_ == nullptr || Filter_(t)) result.Members.push_back(t);
    }
  }
  result.CollectLikeTerms();
  return result;
}

// Forms each unordered pair once and doubles its coefficient, so three members need 3 squares and
// 3 cross terms instead of 9 products.
TPolynom TPolynom::Square() const {
  TPolynom result = Empty();
  const std::size_t n = Members.size();
  result.Members.reserve(n + n * (n - 1) / 2);
  for (std::size_t i = 0; i < n; ++i) {
    TPolynomMember t;
    t.Assign(Members[i]);
    // Doubling exponents leaves indices and order alone, so a normalized member needs no further
    // Normalize.
    for (TPMember& factor : t.Factors) factor.Exponent *= 2;
    t.Coefficient = t.Coefficient * t.Coefficient;
    if (Filter_ == nullptr || Filter_(t)) result.Members.push_back(t);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      TPolynomMember t;
      t.Assign(Members[j]);
      // For 3x + 4y the cross term is 2 × 3 × 4 = 24.
      t.Coefficient = (2.0L * Members[i].Coefficient) * Members[j].Coefficient;
      for (const TPMember& source : Members[i].Factors) {
        TPMember& factor = t.AddFactor();
        factor.Index = source.Index;
        factor.Exponent = source.Exponent;
        factor.Data = source.Data;
      }
      t.Normalize();
      if (Filter_ == nullptr || Filter_(t)) result.Members.push_back(t);
    }
  }
  result.CollectLikeTerms();
  return result;
}

// Squares the power of half the exponent and multiplies once more when it is odd: 5 goes through 2
// and 4. `keep` bounds the half before it is squared, not the result, which can have more members.
TPolynom TPolynom::Power(int16_t keep, int16_t exponent) const {
  if (exponent < 1) Log_->Raise(kExponentBelowOne);
  if (exponent == 1) {
    TPolynom result = Empty();
    result.Assign(*this);
    return result;
  }
  if (exponent == 2) return Square();
  // An odd exponent divides by the member count further down, which must not be zero.
  if (exponent % 2 != 0 && Members.empty()) Log_->Raise(kOddPowerOfEmpty);
  const int16_t keep2 = keep;
  TPolynom half = Power(keep2, static_cast<int16_t>(exponent / 2));
  int32_t limit = keep;
  // The extra multiplication can grow the result by the number of members, so the half is cut
  // harder: 1000 to keep with 4 members allows 250.
  if (exponent % 2 != 0) limit = keep / static_cast<int32_t>(Members.size());
  if (limit < 5) limit = 5;
  if (static_cast<int32_t>(half.Members.size()) > limit) half.KeepFirst(limit);
  TPolynom square = half.Square();
  if (exponent % 2 == 0) return square;
  return square.Multiply(*this);
}

// Needs a compare hook, which both callers check for. The tie-breaks fix the order of equal
// members, so a later cut does not depend on how std::sort arranges them.
void TPolynom::SortMembers() {
  const TMemberCompare compare = Compare_;
  std::sort(Members.begin(), Members.end(),
            [compare](const TPolynomMember& a, const TPolynomMember& b) {
              const int order = compare(a, b);
              if (order != 0) return order < 0;
              // Equal probabilities: by the factors, as the fast polynomial orders them.
              const std::size_t n = std::min(a.Factors.size(), b.Factors.size());
              for (std::size_t i = 0; i < n; ++i) {
                if (a.Factors[i].Index != b.Factors[i].Index)
                  return a.Factors[i].Index < b.Factors[i].Index;
                // For the same index the larger exponent comes first.
                if (a.Factors[i].Exponent != b.Factors[i].Exponent)
                  return a.Factors[i].Exponent > b.Factors[i].Exponent;
              }
              return a.Factors.size() < b.Factors.size();
            });
}

void TPolynom::Compact(long double threshold) {
  if (Compare_ == nullptr || Evaluate_ == nullptr || Members.empty()) Log_->Raise(kCannotCompact);
  SortMembers();
  const long double top = Evaluate_(Members[0]);
  // Avoids dividing by zero; the members are then sorted but none is removed.
  if (top == 0.0L) return;
  // Stops at the first ratio under the threshold, which relies on the hook sorting larger values
  // first. Values 0.5, 0.1 and 0.001 with threshold 0.01 keep two members.
  std::size_t i = 0;
  while (i < Members.size() && Evaluate_(Members[i]) / top >= threshold) ++i;
  Members.erase(Members.begin() + static_cast<std::ptrdiff_t>(i), Members.end());
}

void TPolynom::KeepFirst(int32_t count) {
  // With fewer members than `count` the order stays untouched, while an equal number is still
  // sorted.
  if (static_cast<int64_t>(Members.size()) < count) return;
  if (Compare_ == nullptr) Log_->Raise(kNoEvaluation);
  SortMembers();
  // A negative count is taken as 0 and removes all members.
  Members.erase(Members.begin() + std::max<int32_t>(count, 0), Members.end());
}

}  // namespace plain
