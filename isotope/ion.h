#pragma once
// Ions as mass spectrometry writes them: the molecule M (or a cluster nM) with adducts added or
// taken away and a charge, [M+H]+, [M+Na]+, [M+H-H2O]+, [M+2H]2+, [M-H]-, [M+HCOO]-, [2M+H]+;
// their formula, their m/z and the sentence that reports a measured m/z in a paper.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/charge.h"  // kElectronMass
#include "chem/composition.h"
#include "chem/element_table.h"

// Numbers written in an ion (the n of nM, the count of an adduct, the charge) lie in this range.
inline constexpr int kMaxIonNumber = 999;

// One adduct: a formula added to the molecule or taken away from it, Count times.
struct TIonAdduct {
  int Sign = 1;         // +1 added, -1 taken away
  int Count = 1;        // the 2 of [M+2H]2+
  std::string Formula;  // as written: "H", "Na", "NH4", "H2O", "HCOO"
  TComposition Atoms;   // the formula's composition, for one adduct
};

struct TIon {
  int Molecules = 1;  // the n of [nM+...]
  std::vector<TIonAdduct> Adducts;
  int Charge = 0;  // signed number of charges; 0 is the neutral molecule itself
  // A radical ion, written with a dot after its charge: the molecule that electron ionisation
  // has robbed of one electron, [M]+•. The dot says how the charge came about; the mass is that
  // of [M]+.
  bool Radical = false;

  bool Neutral() const { return Charge == 0; }
  // The ion as the field types it, in ASCII but for the radical's dot (U+2022): "[M+H]+",
  // "[M+H-H2O]+", "[M+2H]2+", "[M-H]-", "[M]+•"; "M" for the neutral molecule.
  std::string Text() const;
  // The ion as a paper writes it: spaces around the signs inside the brackets and a real minus
  // sign (U+2212) for a taken-away adduct and a negative charge: "[M + H]+", "[M + H − H2O]+",
  // "[M + 2H]2+", "[M − H]−", "[M]+•"; "M" for the neutral molecule.
  std::string WrittenText() const;
};

// The ions a chemist picks most often, in the order a list offers them.
const std::vector<std::string>& CommonIons();

// Reads an ion text. Blanks anywhere are ignored, a minus sign may be '-' or U+2212, and the
// radical's dot '•' (U+2022), '·' (U+00B7) or '.'. An empty text, or "M", is the neutral
// molecule. The grammar:
//   "[" [n] "M" { ("+" | "-") [count] formula } "]" [z] ( ("+" | "-") [dot] | dot ("+" | "-") )
// so that [M]+•, [M]+. and [M]•+ are the same radical cation; n, count and z are whole numbers
// from 1 to 999 and each formula is one of element
// symbols, whole counts and brackets (read by ParseFormula) whose every symbol the table holds.
// Returns the ion, or none with `error` set to a message that says what is wrong and how it is
// written, e.g. for "[M+H]": "The charge must follow ']': its sign, with its number before it
// when it is more than 1, as in [M+H]+ or [M+2H]2+".
std::optional<TIon> ParseIon(std::string_view text, const TAtomTable& atoms, std::string& error);

// The ion's composition: the molecule's composition taken Molecules times, with every adduct
// added or taken away Count times; elements that end at 0 are left out. None, with `error`
// set, when an adduct takes away more of an element than the molecule holds ("The ion takes
// away 1 O, but the molecule holds only 0 O"), or when no atom is left.
//   C8H9NO, [M+H]+ -> C 8, H 10, N 1, O 1;  [2M+Na]+ -> C 16, H 18, N 2, O 2, Na 1
std::optional<TComposition> IonComposition(const TComposition& molecule, const TIon& ion,
                                           std::string& error);

// The m/z of an ion whose formula has the mass `mass` (daltons) and whose charge is `charge`:
// (mass − charge × kElectronMass) / |charge|; `mass` itself for the neutral molecule.
//   C8H10NO (136.07623894), +1 -> 136.07569036
double MassToCharge(double mass, int charge);

// The ion a found m/z is compared with when the molecule itself is shown: the radical cation
// [M]+• for electron ionisation (`source` "EI", or "EI+", in any case), which knocks one electron
// out of the molecule; [M+H]+, the ion the soft sources give most often, for every other source
// (ESI, APCI, APPI, CI, MALDI, FAB or any label). None, with `error` set, when the element table
// lacks hydrogen for [M+H]+.
std::optional<TIon> DefaultFoundIon(std::string_view source, const TAtomTable& atoms,
                                    std::string& error);
// True for the sources whose default ion is the radical cation: electron ionisation.
bool IsElectronIonisation(std::string_view source);

// How a measured m/z is reported.
struct THrmsSettings {
  std::string Source = "ESI";  // the ionisation, as the sentence names it
  double TolerancePpm = 5.0;   // the largest error, in ppm, that journals accept
};

struct THrmsReport {
  double Found = 0.0;   // the found m/z
  double Ppm = 0.0;     // (found − calculated) / calculated × 10^6, against the unrounded m/z
  bool Within = false;  // |Ppm| ≤ the tolerance
  // "Found m/z: 136.0760; error: 2.28 ppm, within 5 ppm" (or "not within 5 ppm"): the found
  // value in "0.0000", the error in "0.00", the tolerance in the general format, all with the
  // user's decimal separator.
  std::string Line;
  // The found m/z as a chart marks it: "136.0760 (2.28 ppm)", the user's decimal separator.
  std::string Marker;
  // "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.": the source, the
  // written ion, the ion's Hill formula without charge, the calculated and found m/z with four
  // decimals and always a decimal point, as journals print them.
  std::string Sentence;
};

// The report of a measured m/z `found` (more than 0) against the ion's calculated monoisotopic
// m/z `calculated`, for the ion `ion` of Hill formula `formula`.
THrmsReport HrmsReport(const TIon& ion, const std::string& formula, double calculated, double found,
                       const THrmsSettings& settings);
