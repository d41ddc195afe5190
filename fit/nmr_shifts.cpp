#include "fit/nmr_shifts.h"

#include "chem/numbers.h"
#include "fit/advice_sentence.h"

namespace {

// Shifts of the residual-solvent tables of trace impurities in NMR solvents (Gottlieb,
// Kotlyar and Nudelman, J. Org. Chem. 1997, 62, 7512; Fulmer et al., Organometallics 2010, 29,
// 2176), the signal that best tells each solvent apart. Water is HOD/H2O, whose shift moves
// with temperature and concentration.
const TNmrSignal kSignals[] = {
    {"C2H3N", "Acetonitrile", 3, 2.10, 2.07},
    {"C6H6", "Benzene", 6, 7.36, 7.37},
    {"CHCl3", "Chloroform", 1, 7.26, 8.32},
    {"CH2Cl2", "Dichloromethane", 2, 5.30, 5.76},
    {"C3H7NO", "DMF", 1, 8.02, 7.95},
    {"C2H6OS", "DMSO", 6, 2.62, 2.54},
    {"C2H6O", "Ethanol", 2, 3.72, 3.44},
    {"C4H10O", "Diethyl ether", 4, 3.48, 3.38},
    {"CH4O", "Methanol", 3, 3.49, 3.16},
    {"C7H8", "Toluene", 3, 2.36, 2.30},
    {"H2O", "Water", 2, 1.56, 3.33},
    {"C3H6O", "Acetone", 6, 2.17, 2.09},
    {"C4H8O2", "Ethyl acetate", 3, 2.05, 1.99},
    {"C4H8O2", "1,4-Dioxane", 8, 3.71, 3.57},
    {"C6H14", "Hexane", 6, 0.88, 0.86},
    {"C5H12", "Pentane", 6, 0.88, 0.86},
    {"C4H8O", "THF", 4, 3.76, 3.60},
    {"C6H12", "Cyclohexane", 12, 1.43, 1.40},
    {"C2H4O2", "Acetic acid", 3, 2.10, 1.91},
    {"C4H10O", "tert-Butanol", 9, 1.28, 1.11},
    {"C6H15N", "Triethylamine", 6, 2.53, 2.43},
    {"C5H5N", "Pyridine", 2, 8.62, 8.58},
    {"CH3NO2", "Nitromethane", 3, 4.33, 4.42},
    {"C2H4Cl2", "1,2-Dichloroethane", 4, 3.73, 3.90},
};

}  // namespace

std::vector<TNmrSignal> NmrSignalsOf(const std::string& hill) {
  std::vector<TNmrSignal> signals;
  for (const TNmrSignal& signal : kSignals)
    if (hill == signal.Hill) signals.push_back(signal);
  return signals;
}

std::string NmrLine(const TNmrSignal& signal, double amount, bool named) {
  std::string line = AmountText(amount) + " " + signal.Hill;
  if (named) line += std::string(" (") + signal.Name + ")";
  return line + ": " + AmountText(amount * signal.Protons) + " H at " +
         FormatFixedWithPoint(signal.Chloroform, 2) + " ppm in CDCl3, " +
         FormatFixedWithPoint(signal.Dimethylsulfoxide, 2) + " in DMSO-d6";
}
