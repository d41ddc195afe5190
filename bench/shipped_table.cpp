/*
 * Loads ptable.dat from the executable's own folder on the first call, whatever the working
 * directory.
 */
#include "shipped_table.h"

#include <filesystem>

const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    LoadAtoms((folder / "ptable.dat").string(), table);
    return table;
  }();
  return atoms;
}
