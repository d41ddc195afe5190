// The element table loader on arbitrary file contents, then lookups into what it read.
#include <cstdint>
#include <string>

#include "chem/element_table.h"
#include "log/float_fault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TAtomTable atoms;
  try {
    LoadAtomsFromText(text, "fuzz.dat", atoms);
  } catch (const TTableError&) {
  } catch (const TFloatFault&) {
  }
  for (std::size_t i = 0; i < atoms.Count(); ++i) {
    if (atoms.FindAtom(atoms[i].Symbol) == nullptr) __builtin_trap();
    atoms.IsTwoLetterAtom(atoms[i].Symbol);
  }
  return 0;
}
