// The HTML that the copy buttons put on the clipboard beside the plain text.

#include "app/clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// Checks how chemical text becomes HTML, first by conversion alone and then on the clipboard. The
// cases show which numbers move: counts after an element or a closing bracket go down, an ion's
// charge goes up, and multipliers, percentages and masses stay on the line. The second test copies
// through CopyChemicalText and reads both forms back, which needs a running QApplication.
TEST(ChemicalHtml, CountsAreSubscriptsChargesSuperscriptsAndOtherNumbersStay) {
  const struct {
    const char* Text;
    const char* Html;
  } cases[] = {
      {"Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65.",
       "Anal. Calcd for C<sub>8</sub>H<sub>9</sub>NO\u00B70.5H<sub>2</sub>O: C, 66.65; H, 6.99; "
       "N, 9.72. Found: C, 66.65."},
      {"HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.",
       "HRMS (ESI) m/z: [M + H]<sup>+</sup> Calcd for C<sub>8</sub>H<sub>10</sub>NO 136.0757; "
       "Found 136.0760."},
      {"[M + 2H]2+ and [M \u2212 H]\u2212 of K4[Fe(CN)6]",
       "[M + 2H]<sup>2+</sup> and [M \u2212 H]<sup>\u2212</sup> of "
       "K<sub>4</sub>[Fe(CN)<sub>6</sub>]"},
      {"CuSO4\u00B75H2O at 2.5 %", "CuSO<sub>4</sub>\u00B75H<sub>2</sub>O at 2.5 %"},
      {"C1.5H3 < 2 & 3 > 1", "C<sub>1.5</sub>H<sub>3</sub> &lt; 2 &amp; 3 &gt; 1"},
      {"CHN calc.: C: 92.26; H: 7.74; N: 0.00;", "CHN calc.: C: 92.26; H: 7.74; N: 0.00;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ChemicalHtml(QString::fromUtf8(c.Text)).toStdString(), c.Html);
  }
}

TEST(ChemicalHtml, TheClipboardHoldsThePlainTextAndTheHtml) {
  CopyChemicalText("C6H6");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  EXPECT_EQ(data->text(), "C6H6");
  // Only the end is compared, so markup standing before the formula does not matter here.
  EXPECT_TRUE(data->html().endsWith("C<sub>6</sub>H<sub>6</sub>")) << data->html().toStdString();
}

}  // namespace
