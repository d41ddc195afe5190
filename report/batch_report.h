#pragma once
// The characterisation report of a compound list: a CSV or TSV with a header row in, one
// characterisation per row out, and the summary line that counts them.
//
// The header names its columns, in any order and case for the words: name, formula, solvate,
// ion, mz, source, and element symbols as the table spells them (C, H, N, S, Cl, ...), whose
// columns hold found percentages. formula is required; every other column may be left out, and
// any cell may be empty. Fields are separated by tabs when the header holds one, else by
// commas; a field may be quoted ("a, b", "say ""x""") as RFC 4180 has it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/element_table.h"
#include "report/characterisation.h"

struct TReportRow {
  std::size_t Line = 0;  // of the file, from 1 (the header is line 1)
  TCharacterisation Result;
};

struct TReport {
  // Set when the file cannot be a report at all (no header, no formula column, a column of
  // unknown name): "the header has no formula column". Rows is then empty.
  std::optional<std::string> Error;
  std::vector<TReportRow> Rows;

  std::size_t Unread() const;  // rows that could not be computed
  std::size_t Passing() const;
  // "8 compounds, 6 pass, 1 fails EA by 0.52 % C, 1 could not be read": every failing
  // compound with its largest miss (EA by the element furthest outside, HRMS by its ppm).
  std::string Summary() const;
};

// The rows of `text` (the whole file; a byte-order mark and CR LF line ends are allowed) as
// compound inputs, each with its line; a row whose field count differs from the header's is
// kept with `badRows` receiving its line and message. Blank lines are skipped.
struct TReportTable {
  std::optional<std::string> Error;
  std::vector<std::pair<std::size_t, TCompoundInput>> Rows;
  std::vector<std::pair<std::size_t, std::string>> BadRows;
};
TReportTable ReadReportTable(std::string_view text, const TAtomTable& atoms);

// Reads `text` and characterises every row with `options`, in file order.
TReport RunReport(std::string_view text, const TAtomTable& atoms, const TReportOptions& options);
