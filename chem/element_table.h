#pragma once
// The element table: symbols, atomic masses and natural isotopes, read once from `ptable.dat`
// and passed by reference to everything that needs it.
//
// File format (plain 8-bit text; lines end at CR LF, LF or CR):
//   line 1     a header, never read as an element
//   line 2...  Symbol Mass Remark [IsotopeMass Abundance%]...
// Fields are separated by runs of blanks (code 32 only: a tab belongs to its field). Lines with
// fewer than 3 fields are skipped; a 4th field alone is ignored; from 5 fields on, fields 4, 5
// are the first isotope's mass and abundance in percent, 6, 7 the second's, and so on.
// Numbers follow ReadNumber. Every atomic and isotope mass must be above 0 (a field that is
// not a number reads as 0 and is refused), every isotope within kMaxIsotopeDistance of its
// element's atomic mass, every abundance above 0 and at most 100 percent.
//   C 12.011 Carbon 12 98.93 13.00335483507 1.07

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One isotope of an element.
struct TIsotopeIni {
  double Mass = 0.0;       // daltons
  double Abundance = 0.0;  // natural abundance as a fraction 0..1 (the file's percent × 0.01)
};

// One element line of the table.
struct TAtomIni {
  std::string Symbol;  // exactly as written; compared byte by byte, case-sensitive
  double Mass = 0.0;   // atomic mass, daltons
  std::string Remark;  // the third field (the element's name in the shipped table)
  // The isotopes in file order; no list at all (nullopt) when the line has fewer than 5 fields,
  // which differs from an empty list.
  std::optional<std::vector<TIsotopeIni>> Isotopes;
};

// The farthest an isotope's mass may lie from its element's atomic mass, daltons. The natural
// isotopes lie within 8 Da of it (calcium's 48Ca, 7.9 Da).
inline constexpr double kMaxIsotopeDistance = 10.0;

// Start-up failure of the table: the file cannot be read, or a line is malformed.
class TTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The element records in file order. Duplicate symbols are allowed; every lookup finds the
// first. Records are never removed or moved once added, so pointers to them (and to their
// isotopes) stay valid for the table's life.
class TAtomTable {
 public:
  TAtomTable() = default;
  TAtomTable(const TAtomTable&) = delete;
  TAtomTable& operator=(const TAtomTable&) = delete;
  TAtomTable(TAtomTable&&) = default;
  TAtomTable& operator=(TAtomTable&&) = default;

  // Appends a record and returns it for the caller to fill. The lookups see its Symbol as it
  // stands when the next lookup runs.
  TAtomIni& Add();

  // The first record whose Symbol equals `symbol` exactly, or nullptr. An isotope label
  // ("[13C]", chem/nuclide.h) that no record is spelled as finds a record of the nuclide, made
  // at the first lookup from its element's record: the isotope's mass, that one isotope at
  // abundance 1. None when the element or that isotope is not in the table.
  const TAtomIni* FindAtom(std::string_view symbol) const;

  // False for a text shorter than 2 characters; otherwise true exactly when the table holds a
  // two-character symbol equal (case-sensitive) to the first two characters of `text`.
  // "Cl..." is true with Cl in the table; "CL" is false unless the table holds "CL".
  bool IsTwoLetterAtom(std::string_view text) const;

  std::size_t Count() const { return Atoms_.size(); }
  const TAtomIni& operator[](std::size_t i) const { return *Atoms_[i]; }

 private:
  void Reindex() const;
  const TAtomIni* FindNuclide(std::string_view symbol) const;

  // Records are held by pointer so that adding never moves them.
  std::vector<std::unique_ptr<TAtomIni>> Atoms_;
  mutable std::unordered_map<std::string, const TAtomIni*> Index_;
  mutable std::size_t Indexed_ = 0;
  // The records of the labels looked up, kept for the table's life as the others are.
  mutable std::vector<std::unique_ptr<TAtomIni>> Nuclides_;
};

// The non-empty runs of characters of `text` between occurrences of `separator`, in order.
// SplitText("  C 12.011  Carbon ", ' ') gives {"C", "12.011", "Carbon"}.
std::vector<std::string> SplitText(std::string_view text, char separator);

// Reads the element table file and appends one record per accepted line to `atoms`; returns
// true when it completes. Throws TTableError:
//   - "Cannot open file " + fileName when the file cannot be opened or read;
//   - for a line with an isotope mass and no abundance (an even field count of 6 or more), a
//     message naming the file, the line number and the isotope whose abundance is missing;
//   - for a number too large for a double (a mass of 1e999), a message naming the file, the
//     line number and the number;
//   - for a value no element has, a message naming the file, the line number, the value as
//     written and the rule: an atomic or isotope mass that is not above 0 ("C 0 Carbon",
//     a second header line "Symbol Mass Name"), an isotope mass more than kMaxIsotopeDistance
//     from the atomic mass ("C 12 Carbon 1e-300 50 13 50"), an abundance that is not above 0
//     and at most 100 percent ("C 12 Carbon 12 -5 13 105").
// Records appended before a failure stay in `atoms`.
bool LoadAtoms(const std::string& fileName, TAtomTable& atoms);

// The same, from the file's text; `fileName` only names it in messages.
bool LoadAtomsFromText(std::string_view content, const std::string& fileName, TAtomTable& atoms);
