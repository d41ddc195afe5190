#include "chem/element_table.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "chem/nuclide.h"
#include "chem/numbers.h"
#include "log/float_fault.h"

TAtomIni& TAtomTable::Add() {
  Atoms_.push_back(std::make_unique<TAtomIni>());
  return *Atoms_.back();
}

void TAtomTable::Reindex() const {
  // Records are filled after they are added, so symbols are indexed lazily, at the first
  // lookup after an addition; emplace keeps the first record of a repeated symbol.
  for (; Indexed_ < Atoms_.size(); ++Indexed_) {
    const TAtomIni* atom = Atoms_[Indexed_].get();
    Index_.emplace(atom->Symbol, atom);
  }
}

const TAtomIni* TAtomTable::FindAtom(std::string_view symbol) const {
  Reindex();
  const auto it = Index_.find(std::string(symbol));
  if (it != Index_.end()) return it->second;
  return symbol.starts_with('[') ? FindNuclide(symbol) : nullptr;
}

const TAtomIni* TAtomTable::FindNuclide(std::string_view symbol) const {
  const auto nuclide = ReadNuclideSymbol(symbol);
  if (!nuclide) return nullptr;
  const TAtomIni* element = FindAtom(nuclide->Element);
  if (element == nullptr) return nullptr;
  const TIsotopeIni* isotope = FindIsotope(*element, nuclide->MassNumber);
  if (isotope == nullptr) return nullptr;
  Nuclides_.push_back(
      std::make_unique<TAtomIni>(NuclideRecord(*element, *isotope, nuclide->MassNumber)));
  const TAtomIni* record = Nuclides_.back().get();
  Index_.emplace(std::string(symbol), record);
  return record;
}

bool TAtomTable::IsTwoLetterAtom(std::string_view text) const {
  if (text.size() < 2) return false;
  return FindAtom(text.substr(0, 2)) != nullptr;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == separator) {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

namespace {

// A field as it stands in a message, cut where a hostile table makes it long.
std::string Quoted(const std::string& field) {
  return field.size() <= 40 ? field : field.substr(0, 40) + "...";
}

}  // namespace

bool LoadAtoms(const std::string& fileName, TAtomTable& atoms) {
  // A folder opens like a file here and fails only when read: both are "cannot open".
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) throw TTableError("Cannot open file " + fileName);
  std::string content;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    content.append(buffer, read);
  if (std::ferror(file.get())) throw TTableError("Cannot open file " + fileName);
  return LoadAtomsFromText(content, fileName, atoms);
}

bool LoadAtomsFromText(std::string_view content, const std::string& fileName, TAtomTable& atoms) {
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(pos, end - pos);
    pos = end;
    if (pos < content.size())
      pos += (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') ? 2 : 1;
    if (++lineNumber == 1) continue;  // the header

    const std::vector<std::string> fields = SplitText(line, ' ');
    if (fields.size() < 3) continue;
    // A number too large for a double cannot be an atomic mass or an abundance: refuse the
    // table with the place, as for a missing abundance.
    auto number = [&](const std::string& field) {
      try {
        return ReadNumber(field);
      } catch (const TFloatFault&) {
        throw TTableError(fileName + ", line " + std::to_string(lineNumber) + ": the number " +
                          Quoted(field) + " is too large");
      }
    };
    const auto refuse = [&](const std::string& reason) {
      throw TTableError(fileName + ", line " + std::to_string(lineNumber) + ": " + reason);
    };
    TAtomIni& atom = atoms.Add();
    atom.Symbol = fields[0];
    atom.Mass = number(fields[1]);
    atom.Remark = fields[2];
    // Values no element can have: refused as malformed lines are, so that no calculation ever
    // sees a negative or zero mass, or isotopes so far apart that the pattern grid explodes.
    if (!(atom.Mass > 0.0 && std::isfinite(atom.Mass)))
      refuse("the atomic mass " + Quoted(fields[1]) + " of " + atom.Symbol +
             " is not a number above 0");
    if (fields.size() < 5) continue;
    atom.Isotopes.emplace();
    for (std::size_t k = 3; k < fields.size(); k += 2) {
      if (k + 1 >= fields.size()) {
        refuse("the isotope of mass " + fields[k] + " of " + atom.Symbol +
               " has no abundance (isotopes are mass and percent pairs)");
      }
      const double mass = number(fields[k]);
      const double percent = number(fields[k + 1]);
      if (!(mass > 0.0 && std::isfinite(mass)))
        refuse("the isotope mass " + Quoted(fields[k]) + " of " + atom.Symbol +
               " is not a number above 0");
      if (!(std::fabs(mass - atom.Mass) <= kMaxIsotopeDistance))
        refuse("the isotope mass " + Quoted(fields[k]) + " of " + atom.Symbol + " is more than " +
               std::to_string(static_cast<int>(kMaxIsotopeDistance)) + " Da from its atomic mass " +
               Quoted(fields[1]));
      if (!(percent > 0.0 && percent <= 100.0))
        refuse("the abundance " + Quoted(fields[k + 1]) + " of the isotope " + Quoted(fields[k]) +
               " of " + atom.Symbol + " is not a percentage above 0 and at most 100");
      atom.Isotopes->push_back({mass, percent * 0.01});
    }
  }
  return true;
}
