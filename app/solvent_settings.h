#pragma once
// What the window remembers between runs, in Qt's settings store (on Linux
// ~/.config/zelmora/zelmora.conf): the solvent list with its check states, and the tolerance
// and σ of the solvate advice. The store is read when the window is built and written at every
// change; the core never sees it.

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "fit/solvents.h"
#include "report/journal_style.h"

// The program's settings store (user scope). Tests point QSettings::setPath elsewhere first.
std::unique_ptr<QSettings> OpenSettings();

// At most this many remembered solvent rows are read: a list longer than any chemist keeps
// (a store edited by hand, or broken) must not stall the window's start.
inline constexpr int kMaxSolventRows = 1000;

// The remembered solvent rows in list order with their checks, or nullopt when none were ever
// remembered (the window then starts with the default rows, all checked). A stored row
// without a name is dropped. Of a list longer than kMaxSolventRows only the first rows are
// read; `ignored` (when given) receives how many were left, else 0.
std::optional<std::vector<TSolventRow>> RememberedSolventRows(QSettings& settings,
                                                              qint64* ignored = nullptr);
void RememberSolventRows(QSettings& settings, const std::vector<TSolventRow>& rows);

// What the status bar says when the store cannot be read or written (its file a folder, a
// folder the user may not write), or "" when it can:
//   "The settings file /home/ana/.config/zelmora/zelmora.conf cannot be read or written: this
//    run starts from the defaults and nothing is remembered"
// A file whose text is not in the store's format is no problem: its readable part is read and
// the file is written anew.
QString SettingsProblem(const QSettings& settings);

// A remembered text of the advice ("tolerance", "sigma"), or nullopt when none is stored.
// Numbers are stored with '.' whatever the user's separator.
std::optional<QString> RememberedAdviceText(QSettings& settings, const QString& key);
void RememberAdviceText(QSettings& settings, const QString& key, const QString& text);

// The journal style of the copied and reported sentences; ACS until the user chooses another
// (and for a remembered name that is none of the styles).
TJournal RememberedJournal(QSettings& settings);
void RememberJournal(QSettings& settings, TJournal journal);
