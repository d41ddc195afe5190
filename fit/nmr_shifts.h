#pragma once
// The ¹H NMR signals of solvents left in a sample, as the residual-solvent tables of trace
// impurities in deuterated solvents give them: one signal per solvent that tells it apart,
// with its protons and its shift in CDCl3 and in DMSO-d6.

#include <string>
#include <vector>

struct TNmrSignal {
  const char* Hill;          // the solvent's formula in Hill order: "CH2Cl2"
  const char* Name;          // the solvent the signal is of: "Dichloromethane"
  int Protons;               // protons of the signal per molecule: 2
  double Chloroform;         // shift in CDCl3, ppm: 5.30
  double Dimethylsulfoxide;  // shift in DMSO-d6, ppm: 5.76
};

// The signals known for `hill`, one per solvent of that composition (ethyl acetate and
// 1,4-dioxane are both C4H8O2); empty for a composition without a tabulated signal.
std::vector<TNmrSignal> NmrSignalsOf(const std::string& hill);

// "0.25 CH2Cl2: 0.5 H at 5.30 ppm in CDCl3, 5.76 in DMSO-d6" for `amount` molecules per formula
// unit; with several solvents of the composition, the name after the formula ("0.5 C4H8O2
// (Ethyl acetate): ..."). Two decimals and '.' whatever the user's separator.
std::string NmrLine(const TNmrSignal& signal, double amount, bool named);
