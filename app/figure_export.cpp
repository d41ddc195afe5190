/*
 * Keeps the picture size and export folder in QSettings and asks for the size in a dialog. Stored
 * values are checked when read, not when written. The dialog's boxes use the same limits as that
 * check, so a size chosen there is accepted the next time.
 */
#include "app/figure_export.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>

#include "app/fonts.h"

namespace {

// Reading and writing share these keys; renaming one loses the value users have stored under it.
const char* const kWidth = "pattern/figureWidth";
const char* const kHeight = "pattern/figureHeight";
const char* const kDpi = "pattern/figureDpi";
const char* const kFolder = "pattern/exportFolder";

// A value that is no number or lies outside the range gives the fallback, not the nearest limit: a
// stored width of 50 becomes 1200, not 100.
int Remembered(QSettings& settings, const char* key, int fallback, int least, int most) {
  bool ok = false;
  const int value = settings.value(key, fallback).toInt(&ok);
  return ok && value >= least && value <= most ? value : fallback;
}

QSpinBox* NumberBox(QWidget* parent, const char* name, int least, int most, int value,
                    const QString& suffix) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  // The range must come before the value: a new QSpinBox allows 0 to 99 and would cut 1200 down to
  // 99.
  box->setRange(least, most);
  box->setValue(value);
  box->setSuffix(suffix);
  box->setAccelerated(true);
  return box;
}

}  // namespace

// Each number is checked by itself, so a bad DPI does not discard a good width.
TFigureSize RememberedFigureSize(QSettings& settings) {
  const TFigureSize fallback;
  return {Remembered(settings, kWidth, fallback.Width, kMinFigurePixels, kMaxFigurePixels),
          Remembered(settings, kHeight, fallback.Height, kMinFigurePixels, kMaxFigurePixels),
          Remembered(settings, kDpi, fallback.Dpi, kMinFigureDpi, kMaxFigureDpi)};
}

void RememberFigureSize(QSettings& settings, const TFigureSize& size) {
  settings.setValue(kWidth, size.Width);
  settings.setValue(kHeight, size.Height);
  settings.setValue(kDpi, size.Dpi);
}

QString ExportFolder(QSettings& settings) {
  const QString folder = settings.value(kFolder).toString();
  // The remembered folder may have been deleted or its drive removed since, so it is used only if
  // it still exists.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberExportFolder(QSettings& settings, const QString& fileName) {
  // Stores the folder alone: "/data/a.png" leaves "/data".
  settings.setValue(kFolder, QFileInfo(fileName).absolutePath());
}

TdlgFigureSize::TdlgFigureSize(QWidget* parent, const TFigureSize& size) : QDialog(parent) {
  setObjectName("dlgFigureSize");
  setWindowTitle("Picture Size");
  setFont(FormFont());
  setModal(true);
  auto* form = new QFormLayout(this);
  eWidth = NumberBox(this, "eWidth", kMinFigurePixels, kMaxFigurePixels, size.Width, " px");
  eHeight = NumberBox(this, "eHeight", kMinFigurePixels, kMaxFigurePixels, size.Height, " px");
  eDpi = NumberBox(this, "eDpi", kMinFigureDpi, kMaxFigureDpi, size.Dpi, " dpi");
  eDpi->setToolTip("Dots per inch, written into a PNG: 300 for a journal, 600 for line art");
  form->addRow("Width", eWidth);
  form->addRow("Height", eHeight);
  form->addRow("Resolution", eDpi);
  bbButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bbButtons->setObjectName("bbButtons");
  form->addRow(bbButtons);
  connect(bbButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(bbButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Gives the boxes' values after Cancel as well, so the caller must check how the dialog ended.
TFigureSize TdlgFigureSize::Size() const {
  return {eWidth->value(), eHeight->value(), eDpi->value()};
}
