// Calculate CHN of formulas as chemists type them: charges, isotope labels and abbreviations,
// each weighed against a hand calculation from the shipped ptable.dat.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chem/charge.h"
#include "chem/chn_command.h"
#include "chem/numbers.h"
#include "fixture_table.h"

namespace {

// The atomic weights of ptable.dat, its isotope masses (13C, 2H = D, 15N, 18O, 34S) and the
// electron's mass (CODATA 2018), as the hand calculations below use them.
constexpr double H = 1.008, C = 12.011, N = 14.007, O = 15.999, F = 18.998, Na = 22.990,
                 Si = 28.085, P = 30.974, S = 32.06, Cl = 35.45, Ca = 40.078, Cr = 51.996,
                 Mn = 54.938, Fe = 55.845, Cu = 63.546, I = 126.90, Pd = 106.42, Pr = 140.91,
                 Ac = 227;
constexpr double C13 = 13.00335483534, H2 = 2.01410177784, N15 = 15.0001088983, O18 = 17.9991596121,
                 S34 = 33.96786701;
constexpr double me = 0.000548579909065;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(CalculateCHNNotation, WeighsChargesLabelsAndAbbreviationsAsChemistsWriteThem) {
  const struct {
    const char* Formula;
    double Weight;     // by hand from ptable.dat
    const char* Note;  // a note that must be among the command's notes
  } cases[] = {
      // Charges: the atoms less the electrons a cation lost, plus those an anion gained.
      {"Ca2+", Ca - 2 * me,
       "Ca2+ was read as Ca with charge 2+; for Ca2 with charge 1+ write Ca2^+."},
      {"Ca^2+", Ca - 2 * me, "was read as Ca with charge 2+."},
      {"Fe3+", Fe - 3 * me, "read as Fe with charge 3+"},
      {"Fe++", Fe - 2 * me, "read as Fe with charge 2+"},
      {"Fe(3+)", Fe - 3 * me, "read as Fe with charge 3+"},
      {"Fe(+3)", Fe - 3 * me, "read as Fe with charge 3+"},
      {"Fe^+3", Fe - 3 * me, "read as Fe with charge 3+"},
      {"Ca\xC2\xB2\xE2\x81\xBA", Ca - 2 * me, "read as Ca with charge 2+"},  // Ca²⁺
      {"Cl\xE2\x81\xBB", Cl + me, "read as Cl with charge 1-"},              // Cl⁻
      {"Cl\xE2\x88\x92", Cl + me, "read as Cl with charge 1-"},              // U+2212
      {"Na+", Na - me, "Na+ was read as Na with charge 1+."},
      {"O2-", O + 2 * me, "for O2 with charge 1- write O2^-"},
      {"[Fe(CN)6]4-", Fe + 6 * C + 6 * N + 4 * me,
       "read as [Fe(CN)6] with charge 4-; for [Fe(CN)6]4 with charge 1- write [Fe(CN)6]4^-"},
      {"Fe(CN)64-", Fe + 6 * C + 6 * N + 4 * me, "read as Fe(CN)6 with charge 4-"},
      {"[Cu(H2O)6]2+", Cu + 12 * H + 6 * O - 2 * me, "read as [Cu(H2O)6] with charge 2+"},
      {"SO4 2-", S + 4 * O + 2 * me, "SO4 2- was read as SO4 with charge 2-."},
      {"SO42-", S + 4 * O + 2 * me,
       "read as SO4 with charge 2-; for SO42 with charge 1- write SO42^-"},
      {"SO4^2-", S + 4 * O + 2 * me, "read as SO4 with charge 2-"},
      {"PO4 3-", P + 4 * O + 3 * me, "read as PO4 with charge 3-"},
      {"PO43-", P + 4 * O + 3 * me, "read as PO4 with charge 3-"},
      {"Cr2O72-", 2 * Cr + 7 * O + 2 * me, "read as Cr2O7 with charge 2-"},
      {"NH4+", N + 4 * H - me, "read as NH4 with charge 1+; for NH with charge 4+ write NH^4+"},
      {"NH4^+", N + 4 * H - me, "read as NH4 with charge 1+"},
      {"CH3+", C + 3 * H - me, "read as CH3 with charge 1+"},
      {"NO3-", N + 3 * O + me, "read as NO3 with charge 1-"},
      {"C6H6+H2O", 6 * C + 6 * H, "\"+H2O\" was not read"},  // a sign inside is no charge
      // Isotope labels: the nuclide's own mass; D as today.
      {"[13C]6H12O6", 6 * C13 + 12 * H + 6 * O, "[13C] is carbon-13"},
      {"C5[13C]H12O6", 5 * C + C13 + 12 * H + 6 * O, "[13C] is carbon-13"},
      {"\xC2\xB9\xC2\xB3"
       "CH4",
       C13 + 4 * H, "[13C] is carbon-13"},  // ¹³CH4
      {"[13C]H4", C13 + 4 * H, "one isotope in the pattern"},
      {"H2[18O]", 2 * H + O18, "[18O] is oxygen-18"},
      {"[2H]2O", 2 * H2 + O, "[2H] is hydrogen-2"},
      {"[15N]H4Cl", N15 + 4 * H + Cl, "[15N] is nitrogen-15"},
      {"[34S]O2", S34 + 2 * O, "[34S] is sulfur-34"},
      {"CD3OD", C + 4 * H2 + O, "D is hydrogen-2"},
      {"[13C]H3COO-", C13 + C + 3 * H + 2 * O + me, "read as [13C]H3COO with charge 1-"},
      // Abbreviations, the longest first; those spelled as elements by the rest's carbon.
      {"Pd(OAc)2", Pd + 2 * (2 * C + 3 * H + 2 * O), "Read OAc as C2H3O2."},
      {"Et3N", 3 * (2 * C + 5 * H) + N, "Read Et as C2H5."},
      {"Boc2O", 2 * (5 * C + 9 * H + 2 * O) + O, "Read Boc as C5H9O2."},
      {"Me3SiCl", 3 * (C + 3 * H) + Si + Cl, "Read Me as CH3."},
      {"PhMe", 6 * C + 5 * H + C + 3 * H, "Read Ph as C6H5, Me as CH3."},
      {"DMF", 3 * C + 7 * H + N + O, "Read DMF as C3H7NO."},
      {"EtOAc", 4 * C + 8 * H + 2 * O, "Read EtOAc as C4H8O2."},
      {"tBuOH", 4 * C + 9 * H + O + H, "Read tBu as C4H9."},
      {"Cp*2Fe", 2 * (10 * C + 15 * H) + Fe, "Read Cp* as C10H15."},
      {"Cu(OTf)2", Cu + 2 * (C + 3 * F + 3 * O + S), "Read OTf as CF3O3S."},
      {"Ac2O3", 2 * Ac + 3 * O,
       "Read Ac as actinium: the formula holds no other carbon; for "
       "acetyl write (C2H3O)."},
      {"AcOMe", 2 * C + 3 * H + O + O + C + 3 * H, "Read Ac as acetyl (C2H3O), not actinium"},
      {"PrOH", 3 * C + 7 * H + O + H, "Read Pr as propyl (C3H7), not praseodymium"},
      {"PrCl3", Pr + 3 * Cl, "Read Pr as praseodymium"},
      {"Pr(OH)3", Pr + 3 * (O + H), "Read Pr as praseodymium"},
      {"[Fe(bpy)3]2+", Fe + 3 * (10 * C + 8 * H + 2 * N) - 2 * me, "Read bpy as C10H8N2."},
      // Oxidation states after a symbol add no atoms; elsewhere the bracket is a group.
      {"Fe(III)Cl3", Fe + 3 * Cl,
       "Read (III) after Fe as an oxidation state, which adds no atoms."},
      {"Cu(I)", Cu, "Read (I) after Cu as an oxidation state"},
      {"Mn(IV)O2", Mn + 2 * O, "Read (IV) after Mn as an oxidation state"},
      {"Pd(0)(PPh3)4", Pd + 4 * (P + 3 * (6 * C + 5 * H)),
       "Read (0) after Pd as an oxidation state"},
      {"Cr(VI)O3", Cr + 3 * O, "Read (VI) after Cr as an oxidation state"},
      {"Fe2(III)", 2 * Fe + 3 * I, ""},
      {"Fe(III)2", Fe + 6 * I, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TCHNResult result = CalculateCHN(ShippedTable(), {c.Formula, "", "", ""});
    ASSERT_FALSE(result.InputError) << Joined(result.Lines);
    double weight = -1;
    for (const std::string& line : result.Lines)
      if (line.starts_with("Molecular Weight: ")) weight = ReadNumber(line.substr(18));
    // Built with nuclide or electron masses, the weight is printed to 3 decimals.
    EXPECT_NEAR(weight, c.Weight, result.NuclideMasses ? 0.0005 + 1e-9 : 1e-9);
    EXPECT_NE(Joined(result.Notes).find(c.Note), std::string::npos) << Joined(result.Notes);
  }
}

TEST(CalculateCHNNotation, ChargedFormulasGiveTheirIonsMassesAndTheirAtomsPercentages) {
  // SO4^2-: 96.056 of atoms and two electrons; 31.9720711735 + 4 × 15.9949146193 of 32S and
  // 16O; per charge for the m/z line.
  const TCHNResult sulfate = CalculateCHN(ShippedTable(), {"SO4^2-", "", "", ""});
  const double mono = 31.9720711735 + 4 * 15.9949146193 + 2 * me;
  EXPECT_EQ(sulfate.Lines,
            (std::vector<std::string>{"Calculated (S1 O4 ): ", "  S: 33.38; O: 66.62; ",
                                      "Molecular Weight: " + FormatFixed(S + 4 * O + 2 * me, 3),
                                      "Monoisotopic Mass: " + FormatF4(mono),
                                      "m/z: " + FormatF4(mono / 2)}));
  EXPECT_EQ(FormatF4(mono / 2), "47.9764");
  EXPECT_NE(Joined(sulfate.Notes)
                .find("With charge 2- the weights are those of the atoms plus 2 "
                      "electrons"),
            std::string::npos);
  // NH4+ has one charge: no m/z line; its percentages are those of NH4.
  const TCHNResult ammonium = CalculateCHN(ShippedTable(), {"NH4+", "", "", ""});
  EXPECT_EQ(ammonium.Lines.back(),
            "Monoisotopic Mass: " + FormatF4(14.00307400425 + 4 * 1.0078250319 - me));
  EXPECT_EQ(*ammonium.CHNText, "CHN calc.: C: 0.00; H: " + FormatF2(4 * H / (N + 4 * H) * 100) +
                                   "; N: " + FormatF2(N / (N + 4 * H) * 100) + ";");
}

TEST(CalculateCHNNotation, LabelledAtomsCountAsTheirElementByTheirOwnMass) {
  // CD3OD: 4 D of 2.01410177784 are hydrogen; 8.05640711136 / 36.06640711136 = 22.34 %.
  const TCHNResult methanol = CalculateCHN(ShippedTable(), {"CD3OD", "", "", ""});
  EXPECT_EQ(*methanol.CHNText, "CHN calc.: C: 33.30; H: 22.34; N: 0.00;");
  // [13C]6H12O6: 78.02012901204 of carbon-13 in 186.11012901204.
  const TCHNResult glucose = CalculateCHN(ShippedTable(), {"[13C]6H12O6", "", "", ""});
  EXPECT_EQ(*glucose.CHNText, "CHN calc.: C: 41.92; H: 6.50; N: 0.00;");
  EXPECT_EQ(glucose.Lines.back(),
            "Monoisotopic Mass: " + FormatF4(6 * C13 + 12 * 1.0078250319 + 6 * 15.9949146193));
  EXPECT_EQ(glucose.Lines.back(), "Monoisotopic Mass: 186.0835");
}

TEST(CalculateCHNNotation, RefusesWhatCannotBeReadAndSaysHowToWriteIt) {
  const struct {
    const char* Formula;
    const char* Message;
  } cases[] = {
      // A mass number without brackets stays the error, and is never taken for a count.
      {"13CH4", "Number of fragments should follow the fragment! For carbon-13 write [13C]."},
      {"2H2O", "Number of fragments should follow the fragment! For hydrogen-2 write [2H]."},
      {"18OH2", "Number of fragments should follow the fragment! For oxygen-18 write [18O]."},
      {"[14C]H4",
       "The table lists no carbon-14 to label: the isotopes of C it lists have the mass numbers "
       "12, 13"},
      {"[227Ac]2O3", "The table lists no actinium-227 to label: it lists no isotopes of Ac"},
      {"SO4^2", kChargeForm},
      {"SO4^", kChargeForm},
      {"Fe(0+)", "A charge of 0 is written by leaving the charge out"},
      {"SO4 1000-", "A charge may be at most 999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TCHNResult result = CalculateCHN(ShippedTable(), {c.Formula, "", "", ""});
    EXPECT_TRUE(result.InputError);
    EXPECT_EQ(result.Lines, std::vector<std::string>{c.Message});
  }
}

}  // namespace
