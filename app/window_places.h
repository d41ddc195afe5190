#pragma once
// Where the windows were and how they were divided when the user last closed them: their
// geometry and the positions of their splitters, in the program's settings store, under one
// key per window ("main", "pattern").

#include <QSize>
#include <QString>
#include <initializer_list>

class QSettings;
class QSplitter;
class QWidget;

// Gives `window` the geometry remembered under `key`, else `fallback` (as large as the screen
// allows, so that no part of a new window lies off it), and each splitter its remembered
// division; a splitter with none keeps the one it has.
void RestoreWindowPlace(QSettings& settings, const QString& key, QWidget* window, QSize fallback,
                        std::initializer_list<QSplitter*> splitters);
// Gives `splitter` the division remembered as the `index`th of `key`'s splitters; false when
// none is remembered.
bool RestoreSplitter(QSettings& settings, const QString& key, int index, QSplitter* splitter);
// Remembers the geometry of `window` and the divisions of `splitters` under `key`; a nullptr
// in place of a splitter keeps the division remembered for it.
void RememberWindowPlace(QSettings& settings, const QString& key, const QWidget* window,
                         std::initializer_list<const QSplitter*> splitters);
