/*
 * Provokes floating-point faults at run time and checks which of them CheckFloatFaults turns into
 * a TFloatFault. Division by zero, invalid operations and overflow are reported; underflow and
 * inexact results are not. A fault stays pending until it is reported or cleared, so each case
 * clears, operates and then checks.
 */
#include "log/float_fault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Values the optimiser cannot fold: the faults must come from operations at run time.
volatile double gZero = 0.0;
volatile double gHuge = 1e308;
volatile long double gHugeLong = 1e4900L;
volatile double gTiny = 1e-300;

TEST(FloatFault, EachFaultNamesItsMessage) {
  const struct {
    const char* Name;
    std::function<void()> Operation;
    const char* Message;
  } cases[] = {
      {"1/0",
       [] {
         volatile double r = 1.0 / gZero;
         (void)r;
       },
       kFloatDivisionByZero},
      {"0/0",
       [] {
         // Zero by zero has no defined quotient, so it counts as invalid and not as a division by
         // zero.
         volatile double r = gZero / gZero;
         (void)r;
       },
       kFloatInvalid},
      {"sqrt(-1)",
       [] {
         volatile double r = std::sqrt(-1.0 - gZero);
         (void)r;
       },
       kFloatInvalid},
      {"1e308*10",
       [] {
         volatile double r = gHuge * 10.0;
         (void)r;
       },
       kFloatOverflow},
      {"long double",
       [] {
         // About 1e9800, beyond long double too: its faults must be noticed like those of double.
         volatile long double r = gHugeLong * gHugeLong;
         (void)r;
       },
       kFloatOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearFloatFaults();
    c.Operation();
    try {
      CheckFloatFaults();
      ADD_FAILURE() << "no fault";
    } catch (const TFloatFault& fault) {
      EXPECT_STREQ(fault.what(), c.Message);
    }
    // The first check must have cleared the fault as it threw.
    EXPECT_NO_THROW(CheckFloatFaults()) << "a reported fault is forgotten";
  }
}

TEST(FloatFault, UnderflowAndInexactAreNotFaults) {
  ClearFloatFaults();
  volatile double r = gTiny * gTiny;  // underflows to 0
  volatile double s = 1.0 / 3.0 + gZero;
  (void)r;
  (void)s;
  EXPECT_NO_THROW(CheckFloatFaults());
}

TEST(FloatFault, ClearForgetsEarlierFaults) {
  volatile double r = 1.0 / gZero;
  (void)r;
  ClearFloatFaults();
  EXPECT_NO_THROW(CheckFloatFaults());
}

}  // namespace
