#pragma once
// The catalogue of molecules that commonly stay in a sample after work-up and purification:
// solvents, and the acids and bases of salts. The add-molecule dialog offers them by name.

#include <string>
#include <vector>

struct TCatalogueMolecule {
  std::string Name;
  std::string Formula;  // as chemists write it, and so it is stored
  // For an acid that forms a salt with the compound, how journals write it in a formula
  // ("HCl" in C17H19NO3·HCl·0.5H2O, "H2SO4", "CF3COOH"); empty for a solvent.
  std::string Salt = {};
};

// The amounts of a salt former per formula unit: a salt is a half, one, one and a half, two or
// three equivalents, never 1.1.
inline constexpr double kSaltAmounts[] = {0.5, 1.0, 1.5, 2.0, 3.0};

// About thirty molecules, sorted by name (ASCII, case-insensitive), none of them one of the
// default solvent rows: "1,2-Dichloroethane" ClCH2CH2Cl, ..., "Ethyl acetate" CH3COOC2H5,
// "HCl" HCl, ..., "Triethylamine" (C2H5)3N. The salt formers among them: HBr, HCl,
// methanesulfonic acid, nitric acid, sulfuric acid and TFA.
const std::vector<TCatalogueMolecule>& SolventCatalogue();
