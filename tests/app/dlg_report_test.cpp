// The "Report" window: opened from the main window, it reads a compound list, shows one row a
// compound in its verdict's colour with the summary, speaks the style chosen, and saves each
// format with its provenance.

#include "app/dlg_report.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>

#include "app/colours.h"
#include "app/dlg_main.h"
#include "ui_driver.h"

namespace {

// Takes the report window through loading, showing, restyling and saving a list, then checks the
// text the main window copies. An AnswerModal callback is set up before the click that opens the
// window, because the window is modal and the callback has to examine and close it. The two
// windows share the citation style through remembered settings, so the second test recreates the
// main window on the same folder to read it back.
class ReportWindowTest : public MainWindowTest {};

// The rows differ in outcome: an empty solvate lets the first be explained by 0.5 H2O, "none"
// holds the second to the bare formula so that its carbon fails, and the open bracket makes the
// third unreadable.
constexpr const char* kList =
    "name,formula,C,H,N,solvate,ion,mz\n"
    "Paracetamol,C8H9NO,66.65,6.99,9.72,,[M+H]+,136.0760\n"
    "Failing amide,C8H9NO,71.61,6.71,10.36,none,,\n"
    "Bad,(C6H6,92,7,,,,\n";

// A file that cannot be opened gives an empty string, so a search for expected text in it fails.
std::string Slurp(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll().toStdString();
}

TEST_F(ReportWindowTest, ShowsEachCompoundInItsVerdictsColourAndSavesEveryFormat) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString list = folder.filePath("compounds.csv");
  // The temporary stream closes at the end of this statement, so the whole list is on disk before
  // the window reads it.
  std::ofstream(list.toStdString()) << kList;
  // Checked after the click: without it, a window that never opened would skip the expectations in
  // the callback unnoticed.
  bool answered = false;
  AnswerModal<TdlgReport>([&](TdlgReport* report) {
    answered = true;
    EXPECT_FALSE(report->bbSave->isEnabled());
    ASSERT_TRUE(report->LoadReport(list));
    QTableWidget* table = report->twReport;
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 1)->text(), "Paracetamol");
    EXPECT_EQ(table->item(0, 4)->text(), "solvate");
    // The m/z error in ppm, taken from the unrounded mass: (136.0760 - 136.07569) / 136.07569 is
    // 2.28 ppm, where the printed 136.0757 would give 2.20.
    EXPECT_EQ(table->item(0, 6)->text(), "2.28");
    EXPECT_EQ(table->item(0, 7)->text(), "pass");
    EXPECT_EQ(table->item(0, 7)->foreground().color(), kPassColour);
    // Found less calculated: C 71.61 - 71.09 = +0.52, while H and N were given at their calculated
    // values.
    EXPECT_EQ(table->item(1, 5)->text(), "C +0.52, H +0.00, N +0.00");
    EXPECT_EQ(table->item(1, 7)->foreground().color(), kErrorColour);
    EXPECT_EQ(table->item(2, 7)->text(), "not read: Please, check brackets!");
    EXPECT_EQ(table->item(2, 0)->foreground().color(), kQuietColour);
    EXPECT_EQ(
        table->item(0, 1)->toolTip().toStdString(),
        "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, "
        "6.99; N, 9.72.\nHRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");
    EXPECT_EQ(report->lStatus->text(),
              "3 compounds, 1 pass, 1 fails EA by 0.52 % C, 1 could not be read");
    EXPECT_TRUE(report->bbSave->isEnabled());

    // A new style rewrites the tooltips without loading the list again. RSC gives one decimal, so
    // 66.65 becomes 66.7; the 31 characters compared below are the found part.
    report->cbStyle->setCurrentIndex(1);  // RSC
    EXPECT_EQ(report->twReport->item(0, 1)->toolTip().toStdString().substr(0, 31),
              "Found: C, 66.7; H, 7.0; N, 9.7.");

    // JSON carries the provenance as keys of its own, so its row looks for other text than the
    // rest.
    const struct {
      const char* Name;
      const char* Electron;
      const char* Style;
    } formats[] = {
        {"r.txt", "Electron mass: 0.000548579909065 Da (CODATA 2018)", "Style: RSC"},
        {"r.md", "Electron mass: 0.000548579909065 Da (CODATA 2018)", "Style: RSC"},
        {"r.html", "Electron mass: 0.000548579909065 Da (CODATA 2018)", "Style: RSC"},
        {"r.tex", "Electron mass: 0.000548579909065 Da (CODATA 2018)", "Style: RSC"},
        {"r.csv", "Electron mass: 0.000548579909065 Da (CODATA 2018)", "Style: RSC"},
        {"r.json", "\"electron_mass_source\":\"CODATA 2018\"", "\"style\":\"RSC\""},
    };
    for (const auto& format : formats) {
      SCOPED_TRACE(format.Name);
      const QString path = folder.filePath(format.Name);
      ASSERT_TRUE(report->SaveReport(path));
      const std::string saved = Slurp(path);
      EXPECT_NE(saved.find(format.Electron), std::string::npos) << saved.substr(0, 300);
      EXPECT_NE(saved.find(format.Style), std::string::npos);
    }
    EXPECT_NE(Slurp(folder.filePath("r.html")).find("<tr class=\"fail\">"), std::string::npos);
    EXPECT_FALSE(report->SaveReport(folder.filePath("no/such/folder/r.txt")));
    EXPECT_TRUE(report->lStatus->text().startsWith("Cannot write "));
    report->accept();
  });
  Window->bbReport->click();
  EXPECT_TRUE(answered);
}

// C8H9NO: C 8 × 12.011 = 96.088, H 9 × 1.008 = 9.072, N 14.007, O 15.999, MW 135.166, so
// C 71.09, H 6.71, N 10.36 %; found exactly these, the compound passes as it is.
TEST_F(ReportWindowTest, CopiesTheCharacterisationInTheStyleTheReportWindowRemembers) {
  EXPECT_FALSE(Window->bbCopyCharacterisation->isEnabled());
  const auto type = [](TdlgMain* window) {
    window->eEdit->setText("C8H9NO");
    window->eC->setText("71.09");
    window->eH->setText("6.71");
    window->eN->setText("10.36");
  };
  type(Window.get());
  ASSERT_TRUE(Window->bbCopyCharacterisation->isEnabled());
  Window->bbCopyCharacterisation->click();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text().toStdString(),
            "Anal. Calcd for C8H9NO: C, 71.09; H, 6.71; N, 10.36. Found: C, 71.09; H, 6.71; N, "
            "10.36.");
  const QString html = copied->html();
  EXPECT_TRUE(html.contains("C<sub>8</sub>H<sub>9</sub>NO")) << html.toStdString();
  // Since [^>]* cannot pass a closing bracket, the electron mass and the style must stand in the
  // same HTML comment.
  EXPECT_TRUE(html.contains(QRegularExpression("<!--[^>]*Electron mass: 0.000548579909065 Da "
                                               "\\(CODATA 2018\\)[^>]*Style: ACS\\n-->")))
      << html.toStdString();
  EXPECT_TRUE(Window->lStatus->text().startsWith("Copied: Anal. Calcd for C8H9NO"));

  // The style chosen in the Report window is the one a new window copies in.
  AnswerModal<TdlgReport>([](TdlgReport* report) {
    report->cbStyle->setCurrentIndex(report->cbStyle->findText("RSC"));
    report->accept();
  });
  Window->bbReport->click();
  // The old window goes before the new one is made, so the style can reach the new one only
  // through what was stored.
  Window.reset();
  Window = std::make_unique<TdlgMain>(Folder.Path());
  Window->show();
  type(Window.get());
  Window->bbCopyCharacterisation->click();
  // RSC puts the found values first and rounds to one decimal: 71.09 to 71.1, 6.71 to 6.7, 10.36
  // to 10.4.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "Found: C, 71.1; H, 6.7; N, 10.4. C8H9NO requires C, 71.1; H, 6.7; N, 10.4%.");
  AnswerModal<TdlgReport>([](TdlgReport* report) {
    EXPECT_EQ(report->cbStyle->currentText(), "RSC");
    report->accept();
  });
  Window->bbReport->click();

  // Nothing to copy: a single found value is no analysis.
  Window->eH->clear();
  Window->eN->clear();
  EXPECT_FALSE(Window->bbCopyCharacterisation->isEnabled());
}

}  // namespace
