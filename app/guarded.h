#pragma once
// Event handlers run through Guarded: an exception that leaves one is shown in a box and the
// program goes on with the next event. Qt's own libraries are built without exception support,
// so an exception must never unwind through them: every handler the program binds to a signal
// or an event is wrapped here, and TZelmoraApplication::notify catches whatever is left.

#include <exception>
#include <utility>

// Shows the box of a caught exception: a std::exception's message (a TFloatFault's "Floating
// point overflow", a TTableError's "Cannot open file ..."); nothing more for a TDebugExeption,
// whose own box was shown when it was made; an empty message for anything else.
void ShowEscapedException(std::exception_ptr exception) noexcept;

template <class THandler>
void Guarded(THandler&& handler) noexcept {
  try {
    std::forward<THandler>(handler)();
  } catch (...) {
    ShowEscapedException(std::current_exception());
  }
}
