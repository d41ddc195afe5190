#include "report/batch_report.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "report/report_writers.h"

namespace {

namespace fs = std::filesystem;

// Loaded on the first call and kept for the whole run. The path starts from the running binary, so
// the working directory does not matter, but ptable.dat must lie beside the test program.
const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtoms((fs::read_symlink("/proc/self/exe").parent_path() / "ptable.dat").string(), table);
    return table;
  }();
  return atoms;
}

// Eight compounds and a row that cannot be read. The amide's C is 0.52 above its 71.09
// (8 × 12.011 / 135.166); every other row is within 0.4 % and 5 ppm.
constexpr const char* kCompounds =
    "name,formula,C,H,N,S,Cl,solvate,ion,mz,source\n"
    "Paracetamol hemihydrate,C8H9NO,66.65,6.99,9.72,,,,[M+H]+,136.0760,ESI\n"
    "Benzene,C6H6,92.20,7.80,,,,none,,,\n"
    "4-Chlorobenzenesulfonamide,C6H6ClNO2S,37.5,3.2,7.3,16.8,18.4,none,[M-H]-,189.9735,ESI\n"
    "\"Glucose, anhydrous\",C6H12O6,39.95,6.75,,,,none,[M+Na]+,203.0526,ESI\n"
    "Caffeine,C8H10N4O2,49.48,5.19,28.85,,,,[M+H]+,195.0877,ESI\n"
    "Aspirin,C9H8O4,59.50,4.60,,,,0.1H2O,[M+Na]+,203.0315,ESI\n"
    "Bad bracket,C6H5(CH3,70.00,7.00,,,,,,,\n"
    "Failing amide,C8H9NO,71.61,6.71,10.36,,,none,[M+H]+,136.0760,ESI\n"
    "Copper sulfate,CuSO4\xC2\xB7"
    "5H2O,,,,12.80,,none,,,\n";

const TReport& Report() {
  static const TReport report = RunReport(kCompounds, ShippedTable(), TReportOptions{});
  return report;
}

// The tolerances and style are typed in here, not taken from the report, so they have to be kept
// in step with the options Report() runs with.
TProvenance Provenance() {
  TProvenance provenance;
  provenance.Program = "zelmora-cli 1.0";
  provenance.TableFile = (fs::read_symlink("/proc/self/exe").parent_path() / "ptable.dat").string();
  provenance.TableSources = TableSources(provenance.TableFile);
  provenance.EaTolerance = 0.4;
  provenance.Sigma = 0.1;
  provenance.MsTolerancePpm = 5;
  provenance.Style = "ACS";
  return provenance;
}

// A row that cannot be read keeps its place in Rows, so the indices still follow the input. The
// six passes include the glucose row, whose quoted name holds a comma that must not split the
// field.
TEST(Report, EveryRowIsAResultOrItsMessageAndTheSummaryCountsThem) {
  const TReport& report = Report();
  ASSERT_FALSE(report.Error);
  ASSERT_EQ(report.Rows.size(), 9u);
  EXPECT_EQ(report.Rows[6].Line, 8u);
  EXPECT_EQ(report.Rows[6].Result.Error.value_or(""), "Please, check brackets!");
  // Copper sulfate has only S: an analysis gives two values or more.
  EXPECT_EQ(report.Rows[8].Result.Error.value_or(""),
            "an elemental analysis gives two found values or more, not only S");
  const TCharacterisation& amide = report.Rows[7].Result;
  ASSERT_TRUE(amide.Ea);
  EXPECT_FALSE(amide.Ea->Within);
  // The delta is that of the two-decimal values, 71.61 − 71.09 = 0.52; with the unrounded 71.0889
  // it would be 0.5211 and this check would fail.
  EXPECT_DOUBLE_EQ(amide.Ea->Elements[0].Delta, 0.52);
  EXPECT_EQ(report.Summary(), "9 compounds, 6 pass, 1 fails EA by 0.52 % C, 2 could not be read");
}

TEST(Report, TheTextAndMarkdownHoldEachCompoundAndTheProvenance) {
  const TProvenance provenance = Provenance();
  const std::string text = ReportText(Report(), provenance);
  for (const std::string part :
       {"Failing amide (line 9)\n  Formula: C8H9NO; molecular weight 135.166\n  EA (claimed): "
        "Anal. Calcd for C8H9NO: C, 71.09; H, 6.71; N, 10.36. Found: C, 71.61; H, 6.71; N, "
        "10.36.\n    C +0.52, H +0.00, N +0.00: NOT within 0.4 % (C)\n",
        "Bad bracket (line 8)\n  Not read: Please, check brackets!\n",
        "  HRMS: HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.\n    2.28 "
        "ppm: within 5 ppm\n",
        "\n9 compounds, 6 pass, 1 fails EA by 0.52 % C, 2 could not be read\n\nComputed with "
        "zelmora-cli 1.0\nElement table: ",
        " (IUPAC 2021 abridged weights; AME2020 isotope masses; IUPAC representative isotopic "
        "compositions)\nElectron mass: 0.000548579909065 Da (CODATA 2018)\nEA tolerance: 0.4 %; "
        "sigma: 0.1 %\nHRMS tolerance: 5 ppm\nStyle: ACS\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\nnot in\n" << text;

  const std::string markdown = ReportMarkdown(Report(), provenance);
  std::istringstream lines(markdown);
  int tableLines = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("| ", 0) == 0 || line.rfind("|---", 0) == 0) ++tableLines;
  // The header and its |--- rule make two lines and the compounds nine. The count holds only while
  // the report has no other table.
  EXPECT_EQ(tableLines, 2 + 9) << markdown;
  EXPECT_NE(markdown.find("| 9 | Failing amide | C8H9NO | 135.166 | claimed | C +0.52, H +0.00, "
                          "N +0.00 | 2.28 | fail |"),
            std::string::npos)
      << markdown;
  EXPECT_NE(markdown.find("## Provenance\n\n- Computed with zelmora-cli 1.0\n"), std::string::npos);
}

// Has the variadic signature libxml2 asks of an error handler. The message is dropped, and since
// one error may arrive in several calls, only a count of zero says anything exact.
void CountComplaint(void* counter, const char*, ...) {
  ++*static_cast<int*>(counter);
}

// The HTML is parsed by libxml2's HTML parser, without a complaint, and read back.
TEST(Report, TheHtmlParsesWithARowACompoundAndItsMarkup) {
  const std::string html = ReportHtml(Report(), Provenance());
  int complaints = 0;
  xmlSetGenericErrorFunc(&complaints, CountComplaint);
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "report.html",
                                  "UTF-8", HTML_PARSE_NONET);
  // The handler outlives this call and points at a local counter, so it is reset before the
  // assertion below, which can leave the test early.
  xmlSetGenericErrorFunc(nullptr, nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(complaints, 0);
  xmlXPathContextPtr xpath = xmlXPathNewContext(doc);
  const auto count = [&](const char* expression) {
    xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST expression, xpath);
    const int n = found->nodesetval != nullptr ? found->nodesetval->nodeNr : 0;
    xmlXPathFreeObject(found);
    return n;
  };
  // Gives the text of the first node in the set, copied before libxml2's buffer is freed. No match
  // gives an empty string, so a missing element shows up as a failed comparison.
  const auto text = [&](const char* expression) {
    xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST expression, xpath);
    xmlChar* content = found->nodesetval != nullptr && found->nodesetval->nodeNr > 0
                           ? xmlNodeGetContent(found->nodesetval->nodeTab[0])
                           : nullptr;
    const std::string value = content != nullptr ? reinterpret_cast<char*>(content) : "";
    xmlFree(content);
    xmlXPathFreeObject(found);
    return value;
  };
  EXPECT_EQ(count("//tbody/tr"), 9);
  EXPECT_EQ(count("//tbody/tr[@class='fail']"), 1);
  EXPECT_EQ(count("//tbody/tr[@class='unread']"), 2);
  EXPECT_EQ(text("//tbody/tr[@class='fail']/td[2]"), "Failing amide");
  // C8H9NO·0.5H2O: counts as subscripts, the amount not; [M + H]+: the charge a superscript.
  EXPECT_EQ(text("//tbody/tr[1]/td[5]/sub[1]"), "8");
  // The three are the 8, the 9 and the 2 of H2O; a subscripted 0.5 would make more.
  EXPECT_EQ(count("//tbody/tr[1]/td[5]/sub"), 3);
  EXPECT_EQ(text("//tbody/tr[1]/td[6]/sup[1]"), "+");
  EXPECT_EQ(text("//div[@class='provenance']/ul/li[1]"), "Computed with zelmora-cli 1.0");
  EXPECT_NE(text("/comment()[1]").find("Electron mass: 0.000548579909065 Da (CODATA 2018)"),
            std::string::npos);
  // The context refers to the document, so it goes first.
  xmlXPathFreeContext(xpath);
  xmlFreeDoc(doc);
  EXPECT_EQ(HtmlMarked("C8H9NO\u00B70.5H2O"),
            "C<sub>8</sub>H<sub>9</sub>NO\u00B70.5H<sub>2</sub>O");
  // A number is marked by what stands before it: the 2 of 2H follows a space and stays plain, the
  // 2+ after the bracket is a charge, and the 2 after a parenthesis is a count. The ampersand must
  // come out escaped.
  EXPECT_EQ(HtmlMarked("[M + 2H]2+ & (CH3)2"),
            "[M + 2H]<sup>2+</sup> &amp; (CH<sub>3</sub>)<sub>2</sub>");
}

// Balanced braces and math shifts, every environment closed; and pdflatex makes a PDF of it.
TEST(Report, TheLatexIsBalancedAndCompiles) {
  const std::string latex = ReportLatex(Report(), Provenance());
  int braces = 0;
  int shifts = 0;
  for (std::size_t i = 0; i < latex.size(); ++i) {
    // Skipping the character after a backslash keeps an escaped brace, dollar or percent sign out
    // of the counts.
    if (latex[i] == '\\' && i + 1 < latex.size()) {
      ++i;  // an escaped character or a command's first letter
      continue;
    }
    if (latex[i] == '%') {  // a comment: the provenance
      while (i < latex.size() && latex[i] != '\n') ++i;
      continue;
    }
    braces += latex[i] == '{' ? 1 : latex[i] == '}' ? -1 : 0;
    // Checked at every step because the final sum alone would accept a closing brace before its
    // opening one: }{ goes to −1 and back to 0.
    EXPECT_GE(braces, 0);
    if (latex[i] == '$') ++shifts;
  }
  EXPECT_EQ(braces, 0);
  EXPECT_EQ(shifts % 2, 0);
  // Each subscript and the dot open and close math on their own, so this fragment adds eight
  // dollar signs and three pairs of braces.
  EXPECT_NE(latex.find("C$_{8}$H$_{9}$NO$\\cdot$0.5H$_{2}$O"), std::string::npos);
  EXPECT_NE(latex.find("[M $-$ H]$^{-}$"), std::string::npos);
  EXPECT_NE(latex.find("% Electron mass: 0.000548579909065 Da (CODATA 2018)\n"), std::string::npos);

  const fs::path folder =
      fs::temp_directory_path() / ("zelmora_latex_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk before
  // pdflatex reads it.
  std::ofstream(folder / "report.tex") << latex;
  // With these two options a LaTeX error ends the run with a failing status instead of waiting for
  // an answer at a prompt.
  const std::string command = "cd '" + folder.string() +
                              "' && pdflatex -interaction=nonstopmode -halt-on-error report.tex "
                              ">pdflatex.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "pdflatex failed; see " << folder / "pdflatex.log";
  EXPECT_TRUE(fs::exists(folder / "report.pdf"));
  // Without a PDF the folder stays, so that the log named in the failure message can be read.
  if (fs::exists(folder / "report.pdf")) fs::remove_all(folder);
}

TEST(Report, JsonLinesHoldEveryCompoundTheSummaryAndTheProvenance) {
  const std::string json = ReportJson(Report(), Provenance());
  std::istringstream lines(json);
  std::vector<nlohmann::json> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  // Nine compounds and the summary, which comes last. Each line repeats the provenance, so it can
  // be used apart from the others.
  ASSERT_EQ(objects.size(), 10u);
  for (const nlohmann::json& object : objects) {
    EXPECT_EQ(object["provenance"]["program"], "zelmora-cli 1.0");
    EXPECT_EQ(object["provenance"]["electron_mass_source"], "CODATA 2018");
    EXPECT_EQ(object["provenance"]["ea_tolerance_percent"], 0.4);
  }
  // The solvate field of this row is empty, so the half water was worked out from the found
  // values. It enters the analysis formula but not the ion, which is C8H9NO plus one H.
  EXPECT_EQ(objects[0]["ea"]["verdict"], "solvate");
  EXPECT_EQ(objects[0]["ea"]["formula"], "C8H9NO\u00B70.5H2O");
  EXPECT_EQ(objects[0]["hrms"]["ion_formula"], "C8H10NO");
  // The m/z is written to five decimals: 136.07569035 becomes 136.07569.
  EXPECT_EQ(objects[0]["hrms"]["mz"], 136.07569);
  EXPECT_EQ(objects[6]["error"], "Please, check brackets!");
  EXPECT_EQ(objects[7]["ea"]["within_tolerance"], false);
  EXPECT_EQ(objects[7]["ea"]["delta"]["C"], 0.52);
  EXPECT_EQ(objects[9]["summary"], Report().Summary());
}

TEST(Report, HeadersItCannotReadAreRefusedWhole) {
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"", "the file has no header row"},
      {"name,C,H\nx,1,2\n", "line 1: the header has no formula column"},
      {"formula,Carbon\nC6H6,92\n",
       "line 1: unknown column 'Carbon'; the columns are name, formula, solvate, ion, mz, source "
       "and element symbols (C, H, N, S, Cl, ...)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(RunReport(c.Text, ShippedTable(), {}).Error.value_or(""), c.Error);
  }
  // TSV, a byte-order mark, CR LF, and a row of the wrong width.
  const TReport tsv = RunReport(
      "\xEF\xBB\xBF"
      "formula\tC\tH\r\nC6H6\t92.26\t7.74\r\nC6H6\t1\r\n",
      ShippedTable(), {});
  // The row that is too short costs only itself, not the file. The byte-order mark above is a
  // literal of its own because the f of formula is a hex digit and would be read into the escape;
  // the middle dot in kCompounds is split from its 5 for the same reason.
  ASSERT_EQ(tsv.Rows.size(), 2u);
  // With no ion or m/z given, the analysis alone decides: benzene calculates to 92.26 and 7.74,
  // just as found.
  EXPECT_TRUE(tsv.Rows[0].Result.Passes());
  EXPECT_EQ(tsv.Rows[1].Result.Error.value_or(""), "2 fields, but the header has 3");
}

}  // namespace
