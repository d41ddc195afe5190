#pragma once
// The catalogue of molecules that commonly stay in a sample after work-up and purification:
// solvents, and the acids and bases of salts. The add-molecule dialog offers them by name.

#include <string>
#include <vector>

struct TCatalogueMolecule {
  std::string Name;
  std::string Formula;  // as chemists write it, and so it is stored
};

// About thirty molecules, sorted by name (ASCII, case-insensitive), none of them one of the
// default solvent rows: "1,2-Dichloroethane" ClCH2CH2Cl, ..., "Ethyl acetate" CH3COOC2H5,
// "HCl" HCl, ..., "Triethylamine" (C2H5)3N.
const std::vector<TCatalogueMolecule>& SolventCatalogue();
