#pragma once
// The report's writers: the same facts as plain text, Markdown, HTML, LaTeX, CSV and JSON Lines,
// each with the provenance block. Every writer returns the whole text; numbers are written with
// '.' and the same digits in every format.

#include <string>
#include <vector>

#include "report/batch_report.h"
#include "report/provenance.h"

// Plain text: one block a compound, the summary line, then the provenance block.
//   C8H9NO hemihydrate (line 2)
//     Formula: C8H9NO; molecular weight 135.166
//     EA (solvate): Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; ... Found: ...
//       C +0.00, H +0.00, N +0.00: within 0.4 %
//     HRMS: HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.
//       2.28 ppm: within 5 ppm
// A result outside its tolerance says "NOT within" and names the element; a row that could not
// be computed shows its message.
std::string ReportText(const TReport& report, const TProvenance& provenance);
// Markdown: a table of the compounds (name, formula, molecular weight, EA verdict, the deltas,
// HRMS ppm, result), then each compound's sentences, the summary and the provenance list.
std::string ReportMarkdown(const TReport& report, const TProvenance& provenance);
// A whole HTML document: the table, one row a compound with its sentences, counts as
// subscripts and charges as superscripts, results outside a tolerance marked "fail"; the
// provenance in a closing list and, again, as a comment at the top.
std::string ReportHtml(const TReport& report, const TProvenance& provenance);
// A whole LaTeX document of the standard classes and no package: $_{2}$ subscripts, $^{+}$
// charges, $\cdot$ for the dot, TeX's special characters escaped.
std::string ReportLatex(const TReport& report, const TProvenance& provenance);
// CSV (RFC 4180): the provenance as "# " lines, the header row, then one row a compound:
// line,name,formula,molecular_weight,ea_verdict,ea_formula,ea_deltas,ea_within,ea_sentence,
// ion,ppm,hrms_within,hrms_sentence,error.
std::string ReportCsv(const TReport& report, const TProvenance& provenance);
// One CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break,
// quotes doubled: C8H9NO -> C8H9NO, 1,2-diol -> "1,2-diol".
std::string CsvField(const std::string& text);
// JSON Lines: one object a compound with "line", "name", "formula", "molecular_weight",
// "ea" ({"verdict","formula","calcd","found","delta","within_tolerance","journal"}), "hrms"
// ({"ion","ion_formula","mz","found","ppm","within_tolerance","hrms"}), "error" for a row that
// could not be computed, and "provenance"; then one object {"summary": ...,"provenance"}.
std::string ReportJson(const TReport& report, const TProvenance& provenance);

// A formula or sentence with its counts as HTML subscripts and its charges as superscripts,
// the rest escaped: "C8H9NO·0.5H2O" -> "C<sub>8</sub>H<sub>9</sub>NO·0.5H<sub>2</sub>O",
// "[M + H]+" -> "[M + H]<sup>+</sup>".
std::string HtmlMarked(const std::string& text);
// The same for LaTeX: "C$_{8}$H$_{9}$NO$\cdot$0.5H$_{2}$O", "[M + H]$^{+}$".
std::string LatexMarked(const std::string& text);
