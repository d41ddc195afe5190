#pragma once
// Calculate Mass on the plain distribution: the same result as CalculateMass
// (isotope/mass_command.h), step by step.

#include "chem/element_table.h"
#include "isotope/mass_command.h"
#include "log/log.h"

namespace plain {

TMassResult CalculateMass(const TAtomTable& atoms, const TMassInput& input, TLog& log);

}  // namespace plain
