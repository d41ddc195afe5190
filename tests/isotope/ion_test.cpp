/*
 * Each test parses typed ion text against the shipped element table, then hands the resulting ion
 * to one consumer: masses, composition, source default or HRMS report. Parsing and applying an ion
 * to a molecule are separate steps, and either can refuse by returning an empty optional and
 * filling the caller's error string. Most tests walk a table of cases, with SCOPED_TRACE naming
 * the failing row. The optional has to be asserted before it is dereferenced, so a refused ion
 * stops its test with the message instead of reading an empty value.
 */
#include "isotope/ion.h"

#include <gtest/gtest.h>

#include "isotope/masses.h"
#include "ms_fixture.h"

namespace {

// m/z of paracetamol's ions worked by hand from the AME2020 masses of ptable.dat and
// me = 0.000548579909065 u: M = 8 × 12 + 9 × 1.0078250319 + 14.00307400425 + 15.9949146193
// = 135.06841391; [M+H]+ = M + 1.0078250319 − me; [M+Na]+ = M + 22.989769282 − me;
// [M−H]− = M − 1.0078250319 + me; [M+2H]2+ = (M + 2 × 1.0078250319 − 2 me) / 2;
// [M+Cl]− = M + 34.96885269 + me.
TEST(Ion, MassToChargeOfParacetamolIons) {
  const TAtomTable atoms = ShippedTable();
  const TComposition paracetamol = Composition("C8H9NO", atoms);
  // Empty text is the neutral molecule with charge 0, whose m/z must be the plain mass and not a
  // division by zero. Charge divides the whole ion: [M+2H]2+ is (135.06841391 + 2.01565006 −
  // 0.00109716) / 2 = 68.541483.
  const struct {
    const char* Text;
    int Charge;
    const char* Formula;
    double Mz;
  } cases[] = {
      {"", 0, "C8H9NO", 135.068414},
      {"[M+H]+", 1, "C8H10NO", 136.075690},
      {"[M+Na]+", 1, "C8H9NNaO", 158.057635},
      {"[M-H]-", -1, "C8H8NO", 134.061137},
      {"[M\xE2\x88\x92H]\xE2\x88\x92", -1, "C8H8NO", 134.061137},
      {"[M+2H]2+", 2, "C8H11NO", 68.541483},
      {"[M+Cl]-", -1, "C8H9ClNO", 170.037815},
      // 2 M + 1.0078250319 − me
      {"[2M+H]+", 1, "C16H19N2O2", 271.144104},
      // M + 14.00307400425 + 4 × 1.0078250319 − me
      {"[M + NH4]+", 1, "C8H13N2O", 153.102239},
      // M + 1.0078250319 − (2 × 1.0078250319 + 15.9949146193) − me
      {"[M+H-H2O]+", 1, "C8H8N", 118.065125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    const auto ion = ParseIon(c.Text, atoms, error);
    ASSERT_TRUE(ion.has_value()) << error;
    EXPECT_EQ(ion->Charge, c.Charge);
    const auto masses = MolecularMasses(paracetamol, *ion, atoms, error);
    ASSERT_TRUE(masses.has_value()) << error;
    EXPECT_EQ(masses->IonFormula, c.Formula);
    ASSERT_TRUE(masses->MonoisotopicMz.has_value());
    // The tolerance is some 27 times smaller than the electron mass of 0.00055, so an ion computed
    // without its electron correction, or with the wrong sign for it, fails here.
    EXPECT_NEAR(*masses->MonoisotopicMz, c.Mz, 2e-5);
    // This stays the mass of one neutral M whatever the ion, even for [2M+H]+; only the m/z and
    // the ion formula follow the adduct.
    EXPECT_NEAR(*masses->Monoisotopic, 135.068414, 1e-6);
  }
}

TEST(Ion, WrittenAsTypedAndAsPapersPrintIt) {
  const TAtomTable atoms = ShippedTable();
  // One parsed ion has two spellings. Text() is compact with an ASCII minus; WrittenText() puts
  // spaces around the signs inside the brackets and uses the typographic minus. Both drop the
  // spaces as typed and settle on one form of the radical dot. A bare M is accepted without
  // brackets because it has neither adduct nor charge.
  const struct {
    const char* Typed;
    const char* Text;
    const char* Written;
  } cases[] = {
      {"[M]+", "[M]+", "[M]+"},
      {"[M]-", "[M]-", "[M]\xE2\x88\x92"},
      {"[M+H]+", "[M+H]+", "[M + H]+"},
      {" [ M + Na ] + ", "[M+Na]+", "[M + Na]+"},
      {"[M+H-H2O]+", "[M+H-H2O]+", "[M + H \xE2\x88\x92 H2O]+"},
      {"[M+2H]2+", "[M+2H]2+", "[M + 2H]2+"},
      {"[M+3H]3+", "[M+3H]3+", "[M + 3H]3+"},
      {"[M-H]-", "[M-H]-", "[M \xE2\x88\x92 H]\xE2\x88\x92"},
      {"[M+HCOO]-", "[M+HCOO]-", "[M + HCOO]\xE2\x88\x92"},
      {"[2M+K]+", "[2M+K]+", "[2M + K]+"},
      // The radical cation of electron ionisation, its dot typed in ASCII or not, after the
      // sign or before it; written after it.
      {"[M]+\xE2\x80\xA2", "[M]+\xE2\x80\xA2", "[M]+\xE2\x80\xA2"},
      {"[M]+.", "[M]+\xE2\x80\xA2", "[M]+\xE2\x80\xA2"},
      {"[M]\xE2\x80\xA2+", "[M]+\xE2\x80\xA2", "[M]+\xE2\x80\xA2"},
      {"[M] + \xC2\xB7", "[M]+\xE2\x80\xA2", "[M]+\xE2\x80\xA2"},
      {"[M]-.", "[M]-\xE2\x80\xA2", "[M]\xE2\x88\x92\xE2\x80\xA2"},
      {"M", "M", "M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    std::string error;
    const auto ion = ParseIon(c.Typed, atoms, error);
    ASSERT_TRUE(ion.has_value()) << error;
    EXPECT_EQ(ion->Text(), c.Text);
    EXPECT_EQ(ion->WrittenText(), c.Written);
  }
  // Every ion the selector offers reads back as itself.
  for (const std::string& text : CommonIons()) {
    SCOPED_TRACE(text);
    std::string error;
    const auto ion = ParseIon(text, atoms, error);
    ASSERT_TRUE(ion.has_value()) << error;
    // Stricter than being parseable: an entry with spaces, or with '.' for the radical dot, would
    // parse but come back in another spelling and fail.
    EXPECT_EQ(ion->Text(), text);
  }
}

TEST(Ion, MalformedTextsAreRefusedWithWhatIsWrong) {
  const TAtomTable atoms = ShippedTable();
  // The number of a charge stands before its sign, so in [M+2H]+2 the charge ends at '+' and the 2
  // is left over. One radical dot is taken, before or after the sign; a second is left over too.
  // The 1 to 999 range holds for the count of M and for the charge alike.
  const struct {
    const char* Text;
    const char* MessagePart;
  } cases[] = {
      {"M+H", "square brackets"},
      {"(M+H)+", "square brackets"},
      {"[+H]+", "The molecule M must follow '['"},
      {"[m+H]+", "The molecule M must follow '['"},
      {"[0M+H]+", "from 1 to 999, not 0"},
      {"[MH]+", "must follow a + or - sign"},
      {"[M+]+", "A formula must follow each + or -"},
      {"[M+-H]+", "A formula must follow each + or -"},
      {"[M+2]+", "A formula must follow each + or -"},
      {"[M+H", "The closing bracket ']' of the ion is missing"},
      {"[M+H]", "The charge must follow ']'"},
      {"[M+H]2", "The charge must follow ']'"},
      {"[M+2H]+2", "Nothing may follow the charge of the ion: 2"},
      {"[M+H]0+", "from 1 to 999, not 0"},
      {"[M+H]1000+", "from 1 to 999, not 1000"},
      {"[M+H.5]+", "The adduct H.5 may hold only element symbols, whole counts and brackets"},
      {"[M+Xx]+", "The adduct Xx holds an undefined atom: X"},
      {"[M+(H2O]+", "The adduct (H2O: Please, check brackets!"},
      {"[M+H0]+", "The adduct H0 holds no atom"},
      {"[M+H]+ [M+Na]+", "Nothing may follow the charge of the ion: [M+Na]+"},
      {"[M].", "The charge must follow ']'"},
      {"[M]+..", "Nothing may follow the charge of the ion: ."},
      {"[M].+.", "Nothing may follow the charge of the ion: ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // Declared inside the loop so that a message from the row before cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseIon(c.Text, atoms, error).has_value());
    // Matching a part of the message leaves its surrounding wording free to change.
    EXPECT_NE(error.find(c.MessagePart), std::string::npos) << error;
  }
}

// A radical cation weighs what the cation of the same charge weighs, and only its text differs.
TEST(Ion, TheRadicalCationIsTheMoleculeLessOneElectron) {
  const TAtomTable atoms = ShippedTable();
  std::string error;
  const auto radical = ParseIon("[M]+.", atoms, error);
  const auto cation = ParseIon("[M]+", atoms, error);
  ASSERT_TRUE(radical && cation) << error;
  EXPECT_TRUE(radical->Radical);
  EXPECT_FALSE(cation->Radical);
  const TComposition paracetamol = Composition("C8H9NO", atoms);
  const auto masses = MolecularMasses(paracetamol, *radical, atoms, error);
  ASSERT_TRUE(masses.has_value()) << error;
  // The ion formula counts atoms alone, so losing an electron leaves it equal to the molecule's.
  EXPECT_EQ(masses->IonFormula, "C8H9NO");
  // 135.06841391 − 0.00054858
  EXPECT_NEAR(*masses->MonoisotopicMz, 135.06786533, 1e-7);
  // Compared exactly, not within a tolerance: the radical flag must not enter the arithmetic, not
  // even through rounding.
  EXPECT_EQ(*masses->MonoisotopicMz,
            *MolecularMasses(paracetamol, *cation, atoms, error)->MonoisotopicMz);
}

// The ion a found m/z is compared with when none was chosen.
TEST(Ion, TheSourceGivesTheDefaultIon) {
  const TAtomTable atoms = ShippedTable();
  // EI is recognised in either case, with spaces around it and with a trailing '+', but as the
  // whole name: EIS merely begins with it and gets [M+H]+, as does an empty source.
  const struct {
    const char* Source;
    const char* Ion;
  } cases[] = {
      {"EI", "[M]+\xE2\x80\xA2"},
      {"ei", "[M]+\xE2\x80\xA2"},
      {" EI+ ", "[M]+\xE2\x80\xA2"},
      {"ESI", "[M+H]+"},
      {"APCI", "[M+H]+"},
      {"APPI", "[M+H]+"},
      {"CI", "[M+H]+"},
      {"MALDI", "[M+H]+"},
      {"FAB", "[M+H]+"},
      {"nano-ESI", "[M+H]+"},
      {"", "[M+H]+"},
      {"EIS", "[M+H]+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    std::string error;
    const auto ion = DefaultFoundIon(c.Source, atoms, error);
    ASSERT_TRUE(ion.has_value()) << error;
    EXPECT_EQ(ion->Text(), c.Ion);
    EXPECT_EQ(ion->Charge, 1);
  }
  // [M+H]+ needs hydrogen in the table; the radical cation needs nothing.
  TAtomTable carbonOnly;
  // After the name come pairs of isotope mass and abundance in percent, here for carbon 12 and
  // carbon 13.
  LoadAtomsFromText("Symbol Mass Name Isotopes\nC 12.011 Carbon 12 98.93 13.00335483507 1.07\n",
                    "carbon only", carbonOnly);
  std::string error;
  EXPECT_FALSE(DefaultFoundIon("ESI", carbonOnly, error).has_value());
  // The default ion is refused in the same words as a typed adduct with an unknown symbol.
  EXPECT_EQ(error, "The adduct H holds an undefined atom: H");
  EXPECT_TRUE(DefaultFoundIon("EI", carbonOnly, error).has_value());
}

TEST(Ion, CannotTakeAwayWhatTheMoleculeLacks) {
  const TAtomTable atoms = ShippedTable();
  std::string error;
  // Parsing succeeds because it knows nothing of the molecule; the shortage shows when the ion is
  // applied to a composition.
  const auto ion = ParseIon("[M+H-H2O]+", atoms, error);
  ASSERT_TRUE(ion.has_value()) << error;
  // Hydrogen would suffice, 4 + 1 − 2 = 3, so the missing oxygen is what refuses the ion.
  EXPECT_FALSE(IonComposition(Composition("CH4", atoms), *ion, error).has_value());
  EXPECT_EQ(error, "The ion takes away 1 O, but the molecule holds only 0 O");
  const auto hydride = ParseIon("[M-H]-", atoms, error);
  ASSERT_TRUE(hydride.has_value()) << error;
  // Nothing is lacking here, 1 − 1 = 0 H, so this reaches the separate refusal of an ion with no
  // atoms.
  EXPECT_FALSE(IonComposition(Composition("H", atoms), *hydride, error).has_value());
  EXPECT_EQ(error, "The ion has no atom left");
}

TEST(Ion, HillOrder) {
  const TAtomTable atoms = ShippedTable();
  // With carbon present, C comes first, H second and the rest alphabetically; without it
  // everything is alphabetical, H included, hence ClNa and CuH12N4. Repeated symbols and bracketed
  // groups are summed first: Cu(NH3)4 holds 4 N and 12 H.
  const struct {
    const char* Formula;
    const char* Hill;
  } cases[] = {
      {"ONC8H9", "C8H9NO"},    {"NaCl", "ClNa"},      {"H2SO4", "H2O4S"},
      {"CH3CH2Br", "C2H5Br"},  {"ClCH2Cl", "CH2Cl2"}, {"Cu(NH3)4", "CuH12N4"},
      {"BrC6H4Br", "C6H4Br2"}, {"CO2", "CO2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    EXPECT_EQ(HillFormula(Composition(c.Formula, atoms)), c.Hill);
  }
}

TEST(Ion, HrmsSentenceAndPpm) {
  const TAtomTable atoms = ShippedTable();
  std::string error;
  const auto protonated = ParseIon("[M+H]+", atoms, error);
  ASSERT_TRUE(protonated.has_value());
  // (136.0760 − 136.07569036) / 136.07569036 × 10^6 = 2.2755 ppm.
  const THrmsReport report = HrmsReport(*protonated, "C8H10NO", 136.07569036, 136.0760, {});
  EXPECT_NEAR(report.Ppm, 2.2755, 1e-3);
  EXPECT_TRUE(report.Within);
  EXPECT_EQ(report.Sentence,
            "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");
  // The error comes from the unrounded masses. From the printed 136.0757 and 136.0760 it would be
  // 2.20 ppm, not 2.28.
  EXPECT_EQ(report.Line, "Found m/z: 136.0760; error: 2.28 ppm, within 5 ppm");

  // 7.9 ppm low, outside a 5 ppm tolerance but inside 10; another source.
  const auto dehydrated = ParseIon("[M+H-H2O]+", atoms, error);
  ASSERT_TRUE(dehydrated.has_value());
  const THrmsReport apci =
      HrmsReport(*dehydrated, "C8H8N", 118.065125, 118.065125 * (1 - 7.9e-6), {"APCI", 5.0});
  EXPECT_NEAR(apci.Ppm, -7.9, 1e-6);
  // The tolerance applies to the size of the error: a signed comparison would let −7.9 pass as
  // less than 5.
  EXPECT_FALSE(apci.Within);
  EXPECT_EQ(apci.Sentence,
            "HRMS (APCI) m/z: [M + H \xE2\x88\x92 H2O]+ Calcd for C8H8N 118.0651; Found 118.0642.");
  EXPECT_EQ(apci.Line, "Found m/z: 118.0642; error: -7.90 ppm, not within 5 ppm");
  // Nearly the same found mass, still about 7.9 ppm low, passes once the tolerance is 10.
  EXPECT_TRUE(HrmsReport(*dehydrated, "C8H8N", 118.065125, 118.064192, {"ESI", 10.0}).Within);
}

}  // namespace
