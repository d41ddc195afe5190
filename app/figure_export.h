#pragma once
// What a picture of the isotope pattern is saved as: its size in pixels and its DPI, asked for by
// a small dialog and remembered, and the folder of the last file saved from the pattern window.

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QSettings;
class QSpinBox;

// A picture's size and resolution; 1200 × 800 pixels at 300 dpi, 4 × 2.7 inches in print, until
// the user chooses another.
struct TFigureSize {
  int Width = 1200;
  int Height = 800;
  int Dpi = 300;
};

// The ranges the dialog offers; a remembered value outside them is replaced by the default.
inline constexpr int kMinFigurePixels = 100;
inline constexpr int kMaxFigurePixels = 20000;
inline constexpr int kMinFigureDpi = 50;
inline constexpr int kMaxFigureDpi = 2400;

TFigureSize RememberedFigureSize(QSettings& settings);
void RememberFigureSize(QSettings& settings, const TFigureSize& size);

// The folder of the last file saved from a pattern window; the user's documents folder (or home)
// before the first.
QString ExportFolder(QSettings& settings);
void RememberExportFolder(QSettings& settings, const QString& fileName);

// "Picture Size": width and height in pixels and the DPI, OK and Cancel.
class TdlgFigureSize : public QDialog {
  Q_OBJECT

 public:
  TdlgFigureSize(QWidget* parent, const TFigureSize& size);
  TFigureSize Size() const;

  QSpinBox* eWidth;
  QSpinBox* eHeight;
  QSpinBox* eDpi;
  QDialogButtonBox* bbButtons;
};
