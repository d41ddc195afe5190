/*
 * Both fonts start from the platform's own, whose family goes last in the list, so Qt falls back
 * to it when the preferred ones are missing.
 */
#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QFont PixelFont(const QStringList& families, QFont::StyleHint hint, const QFont& platform) {
  QFont font = platform;
  QStringList all = families;
  all.append(platform.family());
  font.setFamilies(all);
  font.setStyleHint(hint);
  // Replaces the platform font's own size, whatever unit that was in.
  font.setPixelSize(11);
  return font;
}

}  // namespace

QFont FormFont() {
  return PixelFont({"MS Sans Serif", "Liberation Sans"}, QFont::SansSerif,
                   QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

QFont MemoFont() {
  QFont font = PixelFont({"Courier New", "Liberation Mono"}, QFont::Monospace,
                         QFontDatabase::systemFont(QFontDatabase::FixedFont));
  font.setFixedPitch(true);
  return font;
}
