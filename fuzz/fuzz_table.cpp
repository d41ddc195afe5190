/*
 * Loads the element table on the first request and hands later calls the same constant object, so
 * the disk is not read again for each fuzz input.
 */
#include "fuzz_table.h"

#include <filesystem>

namespace {

// After the name come pairs of isotope mass and percent abundance, as for Cl 75.76 + 24.24 = 100;
// Tc has no pairs.
constexpr const char* kBuiltInTable =
    "Symbol Mass Name Isotopes\n"
    "H 1.008 Hydrogen 1.00782503223 99.9885 2.01410177812 0.0115\n"
    "C 12.011 Carbon 12 98.93 13.00335483507 1.07\n"
    "N 14.007 Nitrogen 14.00307400443 99.636 15.00010889888 0.364\n"
    "O 15.999 Oxygen 15.99491461957 99.757 16.99913175650 0.038 17.99915961286 0.205\n"
    "S 32.06 Sulfur 31.9720711744 94.99 32.9714589098 0.75 33.967867004 4.25 35.96708071 0.01\n"
    "Cl 35.45 Chlorine 34.968852682 75.76 36.965902602 24.24\n"
    "Br 79.904 Bromine 78.9183376 50.69 80.9162897 49.31\n"
    "Sn 118.71 Tin 111.90482387 0.97 113.9027827 0.66 114.903344699 0.34 115.9017428 14.54 "
    "116.90295398 7.68 117.90160657 24.22 118.90331117 8.59 119.90220163 32.58 121.9034438 "
    "4.63 123.9052766 5.79\n"
    "Tc 97 Technetium\n"
    "F 18.998403162 Fluorine 18.998403162 100\n"
    "Ca 40.078 Calcium 39.962590851 96.941 41.95861783 0.647 42.95876643 0.135 43.9554815 "
    "2.086 45.953689 0.004 47.95252276 0.187\n"
    "D 2.01410177812 Deuterium 2.01410177812 100\n";

TAtomTable MakeTable() {
  TAtomTable atoms;
  std::error_code error;
  const auto shipped =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "ptable.dat";
  // If the link cannot be read, the path shrinks to a bare "ptable.dat" in the working directory;
  // testing the error first keeps that one from being loaded.
  if (!error && std::filesystem::exists(shipped)) {
    try {
      LoadAtoms(shipped.string(), atoms);
      return atoms;
    } catch (const TTableError&) {
      // Drops whatever the failed load left, so the built-in rows go into an empty table.
      atoms = TAtomTable();
    }
  }
  LoadAtomsFromText(kBuiltInTable, "built-in", atoms);
  return atoms;
}

}  // namespace

const TAtomTable& FuzzTable() {
  static const TAtomTable atoms = MakeTable();
  return atoms;
}
