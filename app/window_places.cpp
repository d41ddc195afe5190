/*
 * Stores window geometry and splitter states as Qt's own byte arrays. A splitter is known only by
 * its position in the list, so saving and restoring must pass the same order; one inserted in the
 * middle would hand later states to the wrong splitters.
 */
#include "app/window_places.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace {

QString GeometryKey(const QString& key) {
  return "windows/" + key + "/geometry";
}

QString SplitterKey(const QString& key, int index) {
  return "windows/" + key + "/splitter" + QString::number(index);
}

}  // namespace

void RestoreWindowPlace(QSettings& settings, const QString& key, QWidget* window, QSize fallback,
                        std::initializer_list<QSplitter*> splitters) {
  const QByteArray geometry = settings.value(GeometryKey(key)).toByteArray();
  // Bytes that restoreGeometry rejects lead to the same fallback as a missing value.
  if (geometry.isEmpty() || !window->restoreGeometry(geometry)) {
    // The frame the window system adds is not known before the window is shown: room for a
    // title bar and borders is left.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      fallback = fallback.boundedTo(screen->availableSize() - QSize(16, 48));
    // The minimum size hint wins over the screen limit: 1200 x 900 on an available 1024 x 768 is
    // cut to 1008 x 720, then widened or heightened where the hint is larger.
    window->resize(fallback.expandedTo(window->minimumSizeHint()));
  }
  int index = 0;
  for (QSplitter* splitter : splitters) RestoreSplitter(settings, key, index++, splitter);
}

bool RestoreSplitter(QSettings& settings, const QString& key, int index, QSplitter* splitter) {
  const QByteArray state = settings.value(SplitterKey(key, index)).toByteArray();
  return !state.isEmpty() && splitter->restoreState(state);
}

void RememberWindowPlace(QSettings& settings, const QString& key, const QWidget* window,
                         std::initializer_list<const QSplitter*> splitters) {
  settings.setValue(GeometryKey(key), window->saveGeometry());
  int index = 0;
  for (const QSplitter* splitter : splitters) {
    if (splitter != nullptr) settings.setValue(SplitterKey(key, index), splitter->saveState());
    // Counts a nullptr too: in {a, nullptr, c}, c is still stored as splitter2.
    ++index;
  }
  settings.sync();
}
