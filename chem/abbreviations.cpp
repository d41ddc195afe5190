/*
 * Keeps one fixed table of abbreviations and serves it both to code that reads formulas and to the
 * printed list. Matching looks only at the text, while the question whether a name is also an
 * element is put to the atom table the caller passes in. A matched entry is returned as a pointer
 * into the static table, so it stays valid between calls and the caller must not free it.
 */
#include "chem/abbreviations.h"

#include "chem/composition.h"
#include "chem/nuclide.h"

const std::vector<TAbbreviation>& Abbreviations() {
  // The order matters only to the list, since a match goes by length. Names must be unique: of two
  // equal ones the later would never be found.
  static const std::vector<TAbbreviation> kTable = {
      {"Me", "CH3", "methyl"},
      {"Et", "C2H5", "ethyl"},
      {"nPr", "C3H7", "n-propyl"},
      {"iPr", "C3H7", "isopropyl"},
      {"Pr", "C3H7", "propyl"},
      {"nBu", "C4H9", "n-butyl"},
      {"iBu", "C4H9", "isobutyl"},
      {"sBu", "C4H9", "sec-butyl"},
      {"tBu", "C4H9", "tert-butyl"},
      {"Bu", "C4H9", "butyl"},
      {"Ph", "C6H5", "phenyl"},
      {"Bn", "C7H7", "benzyl"},
      {"Bz", "C7H5O", "benzoyl"},
      {"Ac", "C2H3O", "acetyl"},
      {"Boc", "C5H9O2", "tert-butoxycarbonyl"},
      {"Cbz", "C8H7O2", "benzyloxycarbonyl"},
      {"Fmoc", "C15H11O2", "9-fluorenylmethoxycarbonyl"},
      {"Ts", "C7H7O2S", "tosyl"},
      {"Ms", "CH3O2S", "mesyl"},
      {"Tf", "CF3O2S", "triflyl"},
      {"TMS", "C3H9Si", "trimethylsilyl"},
      {"TBS", "C6H15Si", "tert-butyldimethylsilyl"},
      {"TIPS", "C9H21Si", "triisopropylsilyl"},
      {"Piv", "C5H9O", "pivaloyl"},
      {"Cy", "C6H11", "cyclohexyl"},
      {"Cp", "C5H5", "cyclopentadienyl"},
      {"Cp*", "C10H15", "pentamethylcyclopentadienyl"},
      {"Mes", "C9H11", "mesityl"},
      {"acac", "C5H7O2", "acetylacetonate"},
      {"bpy", "C10H8N2", "2,2'-bipyridine"},
      {"phen", "C12H8N2", "1,10-phenanthroline"},
      {"py", "C5H5N", "pyridine"},
      {"dppe", "C26H24P2", "1,2-bis(diphenylphosphino)ethane"},
      {"dppf", "C34H28FeP2", "1,1'-bis(diphenylphosphino)ferrocene"},
      {"cod", "C8H12", "1,5-cyclooctadiene"},
      {"OAc", "C2H3O2", "acetate"},
      {"OTf", "CF3O3S", "triflate"},
      {"THF", "C4H8O", "tetrahydrofuran"},
      {"DMF", "C3H7NO", "N,N-dimethylformamide"},
      {"DMSO", "C2H6OS", "dimethyl sulfoxide"},
      {"DCM", "CH2Cl2", "dichloromethane"},
      {"MeCN", "C2H3N", "acetonitrile"},
      {"MeOH", "CH4O", "methanol"},
      {"EtOH", "C2H6O", "ethanol"},
      {"EtOAc", "C4H8O2", "ethyl acetate"},
      {"AcOH", "C2H4O2", "acetic acid"},
      {"TFA", "C2HF3O2", "trifluoroacetic acid"},
      {"DME", "C4H10O2", "1,2-dimethoxyethane"},
      {"DMA", "C4H9NO", "N,N-dimethylacetamide"},
      {"NMP", "C5H9NO", "N-methyl-2-pyrrolidone"},
  };
  return kTable;
}

// Scans the whole table and keeps the longest name that fits. For "MeCN" it first takes Me (2
// characters), then replaces it with MeCN (4). Empty text gives nullptr, as no name is empty.
const TAbbreviation* LongestAbbreviation(std::string_view text) {
  const TAbbreviation* best = nullptr;
  for (const TAbbreviation& abbreviation : Abbreviations())
    if (text.starts_with(abbreviation.Name) &&
        (best == nullptr || abbreviation.Name.size() > best->Name.size()))
      best = &abbreviation;
  return best;
}

bool IsElementToo(const TAbbreviation& abbreviation, const TAtomTable& atoms) {
  return atoms.FindAtom(abbreviation.Name) != nullptr;
}

std::vector<std::string> AbbreviationLines(const TAtomTable& atoms) {
  std::vector<std::string> lines;
  std::string header = "Name";
  // Columns start at 7 and 19, counted from the start of the line. The longest name, EtOAc, has 5
  // characters and the longest formula, C34H28FeP2, has 10, so two blanks remain after each; a
  // longer entry needs wider columns here and in the loop.
  PadText(header, 7, ' ');
  header += "Formula";
  PadText(header, 19, ' ');
  lines.push_back(header + "Meaning");
  for (const TAbbreviation& abbreviation : Abbreviations()) {
    std::string line(abbreviation.Name);
    PadText(line, 7, ' ');
    line += abbreviation.Formula;
    PadText(line, 19, ' ');
    line += abbreviation.Meaning;
    // The same lookup as IsElementToo, made directly because the element found supplies the name
    // shown.
    if (const TAtomIni* element = atoms.FindAtom(abbreviation.Name)) {
      line += " (also " + ElementName(*element) +
              ": the element unless the rest of the formula holds carbon or is OH)";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
