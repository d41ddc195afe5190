// The shipped element table, data/ptable.dat, read as the build copies it beside every
// executable. The reader here is its own (split on blanks), so that a fault in the data is
// not hidden by the same fault in the program's loader. The expected numbers are the IUPAC
// 2021 abridged standard atomic weights and intervals, IUPAC representative isotopic
// compositions and AME2020 isotope masses, written out here by hand.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct TIsotope {
  double Mass = 0.0;
  double Percent = 0.0;
};

struct TLine {
  int LineNumber = 0;
  std::string Text;
  std::vector<std::string> Fields;
  std::string Symbol;
  double Mass = 0.0;
  std::string MassText;
  std::string Name;
  std::vector<TIsotope> Isotopes;
};

std::string ReadTableText() {
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::ifstream file(folder / "ptable.dat", std::ios::binary);
  if (!file) return {};
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A whole field as a number with '.' as decimal point, whatever the locale; nullopt otherwise.
std::optional<double> Number(std::string_view field) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

struct TTable {
  std::string Raw;
  std::string Header;
  std::vector<TLine> Lines;  // the element lines, in file order
  std::map<std::string, const TLine*> BySymbol;
};

const TTable& Table() {
  static const TTable table = [] {
    TTable t;
    t.Raw = ReadTableText();
    std::istringstream in(t.Raw);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      if (++number == 1) {
        t.Header = text;
        continue;
      }
      TLine line;
      line.LineNumber = number;
      line.Text = text;
      line.Fields = Split(text);
      if (line.Fields.size() >= 3) {
        line.Symbol = line.Fields[0];
        line.MassText = line.Fields[1];
        line.Mass = Number(line.Fields[1]).value_or(-1.0);
        line.Name = line.Fields[2];
        for (std::size_t k = 3; k + 1 < line.Fields.size(); k += 2)
          line.Isotopes.push_back(
              {Number(line.Fields[k]).value_or(-1.0), Number(line.Fields[k + 1]).value_or(-1.0)});
      }
      t.Lines.push_back(line);
    }
    for (const TLine& line : t.Lines) t.BySymbol.emplace(line.Symbol, &line);
    return t;
  }();
  return table;
}

const TLine* Find(const std::string& symbol) {
  const auto it = Table().BySymbol.find(symbol);
  return it == Table().BySymbol.end() ? nullptr : it->second;
}

// H..Og in order of atomic number, then deuterium.
const std::vector<std::string> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
    "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og", "D"};

// The elements with no natural isotopic composition: no stable isotope, and none that
// survives in the Earth in a characteristic amount (Th, Pa and U do).
const std::set<std::string> kNoComposition = {"Tc", "Pm", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Np",
                                              "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No",
                                              "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg",
                                              "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

// IUPAC 2021: the standard atomic weights that are intervals [low, high]. The table carries
// the conventional value, and the composition may legitimately give any weight inside.
const std::map<std::string, std::pair<double, double>> kWeightIntervals = {
    {"H", {1.00784, 1.00811}},  {"Li", {6.938, 6.997}},      {"B", {10.806, 10.821}},
    {"C", {12.0096, 12.0116}},  {"N", {14.00643, 14.00728}}, {"O", {15.99903, 15.99977}},
    {"Mg", {24.304, 24.307}},   {"Si", {28.084, 28.086}},    {"S", {32.059, 32.076}},
    {"Cl", {35.446, 35.457}},   {"Ar", {39.792, 39.963}},    {"Br", {79.901, 79.907}},
    {"Tl", {204.382, 204.385}}, {"Pb", {206.14, 207.94}}};

double HalfLastDigit(const std::string& number) {
  const std::size_t point = number.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
  return 0.5 * std::pow(10.0, -decimals);
}

// Mass excess m - A of well-measured nuclides (AME, daltons) along the valley of stability.
// Between them it varies smoothly enough that every natural isotope from A = 12 on lies within
// 0.006 u of the straight line joining its neighbours; a slip in the first three decimals of
// an isotope mass shows as a bigger step.
const std::vector<std::pair<int, double>> kMassExcess = {
    {12, 0.0},         {16, -0.00508538}, {19, -0.00159684}, {23, -0.01023072}, {28, -0.02307347},
    {31, -0.02623800}, {40, -0.03740915}, {56, -0.06506367}, {63, -0.07040228}, {80, -0.08347870},
    {90, -0.0953023},  {107, -0.0949084}, {120, -0.0977984}, {133, -0.0945480}, {142, -0.0922710},
    {158, -0.0758877}, {174, -0.0611336}, {184, -0.0490691}, {197, -0.0334312}, {208, -0.0233475},
    {232, 0.0380558},  {238, 0.0507884}};

double ExpectedMassExcess(int a) {
  for (std::size_t i = 1; i < kMassExcess.size(); ++i) {
    const auto [a0, e0] = kMassExcess[i - 1];
    const auto [a1, e1] = kMassExcess[i];
    if (a >= a0 && a <= a1) return e0 + (e1 - e0) * (a - a0) / (a1 - a0);
  }
  return NAN;
}

double MeanMass(const TLine& line) {
  double mean = 0.0;
  for (const TIsotope& iso : line.Isotopes) mean += iso.Mass * iso.Percent / 100.0;
  return mean;
}

TEST(PtableData, IsPlainAsciiWithSingleBlanksAndLfLineEnds) {
  const std::string& raw = Table().Raw;
  ASSERT_FALSE(raw.empty()) << "ptable.dat missing or empty beside the test executable";
  EXPECT_EQ(raw.back(), '\n') << "the last line must end with LF";
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << int(c) << " at " << i;
  }
  for (const TLine& line : Table().Lines) {
    SCOPED_TRACE("line " + std::to_string(line.LineNumber) + ": " + line.Text);
    EXPECT_FALSE(line.Text.empty());
    EXPECT_EQ(line.Text.find("  "), std::string::npos) << "fields are one blank apart";
    EXPECT_NE(line.Text.front(), ' ');
    EXPECT_NE(line.Text.back(), ' ');
  }
}

TEST(PtableData, HoldsEveryElementInOrderOfAtomicNumberThenDeuterium) {
  ASSERT_FALSE(Table().Header.empty());
  EXPECT_EQ(Split(Table().Header).front(), "Symbol") << "the header is not an element line";
  ASSERT_EQ(Table().Lines.size(), kSymbols.size()) << "118 elements and D after the header";
  for (std::size_t i = 0; i < kSymbols.size(); ++i)
    EXPECT_EQ(Table().Lines[i].Symbol, kSymbols[i]) << "line " << i + 2;
}

TEST(PtableData, EveryLineIsSymbolMassNameAndWholeIsotopePairs) {
  for (const TLine& line : Table().Lines) {
    SCOPED_TRACE(line.Text);
    const std::size_t n = line.Fields.size();
    EXPECT_TRUE(n == 3 || (n >= 5 && n % 2 == 1)) << n << " fields";
    ASSERT_GE(n, 3u);
    EXPECT_TRUE(Number(line.Fields[1]).has_value()) << "mass " << line.Fields[1];
    EXPECT_GT(line.Mass, 0.0);
    for (std::size_t k = 3; k < n; ++k)
      EXPECT_TRUE(Number(line.Fields[k]).has_value()) << "field " << k + 1 << " " << line.Fields[k];
    // names are single English words, capitalised
    ASSERT_FALSE(line.Name.empty());
    EXPECT_TRUE(line.Name[0] >= 'A' && line.Name[0] <= 'Z') << line.Name;
    for (char c : line.Name.substr(1)) EXPECT_TRUE(c >= 'a' && c <= 'z') << line.Name;
  }
}

TEST(PtableData, OnlyElementsWithANaturalCompositionListIsotopes) {
  for (const TLine& line : Table().Lines) {
    SCOPED_TRACE(line.Text);
    if (kNoComposition.count(line.Symbol)) {
      EXPECT_TRUE(line.Isotopes.empty());
      // their Mass is the mass number of the longest-lived isotope
      EXPECT_EQ(line.Mass, std::round(line.Mass));
    } else {
      EXPECT_FALSE(line.Isotopes.empty());
    }
  }
}

TEST(PtableData, IsotopeListsAreOrderedPlausibleAndAddUpTo100Percent) {
  for (const TLine& line : Table().Lines) {
    if (line.Isotopes.empty()) continue;
    SCOPED_TRACE(line.Text);
    double total = 0.0;
    double previous = 0.0;
    for (const TIsotope& iso : line.Isotopes) {
      EXPECT_GT(iso.Percent, 0.0);
      EXPECT_LE(iso.Percent, 100.0);
      EXPECT_GT(iso.Mass, previous) << "isotopes in order of mass";
      // an atomic mass lies within 0.1 u of its mass number for every natural isotope
      EXPECT_LT(std::fabs(iso.Mass - std::round(iso.Mass)), 0.1) << iso.Mass;
      // and near its element's weight: the widest spread, calcium's, puts 48Ca 7.9 u above
      EXPECT_LT(std::fabs(iso.Mass - line.Mass), 10.0) << iso.Mass;
      const int a = static_cast<int>(std::lround(iso.Mass));
      if (a >= 12) {
        EXPECT_NEAR(iso.Mass - a, ExpectedMassExcess(a), 0.008) << iso.Mass;
      }
      previous = iso.Mass;
      total += iso.Percent;
    }
    EXPECT_NEAR(total, 100.0, 0.01);
  }
}

TEST(PtableData, CompositionGivesBackTheAtomicWeight) {
  for (const TLine& line : Table().Lines) {
    if (line.Isotopes.empty()) continue;
    SCOPED_TRACE(line.Text);
    const double mean = MeanMass(line);
    const auto interval = kWeightIntervals.find(line.Symbol);
    if (interval == kWeightIntervals.end()) {
      EXPECT_NEAR(mean, line.Mass, 0.01);
    } else {
      const auto [low, high] = interval->second;
      // the composition gives a weight of normal terrestrial material...
      EXPECT_GE(mean, low);
      EXPECT_LE(mean, high);
      // ...and the conventional value, rounded, lies in the interval too (O 15.999 and
      // Tl 204.38 only by their rounding)
      EXPECT_GE(line.Mass, low - HalfLastDigit(line.MassText));
      EXPECT_LE(line.Mass, high + HalfLastDigit(line.MassText));
    }
  }
}

struct TKnownIsotope {
  double Mass;     // AME2020, daltons
  double Percent;  // IUPAC representative composition
};

struct TKnownElement {
  const char* Symbol;
  const char* Name;
  double Mass;  // IUPAC 2021 abridged weight, or the bracketed mass number
  int IsotopeCount;
  std::vector<TKnownIsotope> Isotopes;  // those checked, in order of mass from the first
};

// Masses agree within 5e-6 u: that tells a right isotope from a neighbour or a typing slip,
// and holds for both AME2016 and AME2020, which differ by up to 3e-5 u for a few heavy ones
// (none of those is listed here).
constexpr double kMassTolerance = 5e-6;

const std::vector<TKnownElement> kKnown = {
    {"H", "Hydrogen", 1.008, 2, {{1.00782503, 99.9885}, {2.01410178, 0.0115}}},
    {"He", "Helium", 4.0026, 2, {{3.01602932, 0.0002}, {4.00260325, 99.9998}}},
    {"Be", "Beryllium", 9.0122, 1, {{9.0121831, 100}}},
    {"Li", "Lithium", 6.94, 2, {{6.0151229, 7.59}, {7.0160034, 92.41}}},
    {"B", "Boron", 10.81, 2, {{10.0129369, 19.9}, {11.0093052, 80.1}}},
    {"C", "Carbon", 12.011, 2, {{12.0, 98.93}, {13.00335484, 1.07}}},
    {"N", "Nitrogen", 14.007, 2, {{14.00307401, 99.636}, {15.00010890, 0.364}}},
    {"O", "Oxygen", 15.999, 3, {{15.99491462, 99.757}, {16.99913176, 0.038}, {17.99915961, 0.205}}},
    {"F", "Fluorine", 18.998, 1, {{18.99840316, 100}}},
    {"Na", "Sodium", 22.990, 1, {{22.98976928, 100}}},
    {"Mg", "Magnesium", 24.305, 3, {{23.98504170, 78.99}}},
    {"Al", "Aluminium", 26.982, 1, {{26.98153841, 100}}},
    {"Si",
     "Silicon",
     28.085,
     3,
     {{27.97692653, 92.223}, {28.97649466, 4.685}, {29.97377014, 3.092}}},
    {"P", "Phosphorus", 30.974, 1, {{30.97376200, 100}}},
    {"S",
     "Sulfur",
     32.06,
     4,
     {{31.97207117, 94.99}, {32.97145891, 0.75}, {33.96786701, 4.25}, {35.96708071, 0.01}}},
    {"Cl", "Chlorine", 35.45, 2, {{34.968852682, 75.76}, {36.965902602, 24.24}}},
    {"Ar",
     "Argon",
     39.95,
     3,
     {{35.96754511, 0.3336}, {37.9627321, 0.0629}, {39.96238312, 99.6035}}},
    {"K",
     "Potassium",
     39.098,
     3,
     {{38.96370649, 93.2581}, {39.96399817, 0.0117}, {40.96182526, 6.7302}}},
    {"Ca", "Calcium", 40.078, 6, {{39.96259085, 96.941}}},
    {"Fe",
     "Iron",
     55.845,
     4,
     {{53.9396082, 5.845}, {55.9349363, 91.754}, {56.9353920, 2.119}, {57.9332744, 0.282}}},
    {"Cu", "Copper", 63.546, 2, {{62.9295977, 69.15}, {64.9277897, 30.85}}},
    {"Zn", "Zinc", 65.38, 5, {{63.9291420, 49.17}}},
    {"Br", "Bromine", 79.904, 2, {{78.9183376, 50.69}, {80.9162890, 49.31}}},
    {"Ag", "Silver", 107.87, 2, {{106.9050915, 51.839}, {108.9047553, 48.161}}},
    {"Sn", "Tin", 118.71, 10, {{111.9048239, 0.97}}},
    {"I", "Iodine", 126.90, 1, {{126.9044719, 100}}},
    {"Xe", "Xenon", 131.29, 9, {}},
    {"Cs", "Caesium", 132.91, 1, {{132.9054520, 100}}},
    {"Pt", "Platinum", 195.08, 6, {}},
    {"Hg", "Mercury", 200.59, 7, {}},
    {"Tl", "Thallium", 204.38, 2, {{202.9723446, 29.52}, {204.9744278, 70.48}}},
    {"Pb",
     "Lead",
     207.2,
     4,
     {{203.9730440, 1.4}, {205.9744657, 24.1}, {206.9758973, 22.1}, {207.9766525, 52.4}}},
    {"Bi", "Bismuth", 208.98, 1, {{208.9803991, 100}}},
    {"Th", "Thorium", 232.04, 2, {{230.0331330, 0.02}, {232.0380550, 99.98}}},
    {"Pa", "Protactinium", 231.04, 1, {{231.0358830, 100}}},
    {"U",
     "Uranium",
     238.03,
     3,
     {{234.0409510, 0.0054}, {235.0439290, 0.7204}, {238.0507875, 99.2742}}},
    {"Tc", "Technetium", 97, 0, {}},
    {"Pm", "Promethium", 145, 0, {}},
    {"Po", "Polonium", 209, 0, {}},
    {"At", "Astatine", 210, 0, {}},
    {"Rn", "Radon", 222, 0, {}},
    {"Fr", "Francium", 223, 0, {}},
    {"Ra", "Radium", 226, 0, {}},
    {"Ac", "Actinium", 227, 0, {}},
    {"Np", "Neptunium", 237, 0, {}},
    {"Pu", "Plutonium", 244, 0, {}},
    {"Am", "Americium", 243, 0, {}},
    {"Og", "Oganesson", 294, 0, {}},
    {"D", "Deuterium", 2.01410178, 1, {{2.01410178, 100}}},
};

TEST(PtableData, KnownElementsHaveTheirIupacValues) {
  for (const TKnownElement& known : kKnown) {
    SCOPED_TRACE(known.Symbol);
    const TLine* line = Find(known.Symbol);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Name, known.Name);
    EXPECT_NEAR(line->Mass, known.Mass, 1e-6);
    ASSERT_EQ(static_cast<int>(line->Isotopes.size()), known.IsotopeCount);
    for (std::size_t i = 0; i < known.Isotopes.size(); ++i) {
      SCOPED_TRACE("isotope " + std::to_string(i + 1));
      EXPECT_NEAR(line->Isotopes[i].Mass, known.Isotopes[i].Mass, kMassTolerance);
      EXPECT_NEAR(line->Isotopes[i].Percent, known.Isotopes[i].Percent, 1e-9);
    }
  }
}

TEST(PtableData, CarbonTwelveIsExactlyTwelve) {
  const TLine* carbon = Find("C");
  ASSERT_NE(carbon, nullptr);
  ASSERT_FALSE(carbon->Isotopes.empty());
  EXPECT_EQ(carbon->Isotopes[0].Mass, 12.0);  // the unit is defined by it
}

TEST(PtableData, DeuteriumIsHydrogenTwo) {
  const TLine* d = Find("D");
  const TLine* h = Find("H");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(d->Isotopes.size(), 1u);
  ASSERT_EQ(h->Isotopes.size(), 2u);
  // one nuclide, one mass: D's weight, its only isotope and hydrogen's heavier isotope
  EXPECT_EQ(d->Mass, d->Isotopes[0].Mass);
  EXPECT_EQ(d->Mass, h->Isotopes[1].Mass);
  EXPECT_EQ(d->Isotopes[0].Percent, 100.0);
}

}  // namespace
