// Zelmora, the desktop program: the main window, the hidden isotope pattern window, the
// message loop. It reads ptable.dat and writes log.data beside its own executable.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "app/dlg_main.h"
#include "app/dlg_mass.h"
#include "app/guarded.h"
#include "app/message_boxes.h"
#include "app/zelmora_application.h"
#include "log/standard_streams.h"

namespace {

// -V/--version and -h/--help are answered before Qt starts, so that they work without a
// display. Every other argument is left to Qt (-platform, -style, ...).
std::optional<int> AnswerVersionOrHelp(int argc, char** argv) {
  CLI::App arguments(
      "Zelmora, a calculator for chemists: composition, CHN analysis with\n"
      "solvates, and isotope patterns of molecular formulas.",
      "zelmora");
  arguments.allow_extras();
  arguments.footer("Qt's own options (-platform, -style, ...) are passed on to Qt.");
  const CLI::Option* version =
      arguments.add_flag("-V,--version")->description("Print the program's version and exit");
  try {
    arguments.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(arguments.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError&) {
    return std::nullopt;
  }
  if (version->count() == 0) return std::nullopt;
  std::puts((std::string("zelmora ") + ZELMORA_VERSION).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: the X11 connection on a closed stderr would hang the window.
  GuardStandardStreams();
  if (const std::optional<int> status = AnswerVersionOrHelp(argc, argv)) return *status;
  // A file size limit must make log writes fail, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TZelmoraApplication application(argc, argv);
  QApplication::setApplicationName("Zelmora");
  QGuiApplication::setDesktopFileName("org.zelmora.Zelmora");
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
