#include "app/zelmora_application.h"

#include <QLocale>
#include <clocale>

#include "app/fonts.h"
#include "app/guarded.h"
#include "app/icons.h"
#include "chem/numbers.h"

TZelmoraApplication::TZelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Set before any window or box exists, the start-up boxes included: every one of them, menus
  // and tooltips too, takes the forms' font and the program's icon. Only the memos set their
  // fixed-pitch font.
  setFont(FormFont());
  setWindowIcon(ApplicationIcon());
}

bool TZelmoraApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void UseUserDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "C");
  const QString point = QLocale().decimalPoint();
  // The core writes a single byte; a separator outside ASCII keeps the '.'.
  if (point.size() == 1 && point.at(0).unicode() < 0x80)
    SetDecimalSeparator(static_cast<char>(point.at(0).unicode()));
  else
    SetDecimalSeparator('.');
}
