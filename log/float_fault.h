#pragma once
// Floating-point faults: an overflow, a division by zero or an invalid operation abandons the
// running command with a message, and no inf or NaN ever reaches a printed line, a candidate or
// a peak. Denormals, underflow and inexact results are not faults.
//
// A command calls ClearFloatFaults() when it starts and CheckFloatFaults() before it lets a
// computed value out (a memo line, a candidate, a peak). The check reads the status flags of
// the FPU (SSE and x87), which every faulting operation since the last clear has set.

#include <stdexcept>
#include <string>

class TFloatFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The three messages, as the user sees them.
inline constexpr const char* kFloatOverflow = "Floating point overflow";
inline constexpr const char* kFloatDivisionByZero = "Floating point division by zero";
inline constexpr const char* kFloatInvalid = "Invalid floating point operation";

// Forgets every fault raised so far (call at the start of a command).
void ClearFloatFaults();

// Throws TFloatFault when a fault was raised since the last clear; returns when there was none.
// The flags do not keep their order, so the likeliest first cause is named: a division by zero,
// then an overflow (both make an infinity that later turns invalid), then an invalid operation.
void CheckFloatFaults();

// Throws TFloatFault(message) at once, clearing the flags.
[[noreturn]] void RaiseFloatFault(const char* message);
