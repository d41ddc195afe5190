#pragma once
// The application object: a QApplication that never lets an exception into Qt's event loop, and
// whose font (FormFont) and window icon (ApplicationIcon) every window, box, menu and tooltip
// takes.

#include <QApplication>

class TZelmoraApplication : public QApplication {
 public:
  TZelmoraApplication(int& argc, char** argv);

  // Delivers the event; an exception that a handler let through is shown (ShowEscapedException)
  // and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;
};

// Gives the core the user's decimal separator from QLocale, and sets the C library's numeric
// locale back to "C" (QApplication sets it from the environment), so that nothing else in the
// process reads or prints numbers differently. Call after the application object is made.
void UseUserDecimalSeparator();
