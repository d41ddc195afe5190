/*
 * Supplies the starting solvent list and keeps a list in name order as rows are added. Insertion
 * uses a binary search, so the list must already be sorted by the same case-insensitive order, as
 * the default rows are.
 */
#include "fit/solvents.h"

#include <algorithm>

const std::vector<TSolventRow>& DefaultSolventRows() {
  // Dimethyl sulfoxide is (CH3)2SO.
  static const std::vector<TSolventRow> rows = {
      {"Acetonitrile", "CH3CN", true}, {"Benzene", "C6H6", true}, {"Chloroform", "CHCl3", true},
      {"DCM", "CH2Cl2", true},         {"DMF", "C3H7N1O", true},  {"DMSO", "C2H6OS", true},
      {"Ethanol", "C2H5OH", true},     {"Ether", "C4H10O", true}, {"Methanol", "CH3OH", true},
      {"Toluene", "C7H8", true},       {"Water", "H2O", true},
  };
  return rows;
}

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared as unsigned so that bytes above 127 sort after ASCII whether or not plain char is
    // signed.
    return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
  });
}

}  // namespace

std::size_t AddSolventRow(std::vector<TSolventRow>& rows, TSolventRow row) {
  const auto at = std::upper_bound(
      rows.begin(), rows.end(), row,
      [](const TSolventRow& a, const TSolventRow& b) { return NameLess(a.Name, b.Name); });
  // Taken before the insertion, which may reallocate the vector and leave `at` invalid.
  const auto index = static_cast<std::size_t>(at - rows.begin());
  rows.insert(at, std::move(row));
  return index;
}
