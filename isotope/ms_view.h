#pragma once
// What Calculate Mass adds for mass spectrometry: the ion whose pattern is shown (its formula,
// its m/z), the molecule's monoisotopic, average and most abundant masses, the report of a found
// m/z, and the profile at a resolving power. The pattern itself is calculated as for any
// formula, for the ion's formula; this unit turns it into what the spectrometer shows.

#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "isotope/ion.h"
#include "isotope/isotope_peak.h"
#include "isotope/masses.h"
#include "isotope/profile.h"

// What the user chose beyond the formula.
struct TSpectrumInput {
  // The ion as typed (ParseIon): "" or "M" is the neutral molecule.
  std::string Ion;
  // The m/z the spectrometer found, as typed (ReadTypedNumber: the user's decimal separator
  // or a point); "" for none.
  std::string Found;
  THrmsSettings Hrms;
  // The tolerance of the found m/z in ppm as typed (ReadTypedNumber), in place of
  // Hrms.TolerancePpm; "" keeps that one.
  std::string TolerancePpm;
  // The profile at the resolving power typed (ReadTypedNumber), from the fine structure, or
  // from the nucleon bins where it is too broad to show more (ProfilePattern).
  bool Profile = false;
  std::string ResolvingPower = "10000";
};

struct TSpectrumResult {
  // The ion as read; the neutral molecule (Charge 0) when none was chosen.
  TIon Ion;
  // The molecule's masses and the ion's formula and monoisotopic m/z.
  TMolecularMasses Masses;
  // The centroid of the tallest peak of the pattern combined at 0.5 Da, daltons; m/z for an
  // ion.
  std::optional<double> MostAbundant;
  // The ion a found m/z refers to, its Hill formula and its monoisotopic m/z, set when a found
  // m/z was typed: the ion shown when it carries a charge, else the default of the source
  // (DefaultFoundIon): [M]+• for EI, [M+H]+ for the others. Only the report of the found m/z
  // is the default's; the pattern, its axis and Masses stay the molecule's.
  std::optional<TIon> FoundIon;
  std::string FoundIonFormula;
  std::optional<double> FoundMz;
  // Set when the found m/z is compared with the default [M+H]+ of a source other than EI:
  // "No ion was chosen: the found m/z is compared with [M+H]+, the default for ESI".
  std::optional<std::string> FoundNote;
  // Set when a found m/z (more than 0) was given and its ion has a monoisotopic m/z.
  std::optional<THrmsReport> Hrms;
  // Why a found m/z that was typed gives no report: "The found m/z must be a number above 0",
  // "The tolerance must be a number of ppm above 0, not abc" or "Without whole atoms of
  // isotopic elements the formula has no monoisotopic m/z"; or why the default ion cannot be
  // made ("The default ion [M+H]+ for ESI: The adduct H holds an undefined atom: H").
  std::optional<std::string> FoundRefusal;
  // The profile when asked for (m/z for an ion), or why not: "The resolving power must be a
  // number from 100 to 10000000, not 50".
  std::vector<TProfilePoint> Profile;
  std::optional<std::string> ProfileRefusal;
  // The resolving power the profile was drawn at; none without a profile.
  std::optional<double> ResolvingPower;
  // The chart's mass axis: "mass" for the molecule, "m/z" for an ion.
  std::string MassAxisTitle = "mass";
};

// Reads the ion and makes its composition, the one whose pattern is to be calculated, into
// `patternAtoms`; sets result.Ion and result.Masses, and the report of a found m/z (FoundIon,
// Hrms or FoundRefusal, FoundNote). `molecule` is the formula's composition, every symbol of
// which the table holds. Returns the line that refuses the input: ParseIon's or
// IonComposition's message. A formula that carries its own charge comes as the ion of that
// charge in result.Ion, and the found m/z refers to it as to an ion chosen.
std::optional<std::string> SpectrumAtoms(const TAtomTable& atoms, const TComposition& molecule,
                                         const TSpectrumInput& input, TSpectrumResult& result,
                                         TComposition& patternAtoms);

// Shows a pattern of the ion's formula as the spectrometer sees the ion: every mass m becomes
// (m − z·me)/|z| (MassToCharge); nothing changes for the neutral molecule.
void ToMassToCharge(TPeakList& peaks, int charge);

// The rest of the result from the ion's patterns, both already in m/z (ToMassToCharge):
// `combined` grouped at 0.5 Da for the most abundant mass, `fine` the fine structure for the
// profile (only read when the input asks for one). Sets MostAbundant, Profile or
// ProfileRefusal, and MassAxisTitle.
void FinishSpectrum(const TSpectrumInput& input, const TPeakList& combined, const TPeakList& fine,
                    TSpectrumResult& result);

// The lines above the "Threshold %: " line (MolecularMassLines): the monoisotopic mass or
// m/z, the average and mean masses, and for an ion its average and mean m/z.
std::vector<std::string> SpectrumLines(const TSpectrumResult& result);

// The chart's title: the molecule's Hill formula, the ion as papers write it, and the resolving
// power of a profile: "C8H9NO", "C8H9NO, [M + H]+", "C8H9NO, [M + H]+, R = 10000".
std::string ChartTitle(const TSpectrumResult& result);

// A file name for the pattern, without its suffix: the molecule's Hill formula, and for an ion
// the ion without its brackets and its charge, each after an underscore: "C8H9NO",
// "C8H9NO_M+H_1+", "C8H9NO_M-H_1-", "C8H9NO_M+2H_2+", "C16H18N2O2_2M+Na_1+" (never a character
// that a file system refuses).
std::string PatternFileStem(const TSpectrumResult& result);

// The profile as "mz,intensity" rows after that header row, with six decimals and '.' as the
// decimal point, as the peaks' rows.
std::vector<std::string> ProfileCsvLines(const std::vector<TProfilePoint>& profile);
