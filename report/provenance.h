#pragma once
// What a result was computed with, for a referee who asks: the program, the element table and
// its sources, the electron mass, and the tolerances and widths the calculation used.

#include <optional>
#include <string>
#include <vector>

// The electron mass of kElectronMass and where it comes from.
inline constexpr const char* kElectronMassSource = "CODATA 2018";

struct TProvenance {
  std::string Program;                     // "zelmora-cli 1.0"
  std::string TableFile;                   // the element table read
  std::string TableSources;                // TableSources(TableFile)
  std::optional<double> EaTolerance;       // percent
  std::optional<double> Sigma;             // percent
  std::optional<double> MsTolerancePpm;    // ppm
  std::optional<double> CombineThreshold;  // daltons
  std::string Style;                       // the journal style: "ACS"
};

// The sources the element table's first line states: the text in the last brackets after its
// column names, without the part that points to a file ("see ..."):
//   "Symbol Mass Name ... (IUPAC 2021 abridged weights; AME2020 isotope masses; IUPAC
//   representative isotopic compositions; see tools/README-ptable.md)" -> "IUPAC 2021 abridged
//   weights; AME2020 isotope masses; IUPAC representative isotopic compositions".
// "sources not stated" when the line states none or the file cannot be read.
std::string TableSources(const std::string& tableFile);

// The provenance block, one fact a line, numbers with '.':
//   Computed with zelmora-cli 1.0
//   Element table: /usr/share/zelmora/ptable.dat (IUPAC 2021 abridged weights; ...)
//   Electron mass: 0.000548579909065 Da (CODATA 2018)
//   EA tolerance: 0.4 %; sigma: 0.1 %        (when set)
//   HRMS tolerance: 5 ppm                    (when set)
//   Combining threshold: 0.5 Da              (when set)
//   Style: ACS                               (when set)
std::vector<std::string> ProvenanceLines(const TProvenance& provenance);
