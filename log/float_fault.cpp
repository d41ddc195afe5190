/*
 * Turns the floating-point status flags into exceptions: one function clears them, one tests them,
 * and one throws.
 */
#include "log/float_fault.h"

#include <cfenv>

void ClearFloatFaults() {
  std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFloatFaults() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  if (raised & FE_DIVBYZERO) RaiseFloatFault(kFloatDivisionByZero);
  if (raised & FE_OVERFLOW) RaiseFloatFault(kFloatOverflow);
  RaiseFloatFault(kFloatInvalid);
}

void RaiseFloatFault(const char* message) {
  // Cleared before the throw, so the handler starts without a pending fault.
  ClearFloatFaults();
  throw TFloatFault(message);
}
