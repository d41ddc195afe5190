#include "report/batch_report.h"

#include <cmath>

#include "chem/numbers.h"
#include "chem/pasted_text.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// The fields of one line; quoted fields as RFC 4180 writes them.
std::vector<std::string> Fields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trimmed(field).empty()) {
      field.clear();
      quoted = true;
    } else if (c == separator) {
      fields.push_back(Trimmed(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(Trimmed(field));
  return fields;
}

enum class TColumn { Name, Formula, Solvate, Ion, Mz, Source, Element };

}  // namespace

TReportTable ReadReportTable(std::string_view text, const TAtomTable& atoms) {
  TReportTable table;
  text = WithoutByteOrderMark(text);
  std::vector<std::pair<TColumn, std::string>> columns;
  char separator = ',';
  std::size_t begin = 0;
  for (std::size_t line = 1; begin < text.size(); ++line) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(begin, end - begin);
    begin = end + 1;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (Trimmed(row).empty()) continue;
    if (columns.empty()) {
      separator = row.find('\t') != std::string_view::npos ? '\t' : ',';
      bool formula = false;
      for (const std::string& name : Fields(row, separator)) {
        const std::string word = Lower(name);
        TColumn kind = TColumn::Element;
        if (word == "name")
          kind = TColumn::Name;
        else if (word == "formula")
          kind = TColumn::Formula, formula = true;
        else if (word == "solvate")
          kind = TColumn::Solvate;
        else if (word == "ion")
          kind = TColumn::Ion;
        else if (word == "mz" || word == "m/z")
          kind = TColumn::Mz;
        else if (word == "source")
          kind = TColumn::Source;
        else if (atoms.FindAtom(name) == nullptr) {
          table.Error = "line " + std::to_string(line) + ": unknown column '" + name +
                        "'; the columns are name, formula, solvate, ion, mz, source and element "
                        "symbols (C, H, N, S, Cl, ...)";
          return table;
        }
        columns.emplace_back(kind, name);
      }
      if (!formula) {
        table.Error = "line " + std::to_string(line) + ": the header has no formula column";
        return table;
      }
      continue;
    }
    const std::vector<std::string> fields = Fields(row, separator);
    if (fields.size() != columns.size()) {
      table.BadRows.emplace_back(line, std::to_string(fields.size()) +
                                           " fields, but the header has " +
                                           std::to_string(columns.size()));
      continue;
    }
    TCompoundInput input;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string& value = fields[i];
      switch (columns[i].first) {
        case TColumn::Name:
          input.Name = value;
          break;
        case TColumn::Formula:
          input.Formula = value;
          break;
        case TColumn::Solvate:
          input.Solvate = value;
          break;
        case TColumn::Ion:
          input.Ion = value;
          break;
        case TColumn::Mz:
          input.Mz = value;
          break;
        case TColumn::Source:
          input.Source = value;
          break;
        case TColumn::Element:
          input.Found.emplace_back(columns[i].second, value);
          break;
      }
    }
    table.Rows.emplace_back(line, std::move(input));
  }
  if (columns.empty()) table.Error = "the file has no header row";
  return table;
}

TReport RunReport(std::string_view text, const TAtomTable& atoms, const TReportOptions& options) {
  TReport report;
  TReportTable table = ReadReportTable(text, atoms);
  if (table.Error) {
    report.Error = table.Error;
    return report;
  }
  std::size_t bad = 0;
  for (auto& [line, input] : table.Rows) {
    while (bad < table.BadRows.size() && table.BadRows[bad].first < line) {
      TReportRow row{table.BadRows[bad].first, {}};
      row.Result.Error = table.BadRows[bad].second;
      report.Rows.push_back(std::move(row));
      ++bad;
    }
    if (Trimmed(input.Formula).empty()) {
      TReportRow row{line, {}};
      row.Result.Name = input.Name;
      row.Result.Error = "the formula is missing";
      report.Rows.push_back(std::move(row));
      continue;
    }
    report.Rows.push_back({line, Characterise(atoms, input, options)});
  }
  for (; bad < table.BadRows.size(); ++bad) {
    TReportRow row{table.BadRows[bad].first, {}};
    row.Result.Error = table.BadRows[bad].second;
    report.Rows.push_back(std::move(row));
  }
  return report;
}

std::size_t TReport::Unread() const {
  std::size_t count = 0;
  for (const TReportRow& row : Rows) count += row.Result.Error ? 1 : 0;
  return count;
}

std::size_t TReport::Passing() const {
  std::size_t count = 0;
  for (const TReportRow& row : Rows) count += row.Result.Passes() ? 1 : 0;
  return count;
}

std::string TReport::Summary() const {
  const std::size_t total = Rows.size();
  std::vector<std::string> misses;
  for (const TReportRow& row : Rows) {
    const TCharacterisation& result = row.Result;
    if (result.Error || result.Passes()) continue;
    std::string miss;
    if (result.Ea && !result.Ea->Within) {
      const TElementResult* worst = nullptr;
      for (const TElementResult& element : result.Ea->Elements)
        if (!element.Within &&
            (worst == nullptr || std::fabs(element.Delta) > std::fabs(worst->Delta)))
          worst = &element;
      miss = "EA by " + FormatFixedWithPoint(std::fabs(worst->Delta), 2) + " % " + worst->Element;
    }
    if (result.Hrms && !result.Hrms->Within)
      miss += (miss.empty() ? "HRMS by " : " and HRMS by ") +
              FormatFixedWithPoint(std::fabs(result.Hrms->Ppm), 2) + " ppm";
    misses.push_back(miss);
  }
  std::string text = std::to_string(total) + (total == 1 ? " compound, " : " compounds, ") +
                     std::to_string(Passing()) + " pass";
  if (misses.size() == 1) {
    text += ", 1 fails " + misses.front();
  } else if (!misses.empty()) {
    text += ", " + std::to_string(misses.size()) + " fail (";
    for (std::size_t i = 0; i < misses.size(); ++i) text += (i > 0 ? "; " : "") + misses[i];
    text += ")";
  }
  if (const std::size_t unread = Unread())
    text += ", " + std::to_string(unread) + " could not be read";
  return text;
}
