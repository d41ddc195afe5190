/*
 * Builds the JSON objects of the commands' results and writes them one per line. Each ...Json
 * function copies a result into a TJson, leaving out keys or writing null where a value is absent,
 * and passes most computed numbers through RoundedToSignificant or RoundedToDecimals so that they
 * print without binary noise. PrintJson then serializes the value, lets WithDecimalPoints adjust
 * the spelling of its numbers, and writes it to stdout. The functions share no state; flushing and
 * checking stdout is left to the caller.
 */
#include "cli/json_writers.h"

#include <charconv>
#include <cstdio>

#include "chem/abbreviations.h"
#include "chem/nuclide.h"
#include "formula/finder_input.h"

namespace {

// from_chars ignores the locale, so the point written by to_chars is understood whatever the
// user's settings; the value is the double nearest to the rounded text.
double ParsedBack(const char* begin, const char* end) {
  double value = 0.0;
  std::from_chars(begin, end, value);
  return value;
}

// nlohmann-json spells a real number in exponent form without a decimal point ("1e-06");
// readers that tell reals from integers by the point need "1.0e-06". Inserts ".0" before the
// exponent of such numbers; texts inside strings are left alone.
std::string WithDecimalPoints(const std::string& json) {
  // Walks the text once, in one of two states: inside a string, where characters are copied as
  // they are, or outside, where a run of number characters is taken as a whole. The input must be
  // valid JSON, as no other check is made.
  std::string out;
  out.reserve(json.size());
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      // An escaped character is copied together with its backslash, so the quote in \" does not
      // end the string.
      if (c == '\\' && i + 1 < json.size()) {
        out += json[++i];
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') inString = true;
    // A JSON number begins with a minus or a digit. The e in true and false therefore never starts
    // one, and these words are copied letter by letter.
    const bool startsNumber = c == '-' || (c >= '0' && c <= '9');
    if (!startsNumber) {
      out += c;
      continue;
    }
    std::size_t end = i;
    bool hasPoint = false;
    std::size_t exponent = std::string::npos;
    while (end < json.size() &&
           std::string_view("+-.0123456789eE").find(json[end]) != std::string_view::npos) {
      if (json[end] == '.') hasPoint = true;
      if ((json[end] == 'e' || json[end] == 'E') && exponent == std::string::npos) exponent = end;
      ++end;
    }
    // "1e-06" is put together from "1", ".0" and "e-06". "1.5e-06" has its point and "12" has no
    // exponent, so both are copied unchanged; integers thus stay integers.
    if (exponent != std::string::npos && !hasPoint) {
      out.append(json, i, exponent - i);
      out += ".0";
      out.append(json, exponent, end - exponent);
    } else {
      out.append(json, i, end - i);
    }
    // Steps back by one because the loop's ++i moves on to the first character after the number.
    i = end - 1;
  }
  return out;
}

TJson Percent(double mass, double molecularWeight) {
  // Fifteen significant digits are what a double carries reliably in decimal, so noise of the
  // arithmetic in the last bits is dropped.
  return RoundedToSignificant(mass / molecularWeight * 100.0, 15);
}

}  // namespace

double RoundedToSignificant(double value, int digits) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
  return ParsedBack(buffer, end);
}

// Rounds by way of the decimal text too, but counts digits after the point. The largest double has
// 309 digits before it, hence the long buffer. The exact binary value decides: 1.005 is held
// slightly below itself, so two decimals give 1.0, not 1.01.
double RoundedToDecimals(double value, int decimals) {
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  return ParsedBack(buffer, end);
}

TJson ChnJson(const std::string& formula, const TCHNResult& result) {
  TJson json;
  json["formula"] = formula;
  std::vector<std::string> lines = result.Lines;
  // On refused input the result's lines are the error message: they are joined with line breaks
  // into "error", and "lines" is then written as an empty array.
  if (result.InputError && !lines.empty()) {
    // A refusal may take several lines (one per undefined atom or refused found value).
    std::string error;
    for (const std::string& line : lines) error += (error.empty() ? "" : "\n") + line;
    json["error"] = error;
    lines.clear();
  }
  if (!result.Notes.empty()) json["notes"] = result.Notes;
  // A fault is written after the refusal and replaces its text, as both use the key "error".
  if (result.Fault) json["error"] = *result.Fault;
  json["lines"] = lines;
  // The numeric keys need both the CHN text and the masses; without them the object ends after
  // "lines".
  if (result.CHNText && result.Masses) {
    const TCHNMasses& masses = *result.Masses;
    json["chn"] = *result.CHNText;
    const double weight = result.ChargedWeight();
    // A weight from nuclide masses is rounded to its fixed number of decimals; other weights keep
    // 15 significant digits.
    json["molecular_weight"] = result.NuclideMasses
                                   ? RoundedToDecimals(weight, kNuclideWeightDecimals)
                                   : RoundedToSignificant(weight, 15);
    if (result.Charge != 0) json["charge"] = result.Charge;
    // The shares are taken of masses.MolecularWeight, whereas "molecular_weight" above is the
    // value of ChargedWeight().
    json["percent"] = {{"C", Percent(masses.C, masses.MolecularWeight)},
                       {"H", Percent(masses.H, masses.MolecularWeight)},
                       {"N", Percent(masses.N, masses.MolecularWeight)}};
  }
  return json;
}

TJson AdviceJson(const TSolvateAdvice& advice) {
  // Pairs the numbers with advice.Elements by index, so both must be in the same order; the
  // shorter of the two ends the loop. The result is an object such as {"C": ..., "H": ...}, and {}
  // when there are no numbers.
  auto values = [&](const std::vector<double>& by) {
    TJson json = TJson::object();
    for (std::size_t e = 0; e < by.size() && e < advice.Elements.size(); ++e)
      json[advice.Elements[e]] = RoundedToSignificant(by[e], 15);
    return json;
  };
  // Starting from an explicit array makes advice without suggestions print as [] and not as null.
  // The suggestions keep the order they have in the advice.
  TJson json = TJson::array();
  for (const TSuggestion& suggestion : advice.Suggestions) {
    TJson solvents = TJson::array();
    for (const TAdvisedSolvent& solvent : suggestion.Solvents)
      solvents.push_back({{"name", solvent.Name},
                          {"names", solvent.Names},
                          {"formula", solvent.Formula},
                          {"amount", RoundedToSignificant(solvent.Amount, 15)},
                          {"fitted_amount", RoundedToSignificant(solvent.FittedAmount, 15)},
                          {"fixed", solvent.Fixed},
                          {"salt_former", solvent.SaltFormer}});
    TJson entry;
    entry["kind"] = KindName(suggestion.Kind);
    entry["formula"] = suggestion.Formula;
    entry["names"] = suggestion.Names;
    entry["solvents"] = std::move(solvents);
    // The residue and the formula change are left out when absent, so readers must test for these
    // keys; the other keys of an entry are written each time.
    if (suggestion.ResiduePercent)
      entry["residue_percent"] = RoundedToSignificant(*suggestion.ResiduePercent, 15);
    if (!suggestion.FormulaChange.empty()) entry["formula_change"] = suggestion.FormulaChange;
    entry["calcd"] = values(suggestion.Calcd);
    entry["delta"] = values(suggestion.Delta);
    entry["within_tolerance"] = suggestion.WithinTolerance;
    entry["exactly_determined"] = suggestion.ExactlyDetermined;
    entry["evidence"] = EvidenceName(suggestion.Evidence);
    entry["probability"] = RoundedToSignificant(suggestion.Probability, 15);
    entry["chi_square"] = RoundedToSignificant(suggestion.ChiSquare, 15);
    entry["degrees_of_freedom"] = suggestion.Degrees;
    entry["criterion"] = RoundedToSignificant(suggestion.Criterion, 15);
    TJson equivalents = TJson::array();
    for (const TEquivalentSet& equivalent : suggestion.Equivalents)
      equivalents.push_back({{"formula", equivalent.Formula}, {"names", equivalent.Names}});
    entry["equivalents"] = std::move(equivalents);
    entry["journal"] = suggestion.Journal;
    json.push_back(std::move(entry));
  }
  return json;
}

TJson VerdictJson(const TSolvateAdvice& advice) {
  return {{"kind", VerdictName(advice.Verdict.Kind)}, {"line", advice.Verdict.Line}};
}

TJson SettleJson(const TSolvateAdvice& advice) {
  // Without a settling proposal the whole value is null, not an empty object.
  if (!advice.Settle) return nullptr;
  const TSettle& settle = *advice.Settle;
  TJson values = TJson::array();
  for (const double value : settle.Values) values.push_back(RoundedToSignificant(value, 15));
  // An empty element name is written as null, so that a reader need not treat "" as a special
  // case.
  return {{"element", settle.Element.empty() ? TJson(nullptr) : TJson(settle.Element)},
          {"values", std::move(values)},
          {"line", settle.Line},
          {"nmr", settle.Nmr}};
}

// Writes the formula, then errors and notes, and only for a result with a pattern the masses, ion,
// peaks and profile. Masses and m/z values mostly get 6 decimals and ppm 4; optional masses are
// left out when they have no value.
TJson MassJson(const std::string& formula, const TMassResult& result) {
  TJson json;
  json["formula"] = formula;
  if (result.MainMemoLine) json["error"] = *result.MainMemoLine;
  // A fault takes the place of the memo line set just before, since both go under "error".
  if (result.Fault) json["error"] = *result.Fault;
  if (!result.Notes.empty()) json["notes"] = result.Notes;
  if (!result.HasPattern()) return json;
  // A missing combine threshold is written as null, so the key is there whenever a pattern is.
  json["threshold"] = result.CombineThreshold ? TJson(*result.CombineThreshold) : TJson(nullptr);
  // The pruning threshold is held as a fraction and written in percent: 0.001 becomes 0.1.
  json["pruning_threshold_percent"] = RoundedToSignificant(result.PruningThreshold * 100.0, 15);
  const TSpectrumResult& spectrum = result.Spectrum;
  if (spectrum.Masses.Monoisotopic)
    json["monoisotopic_mass"] = RoundedToDecimals(*spectrum.Masses.Monoisotopic, 6);
  json["average_mass"] = spectrum.Masses.NuclideMasses
                             ? RoundedToDecimals(spectrum.Masses.Average, kNuclideWeightDecimals)
                             : RoundedToSignificant(spectrum.Masses.Average, 15);
  // For a neutral molecule the average and mean m/z are left out, as there is no charge to divide
  // by.
  if (!spectrum.Ion.Neutral()) json["average_mz"] = RoundedToDecimals(spectrum.Masses.AverageMz, 6);
  if (spectrum.Masses.Mean) json["mean_mass"] = RoundedToDecimals(*spectrum.Masses.Mean, 6);
  if (!spectrum.Ion.Neutral() && spectrum.Masses.MeanMz)
    json["mean_mz"] = RoundedToDecimals(*spectrum.Masses.MeanMz, 6);
  if (spectrum.MostAbundant)
    json["most_abundant_mass"] = RoundedToDecimals(*spectrum.MostAbundant, 6);
  json["ion"] = spectrum.Ion.Text();
  json["ion_formula"] = spectrum.Masses.IonFormula;
  json["charge"] = spectrum.Ion.Charge;
  if (spectrum.Masses.MonoisotopicMz)
    json["mz"] = RoundedToDecimals(*spectrum.Masses.MonoisotopicMz, 6);
  // A result with Hrms must also carry FoundIon and FoundMz, which are dereferenced here without a
  // test of their own.
  if (spectrum.Hrms) {
    json["found_ion"] = spectrum.FoundIon->Text();
    json["found_ion_formula"] = spectrum.FoundIonFormula;
    json["found_mz_calculated"] = RoundedToDecimals(*spectrum.FoundMz, 6);
    if (spectrum.FoundNote) json["found_note"] = *spectrum.FoundNote;
    json["ppm"] = RoundedToDecimals(spectrum.Hrms->Ppm, 4);
    json["within_tolerance"] = spectrum.Hrms->Within;
    json["hrms"] = spectrum.Hrms->Sentence;
  }
  json["lines"] = result.TableLines();
  TJson peaks = TJson::array();
  // The peak's numbers are cast to double because the rounding works on doubles.
  for (const TIsotopePeak& peak : result.Peaks)
    peaks.push_back({{"mass", RoundedToDecimals(static_cast<double>(peak.Mass), 6)},
                     {"intensity", RoundedToDecimals(static_cast<double>(peak.Intensity), 6)}});
  json["peaks"] = std::move(peaks);
  // Unlike "peaks", which is written even when empty, the profile has a key only when it has
  // points.
  if (!spectrum.Profile.empty()) {
    TJson profile = TJson::array();
    for (const TProfilePoint& point : spectrum.Profile)
      profile.push_back({{"mz", RoundedToDecimals(point.Mass, 6)},
                         {"intensity", RoundedToDecimals(point.Intensity, 6)}});
    json["profile"] = std::move(profile);
  }
  return json;
}

TJson SolventsJson(const std::vector<TSolventRow>& rows) {
  TJson json = TJson::array();
  for (const TSolventRow& row : rows)
    json.push_back({{"name", row.Name}, {"composition", row.Composition}});
  return json;
}

TJson AbbreviationsJson(const TAtomTable& atoms) {
  TJson json = TJson::array();
  for (const TAbbreviation& abbreviation : Abbreviations()) {
    // Looks the abbreviation up among the table's element symbols: a name that is also an element
    // there gets that element's name, any other gets null.
    const TAtomIni* element = atoms.FindAtom(abbreviation.Name);
    json.push_back({{"name", abbreviation.Name},
                    {"formula", abbreviation.Formula},
                    {"meaning", abbreviation.Meaning},
                    {"element", element != nullptr ? TJson(ElementName(*element)) : TJson()}});
  }
  return json;
}

// Puts the value on a single line, which makes a run of results JSON Lines: an indent of -1 means
// no line breaks, and those inside strings are escaped. Non-ASCII text stays UTF-8, and bytes that
// are not valid UTF-8 are replaced, where the default handler would throw.
void PrintJson(const TJson& value) {
  const std::string text =
      WithDecimalPoints(value.dump(-1, ' ', false, TJson::error_handler_t::replace));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// Writes the question first (m/z, tolerance, ions, rules), then the answer, so that a refused m/z
// can still be told from the others. A refusal ends the object with "error", without "count" or
// "candidates".
TJson FormulaJson(double mz, const TFinderInput& input, const TFinderResult& result) {
  TJson json;
  json["mz"] = mz;
  json["tolerance_ppm"] = input.TolerancePpm;
  json["ions"] = input.Ions;
  json["rules"] = RuleSetName(input.Rules);
  if (result.Refusal) {
    json["error"] = *result.Refusal;
    return json;
  }
  json["count"] = result.Count;
  TJson candidates = TJson::array();
  for (const TFormulaCandidate& candidate : result.Candidates) {
    TJson entry;
    entry["rank"] = candidate.Rank;
    entry["formula"] = candidate.Formula;
    entry["ion"] = candidate.Ion;
    entry["ion_formula"] = candidate.IonFormula;
    entry["mz"] = RoundedToDecimals(candidate.Mz, 6);
    entry["ppm"] = RoundedToDecimals(candidate.Ppm, 4);
    entry["rdbe"] = candidate.Rdbe;
    // Candidates found without isotope peaks have neither the score nor the deltas, where the CSV
    // row leaves its column empty.
    if (candidate.Isotopes) {
      entry["isotope_score"] = RoundedToDecimals(candidate.Isotopes->Score, 2);
      TJson deltas = TJson::array();
      for (const TIsotopeDelta& delta : candidate.Isotopes->Deltas)
        deltas.push_back({{"peak", delta.Label},
                          {"found", RoundedToDecimals(delta.Found, 4)},
                          {"calculated", RoundedToDecimals(delta.Calculated, 4)},
                          {"delta", RoundedToDecimals(delta.Delta, 4)}});
      entry["isotope_deltas"] = deltas;
    }
    entry["score"] = RoundedToDecimals(candidate.Score, 2);
    candidates.push_back(entry);
  }
  json["candidates"] = candidates;
  // "claim" appears only when the result has one; its rank is null when the claimed formula got
  // none, and the line says the outcome in words.
  if (result.Claim) {
    json["claim"] = {{"formula", result.Claim->Formula},
                     {"rank", result.Claim->Rank ? TJson(*result.Claim->Rank) : TJson(nullptr)},
                     {"line", result.Claim->Line}};
  }
  return json;
}
