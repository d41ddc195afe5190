/*
 * Collects the facts a result rests on and turns them into plain lines of text. The sources are
 * parsed from the first line of the element table file, and the caller stores them in TProvenance
 * before asking for the lines. Values that are not set leave no trace in the output.
 */
#include "report/provenance.h"

#include <fstream>

#include "chem/charge.h"
#include "chem/numbers.h"

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Number(double value) {
  return FormatGeneral(value, '.');
}

}  // namespace

std::string TableSources(const std::string& tableFile) {
  std::ifstream file(tableFile, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) return "sources not stated";
  // The last brackets of the line are taken, so brackets earlier among the column names do no
  // harm.
  const std::size_t open = line.rfind('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return "sources not stated";
  std::string sources;
  const std::string inside = line.substr(open + 1, close - open - 1);
  std::size_t begin = 0;
  // With no further ';' `end` is the size and `begin` becomes one more, which ends the loop. "<="
  // also lets empty brackets through once, as an empty part that is skipped.
  while (begin <= inside.size()) {
    std::size_t end = inside.find(';', begin);
    if (end == std::string::npos) end = inside.size();
    const std::string part = Trimmed(inside.substr(begin, end - begin));
    begin = end + 1;
    // rfind with position 0 matches at the start alone, so a part that merely contains "see " is
    // kept.
    if (part.empty() || part.rfind("see ", 0) == 0) continue;
    sources += (sources.empty() ? "" : "; ") + part;
  }
  return sources.empty() ? "sources not stated" : sources;
}

std::vector<std::string> ProvenanceLines(const TProvenance& provenance) {
  std::vector<std::string> lines;
  lines.push_back("Computed with " + provenance.Program);
  lines.push_back("Element table: " + provenance.TableFile + " (" + provenance.TableSources + ")");
  lines.push_back("Electron mass: " + Number(kElectronMass) + " Da (" + kElectronMassSource + ")");
  if (provenance.EaTolerance || provenance.Sigma) {
    std::string line;
    if (provenance.EaTolerance) line = "EA tolerance: " + Number(*provenance.EaTolerance) + " %";
    // Sigma continues the tolerance's line when there is one, hence the lower case after "; "; by
    // itself it starts the line.
    if (provenance.Sigma)
      line += (line.empty() ? "Sigma: " : "; sigma: ") + Number(*provenance.Sigma) + " %";
    lines.push_back(line);
  }
  if (provenance.MsTolerancePpm)
    lines.push_back("HRMS tolerance: " + Number(*provenance.MsTolerancePpm) + " ppm");
  if (provenance.CombineThreshold)
    lines.push_back("Combining threshold: " + Number(*provenance.CombineThreshold) + " Da");
  if (!provenance.Style.empty()) lines.push_back("Style: " + provenance.Style);
  return lines;
}
