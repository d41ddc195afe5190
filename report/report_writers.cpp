/*
 * Renders one finished report as plain text, Markdown, HTML, LaTeX, CSV or JSON lines. The
 * verdicts are already decided in the rows; the writers only word them, taking the tolerances they
 * quote from the provenance. A row with an error shows its reason in place of results, and a
 * report-level error takes the place of the summary. HTML and LaTeX share one scanner that finds
 * counts, charges and dots in formulas and whole sentences, and each then adds its own markup and
 * escaping. Each writer also puts the provenance into its output.
 */
#include "report/report_writers.h"

#include <nlohmann/json.hpp>

#include "chem/charge.h"
#include "chem/numbers.h"

namespace {

using TJson = nlohmann::ordered_json;

// In UTF-8 these take two, three and three bytes, so the code below compares and steps by their
// size and not by one character.
constexpr std::string_view kDot = "\u00B7";
constexpr std::string_view kMinus = "\u2212";
constexpr std::string_view kBullet = "\u2022";

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The pieces of a marked text: plain runs, counts (subscripts), charges (superscripts) and dots.
enum class TPiece { Plain, Count, Charge, Dot };

// Splits `text` from left to right and hands each piece to `emitPiece` in order. "C8H9NO·0.5H2O"
// gives plain "C", count "8", plain "H", count "9", plain "NO", the dot, plain "0.5H", count "2",
// plain "O". It serves whole sentences too: in "C, 66.65" the digits follow a space and stay
// plain.
template <class TEmitPiece>
void Mark(const std::string& text, TEmitPiece emitPiece) {
  // Plain text goes out in runs, so that characters of several bytes stay whole.
  std::string plain;
  const auto emit = [&](TPiece piece, const std::string& part) {
    if (piece == TPiece::Plain) {
      plain += part;
      return;
    }
    // The pending plain run must go out before the marked piece, or the pieces would arrive out of
    // order.
    if (!plain.empty()) emitPiece(TPiece::Plain, plain);
    plain.clear();
    emitPiece(piece, part);
  };
  std::size_t i = 0;
  // `previous` decides what a digit means: after a letter or a closing bracket it is a count. A
  // space stands for "nothing to attach to", as at the start.
  char previous = ' ';
  const auto startsWith = [&](std::size_t at, std::string_view what) {
    // Near the end of the text compare sees a shorter remainder, which is unequal; `at` may equal
    // the size but must not exceed it.
    return text.compare(at, what.size(), what) == 0;
  };
  // A charge: digits, then a sign ('+', '-' or U+2212), then perhaps the radical's dot.
  const auto chargeLength = [&](std::size_t at) -> std::size_t {
    std::size_t j = at;
    while (j < text.size() && IsDigit(text[j])) ++j;
    std::size_t sign = 0;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      sign = 1;
    else if (startsWith(j, kMinus))
      sign = kMinus.size();
    // Digits without a sign are no charge, so the 3 of "]3" falls through to the count branch.
    if (sign == 0) return 0;
    j += sign;
    if (startsWith(j, kBullet)) j += kBullet.size();
    return j - at;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (startsWith(i, kDot)) {
      emit(TPiece::Dot, std::string(kDot));
      i += kDot.size();
      // Resetting here keeps the amount of a solvate on the line: the 0.5 after the dot is a
      // multiplier, not a subscript.
      previous = ' ';
      continue;
    }
    // Tested before the count, since a digit after ']' could be either: "[M+2H]2+" has the charge
    // "2+". A '^' introduces a charge anywhere and is itself dropped, but stays as plain text when
    // no charge follows it.
    if ((previous == ']' || c == '^') && chargeLength(c == '^' ? i + 1 : i) > 0) {
      const std::size_t from = c == '^' ? i + 1 : i;
      const std::size_t length = chargeLength(from);
      emit(TPiece::Charge, text.substr(from, length));
      i = from + length;
      previous = ' ';
      continue;
    }
    if (IsDigit(c) && (IsLetter(previous) || previous == ')' || previous == ']')) {
      std::size_t j = i;
      // A '.' belongs to the count only when a digit follows, so "H0.5" keeps its fraction while
      // the full stop after "H2." remains plain.
      while (j < text.size() &&
             (IsDigit(text[j]) || (text[j] == '.' && j + 1 < text.size() && IsDigit(text[j + 1]))))
        ++j;
      emit(TPiece::Count, text.substr(i, j - i));
      i = j;
      previous = '0';
      continue;
    }
    emit(TPiece::Plain, std::string(1, c));
    previous = c;
    ++i;
  }
  if (!plain.empty()) emitPiece(TPiece::Plain, plain);
}

// Works in a single pass, so the '&' of an entity just written is not escaped again.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string LatexEscaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The three symbols are matched before single characters, as LaTeX gets them as math commands.
    // Each branch advances by the size less one because the loop adds the last step.
    if (text.compare(i, kMinus.size(), kMinus) == 0) {
      out += "$-$";
      i += kMinus.size() - 1;
    } else if (text.compare(i, kBullet.size(), kBullet) == 0) {
      out += "$\\bullet$";
      i += kBullet.size() - 1;
    } else if (text.compare(i, kDot.size(), kDot) == 0) {
      out += "$\\cdot$";
      i += kDot.size() - 1;
    } else if (c == '\\') {
      // The braces end the command name, so that a letter or space after it is not swallowed. They
      // go to `out`, which is not scanned again, and so are not escaped themselves.
      out += "\\textbackslash{}";
    } else if (c == '~') {
      out += "\\textasciitilde{}";
    } else if (c == '^') {
      out += "\\textasciicircum{}";
    } else if (c == '%' || c == '&' || c == '#' || c == '_' || c == '{' || c == '}' || c == '$') {
      out += '\\';
      out += c;
    } else if (c == '<' || c == '>') {
      // Math mode, because LaTeX's default text fonts print other characters in place of '<' and
      // '>'.
      out += std::string("$") + c + "$";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Signed(double value) {
  // The sign is read from the printed text, so 0.05 becomes "+0.05" and -0.1 becomes "-0.10".
  const std::string text = FormatFixedWithPoint(value, 2);
  return text[0] == '-' ? text : "+" + text;
}

// One line of differences, found minus calculated, in the order of ea.Elements: "C -0.10, H
// +0.03".
std::string Deltas(const TEaResult& ea) {
  std::string text;
  for (const TElementResult& element : ea.Elements)
    text += (text.empty() ? "" : ", ") + element.Element + " " + Signed(element.Delta);
  return text;
}

std::string Number(double value) {
  return FormatGeneral(value, '.');
}

// `tolerance` is quoted, not applied: the verdict comes from the Within flags. With C and N
// outside 0.4 the text is "NOT within 0.4 % (C, N)".
std::string EaVerdictText(const TEaResult& ea, double tolerance) {
  if (ea.Within) return "within " + Number(tolerance) + " %";
  std::string outside;
  for (const TElementResult& element : ea.Elements)
    if (!element.Within) outside += (outside.empty() ? "" : ", ") + element.Element;
  return "NOT within " + Number(tolerance) + " % (" + outside + ")";
}

std::string HrmsVerdictText(const THrmsResult& hrms, double tolerance) {
  return (hrms.Within ? "within " : "NOT within ") + Number(tolerance) + " ppm";
}

// An unnamed compound goes by its formula as typed; the line number tells apart rows of the same
// name.
std::string Title(const TReportRow& row) {
  const std::string name = row.Result.Name.empty() ? row.Result.Formula : row.Result.Name;
  return (name.empty() ? "(no name)" : name) + " (line " + std::to_string(row.Line) + ")";
}

// The tolerances the results were judged with, from the provenance.
double EaTolerance(const TProvenance& p) {
  // Without a recorded value the default of TReportOptions is quoted. Results judged with another
  // tolerance need it set in the provenance, or the wording would not match the verdict.
  return p.EaTolerance.value_or(0.4);
}
double MsTolerance(const TProvenance& p) {
  return p.MsTolerancePpm.value_or(5.0);
}

std::string Result(const TCharacterisation& result) {
  // Error is tested first because an unread row has nothing else set for Passes() to judge.
  return result.Error ? "not read" : result.Passes() ? "pass" : "fail";
}

double RoundedTo(double value, int decimals) {
  // Rounds by way of the decimal text, so the double is the one nearest to the short number and
  // JSON prints it without a tail of stray digits.
  return ReadNumber(FormatFixedWithPoint(value, decimals));
}

// Holds the same facts as ProvenanceLines, but with numbers as JSON numbers and a key for each.
// Optional values that are not set get no key, not a null.
TJson ProvenanceJson(const TProvenance& p) {
  TJson json;
  json["program"] = p.Program;
  json["element_table"] = p.TableFile;
  json["table_sources"] = p.TableSources;
  json["electron_mass"] = kElectronMass;
  json["electron_mass_source"] = kElectronMassSource;
  if (p.EaTolerance) json["ea_tolerance_percent"] = *p.EaTolerance;
  if (p.Sigma) json["sigma_percent"] = *p.Sigma;
  if (p.MsTolerancePpm) json["ms_tolerance_ppm"] = *p.MsTolerancePpm;
  if (p.CombineThreshold) json["combining_threshold"] = *p.CombineThreshold;
  if (!p.Style.empty()) json["style"] = p.Style;
  return json;
}

}  // namespace

std::string CsvField(const std::string& text) {
  // Quotes are needed only when the text has a separator, a quote or a line break. Inside them a
  // quote is doubled: 5" tube becomes "5"" tube".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string HtmlMarked(const std::string& text) {
  std::string out;
  Mark(text, [&](TPiece piece, const std::string& part) {
    if (piece == TPiece::Count)
      out += "<sub>" + part + "</sub>";
    else if (piece == TPiece::Charge)
      out += "<sup>" + HtmlEscaped(part) + "</sup>";
    else
      out += HtmlEscaped(part);
  });
  return out;
}

std::string LatexMarked(const std::string& text) {
  std::string out;
  Mark(text, [&](TPiece piece, const std::string& part) {
    // The dot piece has no branch of its own; LatexEscaped turns it into \cdot along with the
    // plain text.
    if (piece == TPiece::Count) {
      out += "$_{" + part + "}$";
    } else if (piece == TPiece::Charge) {
      // The charge is written inside $^{...}$, where LatexEscaped would not do: it opens math mode
      // with its own '$'. Here U+2212 becomes '-', which math mode sets as a minus, so "[M+H]+"
      // ends as "[M+H]$^{+}$".
      std::string charge;
      for (std::size_t i = 0; i < part.size(); ++i) {
        if (part.compare(i, kMinus.size(), kMinus) == 0) {
          charge += "-";
          i += kMinus.size() - 1;
        } else if (part.compare(i, kBullet.size(), kBullet) == 0) {
          charge += "\\bullet";
          i += kBullet.size() - 1;
        } else {
          charge += part[i];
        }
      }
      out += "$^{" + charge + "}$";
    } else {
      out += LatexEscaped(part);
    }
  });
  return out;
}

std::string ReportText(const TReport& report, const TProvenance& provenance) {
  std::string out;
  if (report.Error) out += "Error: " + *report.Error + "\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& result = row.Result;
    out += Title(row) + "\n";
    if (result.Error) {
      out += "  Not read: " + *result.Error + "\n\n";
      // Nothing but the name, formula and error is set in such a row, so the lines below would
      // have nothing to print.
      continue;
    }
    out +=
        "  Formula: " + result.Formula + "; molecular weight " + result.MolecularWeightText + "\n";
    for (const std::string& note : result.Notes) out += "  Note: " + note + "\n";
    if (result.Ea) {
      out += "  EA (" + result.Ea->Verdict + "): " + result.Ea->Sentence + "\n";
      out += "    " + Deltas(*result.Ea) + ": " +
             EaVerdictText(*result.Ea, EaTolerance(provenance)) + "\n";
    }
    if (result.Hrms) {
      out += "  HRMS: " + result.Hrms->Sentence + "\n";
      out += "    " + FormatFixedWithPoint(result.Hrms->Ppm, 2) +
             " ppm: " + HrmsVerdictText(*result.Hrms, MsTolerance(provenance)) + "\n";
    }
    out += "\n";
  }
  // After a report error the summary is left out, though rows already present are still listed
  // above.
  if (!report.Error) out += report.Summary() + "\n\n";
  for (const std::string& line : ProvenanceLines(provenance)) out += line + "\n";
  return out;
}

std::string ReportMarkdown(const TReport& report, const TProvenance& provenance) {
  // A bare '|' would end the table cell and shift the columns after it.
  const auto cell = [](std::string text) {
    std::string out;
    for (const char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
  };
  std::string out = "# Characterisation report\n\n";
  if (report.Error) out += "**Error:** " + cell(*report.Error) + "\n\n";
  out += "| Line | Name | Formula | MW | EA | Deltas (%) | HRMS (ppm) | Result |\n";
  out += "|---:|---|---|---:|---|---|---:|---|\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    // Columns without a value stay empty but keep their bars, so each row has the eight cells of
    // the header.
    out += "| " + std::to_string(row.Line) + " | " + cell(r.Name) + " | " + cell(r.Formula) +
           " | " + (r.Error ? "" : r.MolecularWeightText) + " | " + (r.Ea ? r.Ea->Verdict : "") +
           " | " + (r.Ea ? Deltas(*r.Ea) : "") + " | " +
           (r.Hrms ? FormatFixedWithPoint(r.Hrms->Ppm, 2) : "") + " | " +
           (r.Error ? "not read: " + cell(*r.Error) : Result(r)) + " |\n";
  }
  out += "\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    // The second part lists full sentences, so rows without a measurement have nothing to add.
    if (r.Error || (!r.Ea && !r.Hrms)) continue;
    out += "**" + cell(Title(row)) + "**\n\n";
    if (r.Ea)
      out += "- " + r.Ea->Sentence +
             (r.Ea->Within ? "" : " *(" + EaVerdictText(*r.Ea, EaTolerance(provenance)) + ")*") +
             "\n";
    if (r.Hrms)
      out +=
          "- " + r.Hrms->Sentence +
          (r.Hrms->Within ? "" : " *(" + HrmsVerdictText(*r.Hrms, MsTolerance(provenance)) + ")*") +
          "\n";
    out += "\n";
  }
  if (!report.Error) out += report.Summary() + "\n\n";
  out += "## Provenance\n\n";
  for (const std::string& line : ProvenanceLines(provenance)) out += "- " + line + "\n";
  return out;
}

std::string ReportHtml(const TReport& report, const TProvenance& provenance) {
  std::string out = "<!DOCTYPE html>\n<!--\n";
  for (const std::string& line : ProvenanceLines(provenance)) {
    std::string safe = line;
    // "--" must not appear inside an HTML comment. The search goes on from the same place because
    // the new last hyphen may pair with the next one: "---" becomes "- --", then "- - -".
    for (std::size_t at = safe.find("--"); at != std::string::npos; at = safe.find("--", at))
      safe.replace(at, 2, "- -");
    out += "  " + safe + "\n";
  }
  out +=
      "-->\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Characterisation report</title>\n<style>\n"
      "table { border-collapse: collapse; } td, th { border: 1px solid #999; padding: 2px 6px; "
      "vertical-align: top; }\n.pass { color: #006400; } .fail { color: #b00000; "
      "font-weight: bold; } .unread { color: #666; }\n</style>\n</head>\n<body>\n"
      "<h1>Characterisation report</h1>\n";
  if (report.Error) out += "<p class=\"fail\">" + HtmlEscaped(*report.Error) + "</p>\n";
  out +=
      "<table>\n<thead><tr><th>Line</th><th>Name</th><th>Formula</th><th>MW</th><th>EA</th>"
      "<th>HRMS</th><th>Result</th></tr></thead>\n<tbody>\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    // The kind is the row's CSS class, so these three words must match the selectors in the style
    // block above.
    const std::string kind = r.Error ? "unread" : r.Passes() ? "pass" : "fail";
    out += "<tr class=\"" + kind + "\"><td>" + std::to_string(row.Line) + "</td><td>" +
           HtmlEscaped(r.Name) + "</td><td>" + HtmlMarked(r.Formula) + "</td><td>" +
           (r.Error ? "" : r.MolecularWeightText) + "</td><td>";
    if (r.Error) {
      // The reason takes the cell of the elemental analysis, keeping the number of columns the
      // same.
      out += "not read: " + HtmlEscaped(*r.Error);
    } else if (r.Ea) {
      // The sentence goes through HtmlMarked for subscripts and superscripts, the verdict line
      // through plain escaping, since it holds no formula.
      out += HtmlMarked(r.Ea->Sentence) + "<br>" +
             HtmlEscaped(r.Ea->Verdict + "; " + Deltas(*r.Ea) + ": " +
                         EaVerdictText(*r.Ea, EaTolerance(provenance)));
    }
    out += "</td><td>";
    if (r.Hrms)
      out += HtmlMarked(r.Hrms->Sentence) + "<br>" +
             HtmlEscaped(FormatFixedWithPoint(r.Hrms->Ppm, 2) +
                         " ppm: " + HrmsVerdictText(*r.Hrms, MsTolerance(provenance)));
    out += "</td><td>" + (r.Error ? std::string("not read") : Result(r)) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (!report.Error) out += "<p>" + HtmlEscaped(report.Summary()) + "</p>\n";
  out += "<div class=\"provenance\">\n<ul>\n";
  for (const std::string& line : ProvenanceLines(provenance))
    out += "<li>" + HtmlEscaped(line) + "</li>\n";
  out += "</ul>\n</div>\n</body>\n</html>\n";
  return out;
}

std::string ReportLatex(const TReport& report, const TProvenance& provenance) {
  std::string out = "\\documentclass{article}\n";
  // Here the lines are LaTeX comments and go in unescaped; the list at the end prints the same
  // facts and has to escape them.
  for (const std::string& line : ProvenanceLines(provenance)) out += "% " + line + "\n";
  out += "\\begin{document}\n\\section*{Characterisation report}\n";
  if (report.Error) out += "\\textbf{Error:} " + LatexEscaped(*report.Error) + "\n\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    out += "\\paragraph{" + LatexEscaped(Title(row)) + "}\n";
    if (r.Error) {
      out += "Not read: " + LatexEscaped(*r.Error) + "\n\n";
      continue;
    }
    // The empty line ends the paragraph in LaTeX, which sets each measurement below on its own.
    out += LatexMarked(r.Formula) + "; molecular weight " + r.MolecularWeightText + ".\n\n";
    if (r.Ea) {
      // Marked, not merely escaped: the sentence carries the formula with its solvate, whose
      // counts become subscripts.
      out += LatexMarked(r.Ea->Sentence) + "\n";
      out += "(" +
             LatexEscaped(r.Ea->Verdict + "; " + Deltas(*r.Ea) + ": " +
                          EaVerdictText(*r.Ea, EaTolerance(provenance))) +
             ")\n\n";
    }
    if (r.Hrms) {
      out += LatexMarked(r.Hrms->Sentence) + "\n";
      out += "(" +
             LatexEscaped(FormatFixedWithPoint(r.Hrms->Ppm, 2) +
                          " ppm: " + HrmsVerdictText(*r.Hrms, MsTolerance(provenance))) +
             ")\n\n";
    }
  }
  if (!report.Error) out += "\\bigskip\n" + LatexEscaped(report.Summary()) + "\n\n";
  out += "\\subsection*{Provenance}\n\\begin{itemize}\n";
  for (const std::string& line : ProvenanceLines(provenance))
    out += "\\item " + LatexEscaped(line) + "\n";
  out += "\\end{itemize}\n\\end{document}\n";
  return out;
}

std::string ReportCsv(const TReport& report, const TProvenance& provenance) {
  std::string out;
  // Provenance and error come before the header as '#' lines, so a reader must skip them to find
  // the column names. The summary is not written to this format.
  for (const std::string& line : ProvenanceLines(provenance)) out += "# " + line + "\n";
  if (report.Error) out += "# Error: " + *report.Error + "\n";
  out +=
      "line,name,formula,molecular_weight,ea_verdict,ea_formula,ea_deltas,ea_within,"
      "ea_sentence,ion,ppm,hrms_within,hrms_sentence,error\n";
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    // Fourteen fields in the order of the header's names; a column added to one must be added to
    // the other. Missing measurements give empty fields, so "false" always means a measurement
    // outside its tolerance.
    const std::vector<std::string> fields = {std::to_string(row.Line),
                                             r.Name,
                                             r.Formula,
                                             r.Error ? "" : r.MolecularWeightText,
                                             r.Ea ? r.Ea->Verdict : "",
                                             r.Ea ? r.Ea->Formula : "",
                                             r.Ea ? Deltas(*r.Ea) : "",
                                             r.Ea ? (r.Ea->Within ? "true" : "false") : "",
                                             r.Ea ? r.Ea->Sentence : "",
                                             r.Hrms ? r.Hrms->Ion : "",
                                             r.Hrms ? FormatFixedWithPoint(r.Hrms->Ppm, 2) : "",
                                             r.Hrms ? (r.Hrms->Within ? "true" : "false") : "",
                                             r.Hrms ? r.Hrms->Sentence : "",
                                             r.Error ? *r.Error : ""};
    // CsvField is applied to every field; the sentences need it most, as "C, 66.65" contains the
    // separator.
    for (std::size_t i = 0; i < fields.size(); ++i)
      out.append(i > 0 ? "," : "").append(CsvField(fields[i]));
    out += "\n";
  }
  return out;
}

// Writes one JSON object a line: a line for each compound, then a closing one with the counts. The
// output as a whole is therefore not a single JSON document and has to be read line by line.
std::string ReportJson(const TReport& report, const TProvenance& provenance) {
  const TJson origin = ProvenanceJson(provenance);
  std::string out;
  const auto line = [&](const TJson& json) {
    // Indent -1 keeps the object on one line, and false leaves characters such as the dot
    // unescaped. With `replace`, bytes that are not valid UTF-8 become U+FFFD; the library's
    // default is to throw.
    out += json.dump(-1, ' ', false, TJson::error_handler_t::replace) + "\n";
  };
  for (const TReportRow& row : report.Rows) {
    const TCharacterisation& r = row.Result;
    TJson json;
    json["line"] = row.Line;
    json["name"] = r.Name;
    json["formula"] = r.Formula;
    if (r.Error) {
      json["error"] = *r.Error;
    } else {
      // Read back from the printed text, so the number carries the same decimals as the other
      // formats.
      json["molecular_weight"] = ReadNumber(r.MolecularWeightText);
      if (!r.Notes.empty()) json["notes"] = r.Notes;
      if (r.Ea) {
        TJson ea;
        ea["verdict"] = r.Ea->Verdict;
        ea["formula"] = r.Ea->Formula;
        // Made objects from the start, since a default TJson is null and would be written so if
        // there were no elements. The ordered type keeps the elements in print order.
        TJson calcd = TJson::object(), found = TJson::object(), delta = TJson::object();
        for (const TElementResult& element : r.Ea->Elements) {
          // The calculated value is kept to six decimals, more than a sentence prints; the found
          // value and the difference go out as stored.
          calcd[element.Element] = RoundedTo(element.Calcd, 6);
          found[element.Element] = element.Found;
          delta[element.Element] = element.Delta;
        }
        ea["calcd"] = calcd;
        ea["found"] = found;
        ea["delta"] = delta;
        ea["within_tolerance"] = r.Ea->Within;
        ea["journal"] = r.Ea->Sentence;
        json["ea"] = ea;
      }
      if (r.Hrms) {
        TJson hrms;
        hrms["ion"] = r.Hrms->Ion;
        hrms["ion_formula"] = r.Hrms->IonFormula;
        hrms["mz"] = RoundedTo(r.Hrms->Calcd, 6);
        hrms["found"] = r.Hrms->Found;
        hrms["ppm"] = RoundedTo(r.Hrms->Ppm, 4);
        hrms["within_tolerance"] = r.Hrms->Within;
        hrms["hrms"] = r.Hrms->Sentence;
        json["hrms"] = hrms;
      }
      json["result"] = Result(r);
    }
    // Repeated on each line so that a line taken out by itself still says how it was computed.
    json["provenance"] = origin;
    line(json);
  }
  TJson summary;
  // The last line has either "error" or "summary", never both, so the key tells whether the report
  // was completed.
  if (report.Error)
    summary["error"] = *report.Error;
  else
    summary["summary"] = report.Summary();
  // Counts all rows, those that could not be read included.
  summary["compounds"] = report.Rows.size();
  summary["pass"] = report.Passing();
  summary["not_read"] = report.Unread();
  summary["provenance"] = origin;
  line(summary);
  return out;
}
