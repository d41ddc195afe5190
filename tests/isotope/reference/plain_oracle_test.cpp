// The fast polynomial code held to the plain version (isotope/reference), which evaluates
// every probability from the factors and collects like terms pair by pair: the same members,
// within 1e-12 relative.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "isotope/reference/isotope_distribution.h"
#include "isotope/reference/plain_distribution.h"
#include "tests/isotope/isotope_fixture.h"

namespace {

using PlainOracleTest = IsotopeTest;

void ExpectClose(long double fast, long double plain, double relative) {
  if (plain == 0) {
    EXPECT_EQ(fast, 0);
  } else {
    EXPECT_NEAR(static_cast<double>(fast / plain), 1.0, relative)
        << static_cast<double>(fast) << " against " << static_cast<double>(plain);
  }
}

// Factor by factor: the lower Index first, then the higher Exponent, then the shorter list.
bool FactorsBefore(const std::vector<TPMember>& a, const std::vector<TPMember>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i].Index != b[i].Index) return a[i].Index < b[i].Index;
    if (a[i].Exponent != b[i].Exponent) return a[i].Exponent > b[i].Exponent;
  }
  return a.size() < b.size();
}

// Members of equal probability stand in the order of their factors in both versions, but two
// compositions can be equally probable in exact arithmetic and still not in long double, and
// not the same way in both: A9 has 768·a0²a1³a2²a4a7 and 1024·a0²a1²a2²a4a7², equal since
// 768 × 12 % = 1024 × 9 %, which the plain version multiplies out one abundance at a time to
// values 1 ulp apart while the fast one gets them exactly equal. So the members are compared
// one by one wherever the plain probabilities differ by more than 1e-12 relative, and a run of
// members closer than that is compared as a set (both runs in the order of their factors).
TEST_F(PlainOracleTest, PowersHaveTheSameMembersInTheSameOrder) {
  const TAtomTable atoms = IsotopeTable();
  const struct {
    const char* Symbol;
    int16_t Count;
  } cases[] = {{"C", 6}, {"H", 3000}, {"O", 600}, {"S", 20}, {"S", 1501}, {"Br", 77}, {"A", 9}};
  for (const auto& c : cases) {
    const std::vector<TIsotopeIni>& isotopes = *atoms.FindAtom(c.Symbol)->Isotopes;
    TPolynom fast(*Log, nullptr, MemberProbability, CompareProbability);
    plain::TPolynom slow(*Log, nullptr, plain::MemberProbability, plain::CompareProbability);
    for (std::size_t i = 0; i < isotopes.size(); ++i) {
      TPolynomMember& member = fast.AddMember();
      member.Factors = {{static_cast<int32_t>(i), 1, &isotopes[i]}};
      member.Value = isotopes[i].Abundance;
      slow.AddMember().Factors = member.Factors;
    }
    for (const int16_t keep : {int16_t{20}, int16_t{50}, int16_t{90}}) {
      SCOPED_TRACE(std::string(c.Symbol) + std::to_string(c.Count) + " keep " +
                   std::to_string(keep));
      TPolynom a = fast.Power(keep, c.Count);
      plain::TPolynom b = slow.Power(keep, c.Count);
      a.Compact(0.00001L);
      b.Compact(0.00001L);
      ASSERT_EQ(a.Members.size(), b.Members.size());
      for (std::size_t run = 0; run < b.Members.size();) {
        std::size_t end = run + 1;
        while (end < b.Members.size() &&
               std::fabs(static_cast<double>(plain::MemberProbability(b.Members[end]) /
                                             plain::MemberProbability(b.Members[end - 1])) -
                         1.0) <= 1e-12)
          ++end;
        auto byFactors = [](const auto& x, const auto& y) {
          return FactorsBefore(x.Factors, y.Factors);
        };
        const auto from = static_cast<std::ptrdiff_t>(run), to = static_cast<std::ptrdiff_t>(end);
        std::sort(a.Members.begin() + from, a.Members.begin() + to, byFactors);
        std::sort(b.Members.begin() + from, b.Members.begin() + to, byFactors);
        for (std::size_t m = run; m < end; ++m) {
          SCOPED_TRACE(m);
          ASSERT_EQ(a.Members[m].Factors.size(), b.Members[m].Factors.size());
          for (std::size_t f = 0; f < a.Members[m].Factors.size(); ++f) {
            EXPECT_EQ(a.Members[m].Factors[f].Index, b.Members[m].Factors[f].Index);
            EXPECT_EQ(a.Members[m].Factors[f].Exponent, b.Members[m].Factors[f].Exponent);
            EXPECT_EQ(a.Members[m].Factors[f].Data, b.Members[m].Factors[f].Data);
          }
          ExpectClose(a.Members[m].Coefficient, b.Members[m].Coefficient, 1e-15);
          ExpectClose(MemberProbability(a.Members[m]), plain::MemberProbability(b.Members[m]),
                      1e-12);
        }
        run = end;
      }
    }
  }
}

}  // namespace
