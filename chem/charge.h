#pragma once
// The charge of a formula as chemists write it after the formula: a sign group (Na+, Cl-, Fe++),
// a caret (SO4^2-, NH4^+, Fe^+3), a bracket (Fe(3+), Fe(+3)), superscripts (Ca²⁺, Cl⁻), a blank
// before digits and a sign (SO4 2-), digits and a sign after a closing bracket ([Fe(CN)6]4-),
// and digits run into the formula (SO42-, Ca2+, NH4+), read by this rule:
//   two or more digits   the last digit is the charge, the others the count: SO42- is SO4 with
//                        2-, Cr2O72- is Cr2O7 with 2-, Fe(CN)64- is Fe(CN)6 with 4-
//   after ] or }         every digit the charge: [Fe(CN)6]4-, [PMo12O40]3-, [X]12-
//   one digit            after a formula of one element symbol the charge (Ca2+, Fe3+, O2-),
//                        after a closing bracket the charge ([Cu(H2O)6]2+), otherwise the count
//                        (NH4+, CH3+, NO3-)
// Such a reading has another one; the note says how to write it (SO42^- for SO42 with 1-).
// A minus may be '-', U+2212 or the superscript U+207B; a plus '+' or U+207A.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "chem/element_table.h"

// The rest mass of the electron, daltons (CODATA 2018). A cation has lost z electrons, so its
// mass is that of its atoms less z electrons; an anion has gained them.
inline constexpr double kElectronMass = 0.000548579909065;

// A charge has at most this many units.
inline constexpr int kMaxFormulaCharge = 999;

inline constexpr const char* kChargeForm =
    "A charge is written as a number and a sign, or a sign and a number: SO4^2-, NH4^+, "
    "Fe^+3, Fe(3+)";

struct TChargeReading {
  // Bytes of the text before the charge: the formula itself, blanks kept.
  std::size_t BodyLength = 0;
  // Signed number of charges; 0 when the text carries none.
  int Charge = 0;
  // How the charge was read, and for a reading of digits run into the formula how to write the
  // other one; empty without a charge.
  //   SO42-  -> "SO42- was read as SO4 with charge 2-; for SO42 with charge 1- write SO42^-."
  //   Na+    -> "Na+ was read as Na with charge 1+."
  std::string Note;
  // Set when the text has a charge that cannot be read: a caret or a bracketed sign without a
  // proper number (kChargeForm), a charge of 0 or above kMaxFormulaCharge.
  std::optional<std::string> Refusal;
};

// Reads the charge at the end of `text` (the formula as typed, blanks not yet removed). The
// table tells a formula of one element symbol (Ca) from one of two (CO). A sign that does not
// end the formula (C6H6+H2O) is no charge, nor is a run of mixed signs (+-): the formula
// parser then ends at it as at any other character it does not read.
//   "SO4 2-"      -> BodyLength 3 ("SO4"), Charge -2
//   "[Fe(CN)6]4-" -> BodyLength 9, Charge -4
//   "NH4+"        -> BodyLength 3, Charge 1
TChargeReading ReadCharge(std::string_view text, const TAtomTable& atoms);

// A charge as chemists write it after a formula, the number before the sign and 1 written:
// -2 -> "2-", 1 -> "1+". For 0, "0".
std::string ChargeText(int charge);

// The charge as a stored formula ends: "^2-", "^+", "^-"; "" for 0. Read back by ReadCharge.
std::string StoredChargeText(int charge);
