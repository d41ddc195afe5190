#pragma once
// The desktop program's message boxes: the core's two report boxes (installed as the log's
// hook) and the box of a failure that ends an event handler.
//
// Every box is also written to stderr as "caption: text". On a platform without a screen
// (offscreen, minimal) nobody could answer a modal box, so there the program only writes it
// and goes on.

#include <QString>

// Installs the hook of TLog::Error and TDebugExeption:
//   TBoxKind::Error           caption as given ("Error"), critical icon, OK, on top of all windows
//   TBoxKind::InternalFailure "Internal Debug Exeption", critical icon, OK, not on top
void InstallMessageBoxes();

// True on the platforms that draw nowhere a person sees; main() then calls SetHeadless(true).
bool IsHeadlessPlatform();
void SetHeadless(bool headless);

// The box of an exception that left an event handler or the start-up: the application's name
// as caption, critical icon, OK; `text` is the exception's message ("Floating point overflow").
void ShowExceptionMessage(const QString& text);

// A box that tells the user something the program could not do for them (no browser opened
// the guide: here is its path): the application's name as caption, information icon, OK.
void ShowNoticeBox(const QString& text);

// Asks before doing something the user may not mean: `text` with the buttons `action` (the
// default) and Cancel; true when the user chose `action`. Where no box can be answered
// (offscreen), it is written to stderr and the answer is no.
bool AskBox(const QString& text, const QString& action);
