// Draws the pictures of the windows that the README and the user guide show: the main window
// after a Calculate CHN with the solvate advice and the candidate table, at its opening size and
// made larger, the add-molecule dialog with a molecule
// picked from its catalogue, the isotope pattern window of a 44 kDa protein-sized formula
// zoomed in on its most intense peaks, and the same window with an ion and its profile. Run by
// tools/screenshots.sh:
//   zelmora_screenshots FOLDER     writes FOLDER/main-window.png, FOLDER/main-window-large.png,
//                                  FOLDER/add-molecule.png, FOLDER/isotope-pattern.png,
//                                  FOLDER/isotope-pattern-ion.png,
//                                  FOLDER/isotope-pattern-figure.png (a saved picture) and
//                                  FOLDER/report-window.png
// It runs from the build's bin folder, beside ptable.dat.

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <cstdio>

#include "app/dlg_add_mol.h"
#include "app/dlg_main.h"
#include "app/dlg_mass.h"
#include "app/dlg_report.h"
#include "app/message_boxes.h"
#include "app/url_label.h"
#include "app/zelmora_application.h"

namespace {

bool Save(QWidget* window, const QString& file) {
  const bool saved = window->grab().save(file);
  std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write",
               qPrintable(file));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  TZelmoraApplication application(argc, argv);
  QApplication::setApplicationName("Zelmora");
  UseUserDecimalSeparator();
  InstallMessageBoxes();
  SetHeadless(true);
  if (argc != 2) {
    std::fprintf(stderr, "Usage: zelmora_screenshots FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // The pictures show a first run, whatever the user's remembered solvents.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

  TdlgMain window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.URLLabel1->SetAnimate(false);
  window.eEdit->setText("C8H9NO");
  window.eC->setText("66.65");
  window.eH->setText("6.99");
  window.eN->setText("9.72");
  window.bbCalcl->click();
  QTest::qWait(100);
  bool ok = Save(&window, folder.filePath("main-window.png"));
  // Made larger, as a user with a wide screen has it: the advice table and the memo take the
  // room.
  window.resize(1100, 640);
  QTest::qWait(100);
  ok = Save(&window, folder.filePath("main-window-large.png")) && ok;
  window.resize(750, 450);
  QTest::qWait(100);

  // The add-molecule dialog with a molecule picked from its catalogue.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<TdlgAddMol*>(QApplication::activeModalWidget())) {
      const int picked = dialog->cbCatalogue->findText("Ethyl acetate");
      dialog->cbCatalogue->setCurrentIndex(picked);
      emit dialog->cbCatalogue->activated(picked);
      QTest::qWait(100);
      ok = Save(dialog, folder.filePath("add-molecule.png")) && ok;
      dialog->reject();
    }
  });
  window.bbAdd->click();

  // A 44 kDa formula, zoomed in on 3 Da around its most intense peak: sticks 1 Da apart and
  // mass labels with the decimal their tick step needs.
  window.eEdit->setText("C2000H3000N500O600S20");
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* pattern = qobject_cast<TdlgMass*>(QApplication::activeModalWidget())) {
      poll.stop();
      QPointF top;
      for (int i = 0; i < pattern->Series1->count(); ++i)
        if (pattern->Series1->at(i).y() > top.y()) top = pattern->Series1->at(i);
      QChart* chart = pattern->cChart->chart();
      const QPointF from = chart->mapToPosition({top.x() - 1.5, 105}, pattern->Series1);
      const QPointF to = chart->mapToPosition({top.x() + 1.5, 0}, pattern->Series1);
      chart->zoomIn(QRectF(from, to));
      QTest::qWait(100);
      ok = Save(pattern, folder.filePath("isotope-pattern.png")) && ok;
      pattern->reject();
    }
  });
  poll.start();
  QTimer::singleShot(10000, [&] {
    if (QApplication::activeModalWidget() != nullptr) {
      std::fprintf(stderr, "the isotope pattern window did not close\n");
      ok = false;
      QApplication::activeModalWidget()->close();
    }
  });
  window.bbCalcMass->click();

  // Paracetamol protonated, a found m/z and its profile at R 10 000, as the window opens it.
  window.eEdit->setText("C8H9NO");
  QObject::disconnect(&poll, nullptr, nullptr, nullptr);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* pattern = qobject_cast<TdlgMass*>(QApplication::activeModalWidget())) {
      poll.stop();
      pattern->cbIon->setCurrentText("[M+H]+");
      pattern->eFound->setText("136.0760");
      pattern->cbProfile->setChecked(true);
      pattern->Recalculate();
      // At the range the command fits to the peaks: labels, the found m/z and the profile.
      pattern->resize(640, 560);
      QTest::qWait(100);
      ok = Save(pattern, folder.filePath("isotope-pattern-ion.png")) && ok;
      // The same chart as Save PNG writes it for a paper: 1200 x 800 pixels at 300 dpi.
      const QString figure = folder.filePath("isotope-pattern-figure.png");
      const bool saved = pattern->SaveChartPng(figure);
      std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write",
                   qPrintable(figure));
      ok = saved && ok;
      pattern->reject();
    }
  });
  poll.start();
  window.bbCalcMass->click();

  // The report window over the README's example list.
  const QTemporaryDir lists;
  const QString list = lists.filePath("compounds.csv");
  {
    QFile file(list);
    file.open(QIODevice::WriteOnly);
    file.write(
        "name,formula,C,H,N,S,Cl,solvate,ion,mz\n"
        "Paracetamol,C8H9NO,66.65,6.99,9.72,,,,[M+H]+,136.0760\n"
        "Caffeine,C8H10N4O2,49.48,5.19,28.85,,,,[M+H]+,195.0877\n"
        "4-Chlorobenzenesulfonamide,C6H6ClNO2S,37.5,3.2,7.3,16.8,18.4,none,[M-H]-,189.9735\n"
        "Aspirin,C9H8O4,59.50,4.60,,,,0.1H2O,[M+Na]+,203.0315\n"
        "Amide,C8H9NO,71.61,6.71,10.36,,,none,[M+H]+,136.0760\n"
        "Typo,C6H5(CH3,70.00,7.00,,,,,,\n");
  }
  QTimer::singleShot(0, [&] {
    if (auto* report = qobject_cast<TdlgReport*>(QApplication::activeModalWidget())) {
      report->LoadReport(list);
      QTest::qWait(100);
      ok = Save(report, folder.filePath("report-window.png")) && ok;
      report->reject();
    }
  });
  window.bbReport->click();
  return ok ? 0 : 1;
}
