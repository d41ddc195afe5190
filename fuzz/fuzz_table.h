#pragma once
// The element table the fuzz targets parse against: the shipped one when it sits beside the
// target, otherwise a built-in table with one- and two-letter symbols and isotopes.

#include "chem/element_table.h"

const TAtomTable& FuzzTable();
