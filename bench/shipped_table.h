#pragma once
// The element table the program ships, read once from beside the benchmark executable.

#include "chem/element_table.h"

const TAtomTable& ShippedTable();
