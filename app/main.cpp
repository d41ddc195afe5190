// Zelmora, the desktop program: the main window, the hidden isotope pattern window, the
// message loop. It reads ptable.dat and writes log.data beside its own executable.

#include <csignal>

#include "app/dlg_main.h"
#include "app/dlg_mass.h"
#include "app/guarded.h"
#include "app/message_boxes.h"
#include "app/zelmora_application.h"

int main(int argc, char** argv) {
  // A file size limit must make log writes fail, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TZelmoraApplication application(argc, argv);
  QApplication::setApplicationName("Zelmora");
  QGuiApplication::setDesktopFileName("zelmora");
  UseUserDecimalSeparator();
  InstallMessageBoxes();
  SetHeadless(IsHeadlessPlatform());

  // A window that cannot be built (no readable element table) shows its message and the
  // program ends, as after a normal run.
  Guarded([] {
    TdlgMain dlgMain;
    TdlgMass dlgMass;
    dlgMain.show();
    QApplication::exec();
  });
  return 0;
}
