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

// The program's settings store (user scope). Tests point QSettings::setPath elsewhere first.
std::unique_ptr<QSettings> OpenSettings();

// The remembered solvent rows in list order with their checks, or nullopt when none were ever
// remembered (the window then starts with the default rows, all checked). A stored row
// without a name is dropped.
std::optional<std::vector<TSolventRow>> RememberedSolventRows(QSettings& settings);
void RememberSolventRows(QSettings& settings, const std::vector<TSolventRow>& rows);

// A remembered text of the advice ("tolerance", "sigma"), or nullopt when none is stored.
// Numbers are stored with '.' whatever the user's separator.
std::optional<QString> RememberedAdviceText(QSettings& settings, const QString& key);
void RememberAdviceText(QSettings& settings, const QString& key, const QString& text);
