#include "isotope/reference/mass_polynom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Like terms are found through a hash of the factors instead of comparing every pair of
// members: the members of a raised polynomial number in the thousands.
uint64_t FactorsHash(const TPolynomMember& member) {
  uint64_t h = member.Factors.size();
  for (const TPMember& f : member.Factors) {
    const uint64_t word = (static_cast<uint64_t>(static_cast<uint32_t>(f.Index)) << 32) |
                          static_cast<uint32_t>(f.Exponent);
    h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(f.Data))) *
        0xc2b2ae3d27d4eb4fULL;
  }
  return h ^ (h >> 29);
}

// Collects members into an empty list as they are made, with the outcome of appending them
// all and then collecting like terms: a member with new factors is appended, one whose factors
// are already there is added into that first one, in the order the members arrive.
class TLikeTerms {
 public:
  TLikeTerms(std::vector<TPolynomMember>& members, std::size_t expected) : Members_(members) {
    Members_.reserve(expected);
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    Slots_.assign(size, TSlot{});
  }

  // `member` is copied when its factors are new.
  void Add(const TPolynomMember& member) { Place(member, FactorsHash(member)); }
  void Add(TPolynomMember&& member) { Place(std::move(member), FactorsHash(member)); }

 private:
  // A member's position, with the upper half of its hash to pass over most others unread.
  struct TSlot {
    int32_t At = -1;
    uint32_t Tag = 0;
  };

  template <class TMember>
  void Place(TMember&& member, uint64_t hash) {
    const std::size_t mask = Slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    std::size_t slot = hash & mask;
    for (; Slots_[slot].At >= 0; slot = (slot + 1) & mask) {
      if (Slots_[slot].Tag != tag) continue;
      TPolynomMember& first = Members_[static_cast<std::size_t>(Slots_[slot].At)];
      if (!first.SameFactors(member)) continue;
      first.Coefficient = member.Coefficient + first.Coefficient;
      first.Value = member.Value + first.Value;
      return;
    }
    Slots_[slot] = {static_cast<int32_t>(Members_.size()), tag};
    Members_.push_back(std::forward<TMember>(member));
    if (2 * Members_.size() > Slots_.size()) Grow();
  }

  void Grow() {
    Slots_.assign(Slots_.size() * 2, TSlot{});
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t at = 0; at < Members_.size(); ++at) {
      const uint64_t hash = FactorsHash(Members_[at]);
      std::size_t slot = hash & mask;
      while (Slots_[slot].At >= 0) slot = (slot + 1) & mask;
      Slots_[slot] = {static_cast<int32_t>(at), static_cast<uint32_t>(hash >> 32)};
    }
  }

  std::vector<TPolynomMember>& Members_;
  std::vector<TSlot> Slots_;
};

// Factors strictly ascending in Index, as Normalize leaves them.
bool IsNormalized(const TPolynomMember& member) {
  for (std::size_t i = 1; i < member.Factors.size(); ++i)
    if (member.Factors[i - 1].Index >= member.Factors[i].Index) return false;
  return true;
}

bool AllNormalized(const std::vector<TPolynomMember>& members) {
  return std::all_of(members.begin(), members.end(), IsNormalized);
}

// The factors of `first` followed by those of `second`, normalized, for two normalized
// lists: a merge, where the factor of `first` keeps its Data.
void MergeFactors(const std::vector<TPMember>& first, const std::vector<TPMember>& second,
                  std::vector<TPMember>& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < first.size() && j < second.size()) {
    if (first[i].Index < second[j].Index) {
      out.push_back(first[i++]);
    } else if (second[j].Index < first[i].Index) {
      out.push_back(second[j++]);
    } else {
      out.push_back({first[i].Index, first[i].Exponent + second[j].Exponent, first[i].Data});
      ++i;
      ++j;
    }
  }
  out.insert(out.end(), first.begin() + static_cast<std::ptrdiff_t>(i), first.end());
  out.insert(out.end(), second.begin() + static_cast<std::ptrdiff_t>(j), second.end());
}

// The order of members that Compare finds equal: factor by factor, the lower Index first, then
// the higher Exponent, then the shorter list. Isotopes of equal abundance make runs of equally
// probable compositions, and a cut through such a run must keep the same ones every time.
bool FactorsBefore(const std::vector<TPMember>& a, const std::vector<TPMember>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i].Index != b[i].Index) return a[i].Index < b[i].Index;
    if (a[i].Exponent != b[i].Exponent) return a[i].Exponent > b[i].Exponent;
  }
  return a.size() < b.size();
}

}  // namespace

TPMember& TPolynomMember::AddFactor() {
  TPMember& factor = Factors.emplace_back();
  factor.Index = static_cast<int32_t>(Factors.size() - 1);
  return factor;
}

void TPolynomMember::Assign(const TPolynomMember& source) {
  Factors.assign(source.Factors.begin(), source.Factors.end());
  Coefficient = source.Coefficient;
  Value = source.Value;
}

bool TPolynomMember::SameFactors(const TPolynomMember& other) const {
  if (Factors.size() != other.Factors.size()) return false;
  for (std::size_t i = 0; i < Factors.size(); ++i) {
    const TPMember& a = Factors[i];
    const TPMember& b = other.Factors[i];
    if (a.Index != b.Index || a.Exponent != b.Exponent || a.Data != b.Data) return false;
  }
  return true;
}

void TPolynomMember::Normalize() {
  // A stable sort by Index followed by merging neighbours gives what merging every later
  // factor into the first of its variable and then sorting gives: the first keeps its Data.
  // Members have a handful of factors, so an insertion sort serves.
  auto byIndex = [](const TPMember& a, const TPMember& b) { return a.Index < b.Index; };
  if (Factors.size() <= 32) {
    for (std::size_t i = 1; i < Factors.size(); ++i) {
      const TPMember factor = Factors[i];
      std::size_t j = i;
      for (; j > 0 && factor.Index < Factors[j - 1].Index; --j) Factors[j] = Factors[j - 1];
      Factors[j] = factor;
    }
  } else {
    std::stable_sort(Factors.begin(), Factors.end(), byIndex);
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < Factors.size(); ++i) {
    if (out > 0 && Factors[out - 1].Index == Factors[i].Index) {
      Factors[out - 1].Exponent += Factors[i].Exponent;
    } else {
      Factors[out++] = Factors[i];
    }
  }
  Factors.resize(out);
}

void TPolynomMember::MultiplyBy(const TPolynomMember& other) {
  Coefficient = Coefficient * other.Coefficient;
  Value = Value * other.Value;
  Factors.insert(Factors.end(), other.Factors.begin(), other.Factors.end());
  Normalize();
}

TPolynom::TPolynom(TLog& log, TMemberFilter filter, TMemberEvaluate evaluate,
                   TMemberCompare compare)
    : Log_(&log), Filter_(filter), Evaluate_(evaluate), Compare_(compare) {}

TPolynomMember& TPolynom::AddMember() {
  return Members.emplace_back();
}

void TPolynom::Assign(const TPolynom& source) {
  Members = source.Members;
}

void TPolynom::CollectLikeTerms() {
  std::vector<TPolynomMember> collected;
  collected.reserve(Members.size());
  TLikeTerms terms(collected, Members.size());
  for (TPolynomMember& member : Members) terms.Add(std::move(member));
  Members = std::move(collected);
}

TPolynom TPolynom::Multiply(const TPolynom& other) const {
  TPolynom result = Empty();
  TLikeTerms terms(result.Members, Members.size() + other.Members.size());
  const bool normalized = AllNormalized(Members) && AllNormalized(other.Members);
  TPolynomMember t;
  for (const TPolynomMember& p : Members) {
    for (const TPolynomMember& q : other.Members) {
      if (normalized) {
        MergeFactors(q.Factors, p.Factors, t.Factors);
        t.Coefficient = q.Coefficient * p.Coefficient;
        t.Value = q.Value * p.Value;
      } else {
        t.Assign(q);
        t.MultiplyBy(p);
      }
      if (Filter_ == nullptr || Filter_(t)) terms.Add(t);
    }
  }
  return result;
}

TPolynom TPolynom::Square() const {
  TPolynom result = Empty();
  const std::size_t n = Members.size();
  TLikeTerms terms(result.Members, 2 * n);
  TPolynomMember t;
  for (const TPolynomMember& member : Members) {
    t.Assign(member);
    for (TPMember& factor : t.Factors) factor.Exponent *= 2;
    t.Coefficient = t.Coefficient * t.Coefficient;
    t.Value = t.Value * t.Value;
    if (Filter_ == nullptr || Filter_(t)) terms.Add(t);
  }
  const bool normalized = AllNormalized(Members);
  for (std::size_t i = 0; i < n; ++i) {
    const TPolynomMember& a = Members[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const TPolynomMember& b = Members[j];
      if (normalized) {
        MergeFactors(b.Factors, a.Factors, t.Factors);
      } else {
        t.Assign(b);
        for (const TPMember& factor : a.Factors) t.AddFactor() = factor;
        t.Normalize();
      }
      t.Coefficient = (2.0L * a.Coefficient) * b.Coefficient;
      t.Value = (2.0L * a.Value) * b.Value;
      if (Filter_ == nullptr || Filter_(t)) terms.Add(t);
    }
  }
  return result;
}

struct TPowerMemo::TEntry {
  int16_t Keep;
  int16_t Exponent;
  // No cut on the way: the power is exact, and raising with Keep or more gives it again.
  bool Exact;
  TPolynom Power;
};

TPowerMemo::TPowerMemo() = default;
TPowerMemo::~TPowerMemo() = default;

TPolynom TPolynom::Power(int16_t keep, int16_t exponent) const {
  bool exact = true;
  return RaiseTo(keep, exponent, nullptr, exact);
}

TPolynom TPolynom::Power(int16_t keep, int16_t exponent, TPowerMemo& memo) const {
  if (memo.Base_ != this) {
    memo.Entries_.clear();
    memo.Base_ = this;
  }
  bool exact = true;
  TPolynom power = RaiseTo(keep, exponent, &memo, exact);
  memo.Exact_ = exact;
  return power;
}

TPolynom TPolynom::RaiseTo(int16_t keep, int16_t exponent, TPowerMemo* memo, bool& exact) const {
  if (exponent < 1) Log_->Raise(kExponentBelowOne);
  if (exponent == 1) {
    TPolynom result = Empty();
    result.Assign(*this);
    return result;
  }
  if (exponent == 2) return Square();
  const bool odd = exponent % 2 != 0;
  if (odd && Members.empty()) Log_->Raise(kOddPowerOfEmpty);

  const auto exponent2 = static_cast<int16_t>(exponent / 2);
  TPolynom own = Empty();
  const TPolynom* half = &own;
  if (exponent2 == 1) {
    half = this;  // the copy that raising to 1 would make
  } else if (memo == nullptr) {
    own = RaiseTo(keep, exponent2, nullptr, exact);
  } else {
    // The cut grows with keep, so a power that no cut touched is the same for a larger keep;
    // a square is never cut.
    auto found = std::find_if(
        memo->Entries_.begin(), memo->Entries_.end(), [&](const TPowerMemo::TEntry& e) {
          return e.Exponent == exponent2 && (e.Keep == keep || (e.Exact && e.Keep <= keep));
        });
    if (found == memo->Entries_.end()) {
      bool halfExact = true;
      TPolynom power = RaiseTo(keep, exponent2, memo, halfExact);
      memo->Entries_.push_back({keep, exponent2, halfExact, std::move(power)});
      found = memo->Entries_.end() - 1;
    }
    if (!found->Exact) exact = false;
    half = &found->Power;
  }

  int32_t limit = keep;
  if (odd) limit = keep / static_cast<int32_t>(Members.size());
  if (limit < 5) limit = 5;
  TPolynom square = Empty();
  if (half->Members.size() > static_cast<std::size_t>(limit)) {
    exact = false;
    // KeepFirst on a copy, copying only the members kept.
    TPolynom best = Empty();
    half->CopyFirst(limit, best);
    square = best.Square();
  } else {
    square = half->Square();
  }
  if (!odd) return square;
  return square.Multiply(*this);
}

std::vector<uint32_t> TPolynom::SortedPositions(std::size_t count) const {
  const TMemberCompare compare = Compare_;
  const std::vector<TPolynomMember>& members = Members;
  std::vector<uint32_t> order(members.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  auto before = [compare, &members](uint32_t i, uint32_t j) {
    const TPolynomMember& a = members[i];
    const TPolynomMember& b = members[j];
    const int sign = compare(a, b);
    return sign != 0 ? sign < 0 : FactorsBefore(a.Factors, b.Factors);
  };
  // Members that compare equal and have the same factors keep their order, as a sort of the
  // members themselves would not promise either.
  if (count >= order.size()) {
    std::sort(order.begin(), order.end(), before);
  } else {
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                      order.end(), before);
    order.resize(count);
  }
  return order;
}

void TPolynom::CopyFirst(int32_t count, TPolynom& out) const {
  const std::vector<uint32_t> order = SortedPositions(static_cast<std::size_t>(count));
  out.Members.clear();
  out.Members.reserve(order.size());
  for (const uint32_t at : order) out.Members.push_back(Members[at]);
}

void TPolynom::SortMembers(std::size_t count) {
  const std::vector<uint32_t> order = SortedPositions(count);
  std::vector<TPolynomMember> sorted;
  sorted.reserve(order.size());
  for (const uint32_t at : order) sorted.push_back(std::move(Members[at]));
  Members = std::move(sorted);
}

void TPolynom::Compact(long double threshold) {
  if (Compare_ == nullptr || Evaluate_ == nullptr || Members.empty()) Log_->Raise(kCannotCompact);
  SortMembers(Members.size());
  const long double top = Evaluate_(Members.front());
  if (top == 0.0L) return;
  std::size_t kept = 0;
  while (kept < Members.size() && Evaluate_(Members[kept]) / top >= threshold) ++kept;
  Members.erase(Members.begin() + static_cast<std::ptrdiff_t>(kept), Members.end());
}

void TPolynom::KeepFirst(int32_t count) {
  if (static_cast<int64_t>(Members.size()) < count) return;
  if (Compare_ == nullptr) Log_->Raise(kNoEvaluation);
  SortMembers(count < 0 ? 0 : static_cast<std::size_t>(count));
}
