// Zelmora, the desktop program: the main window, the hidden isotope pattern window, the
// message loop. It reads ptable.dat and writes log.data beside its own executable.

#include <CLI/CLI.hpp>
#include <array>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dlg_main.h"
#include "app/dlg_mass.h"
#include "app/guarded.h"
#include "app/message_boxes.h"
#include "app/zelmora_application.h"
#include "log/standard_streams.h"

namespace {

// The exit status after a start-up failure (no readable element table), as zelmora-cli's.
constexpr int kStartupFailureStatus = 3;

constexpr const char* kUsage =
    "Usage: zelmora [-h|--help] [-V|--version] [Qt options: -platform NAME, -style NAME, ...]";

// The options Qt reads itself (QGuiApplication's, QApplication's and those of X11), written
// with one dash or two; those of the first list take a value, as the next argument or after
// '='.
constexpr std::array<std::string_view, 18> kQtOptionsWithValue = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "geometry",      "qwindowtitle",
    "title",         "qwindowicon",
    "icon",          "style",
    "stylesheet",    "session",
    "display",       "name",
    "dialogs",       "fontengine"};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  for (const std::string_view known : names)
    if (known == name) return true;
  return false;
}

// The first argument that neither Qt nor the program reads, as the message that refuses it;
// none when every argument is one of theirs. The program takes no operands.
std::optional<std::string> UnknownArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return "extra operand '" + std::string(arg) + "'";
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool joined = equals != std::string_view::npos;
    name = name.substr(0, equals);
    if (Holds(kQtOptionsWithValue, name)) {
      if (!joined) ++i;  // its value
      continue;
    }
    if (!joined && Holds(kQtFlags, name)) continue;
    return "unrecognized option '" + std::string(arg) + "'";
  }
  return std::nullopt;
}

// -V/--version and -h/--help are answered before Qt starts, so that they work without a
// display; so is an argument that is neither the program's nor Qt's (exit status 2). Qt's own
// options (-platform, -style, ...) are left to Qt.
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
  if (version->count() == 0) {
    if (const std::optional<std::string> unknown = UnknownArgument(argc, argv)) {
      std::fprintf(stderr, "zelmora: %s\n%s\n", unknown->c_str(), kUsage);
      return 2;
    }
    return std::nullopt;
  }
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
  // program ends with the status zelmora-cli gives for it.
  std::unique_ptr<TdlgMain> dlgMain;
  Guarded([&] { dlgMain = std::make_unique<TdlgMain>(); });
  if (!dlgMain) return kStartupFailureStatus;
  Guarded([&] {
    TdlgMass dlgMass;
    dlgMain->show();
    QApplication::exec();
  });
  return 0;
}
