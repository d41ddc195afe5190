/*
 * Turns the typed texts of the finder's fields into a TFinderInput, stopping at the first text
 * that cannot be read and leaving its message in `error`. ReadFinderInput drives the work: it
 * passes the ion text to SplitIonTexts and the RDBE text to ReadRdbeRange, and leaves number,
 * element and isotope syntax to their own readers. Ion texts are split here but not checked; the
 * search parses them and refuses a bad one.
 */
#include "formula/finder_input.h"

#include "chem/numbers.h"
#include "isotope/ion.h"
#include "isotope/profile.h"

namespace {

// The largest m/z taken, as for a found m/z of Calculate Mass.
constexpr double kMaxMz = 1e7;

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::vector<std::string> SplitIonTexts(std::string_view text) {
  std::vector<std::string> ions;
  std::string ion;
  // The added ';' closes the last part, so the loop needs no second push after it: "[M+H]+" is
  // stored when that ';' arrives.
  for (const char c : std::string(text) + ";") {
    if (c == ';' || c == ',') {
      if (!Blank(ion)) ions.push_back(ion);
      ion.clear();
    } else {
      ion += c;
    }
  }
  return ions;
}

std::optional<std::pair<double, double>> ReadRdbeRange(std::string_view text, std::string& error) {
  const std::string all(text);
  const std::size_t colon = all.find(':');
  if (colon == std::string::npos) {
    error = "The RDBE range must be MIN:MAX, as in 0:40, not \"" + all + "\"";
    return std::nullopt;
  }
  const TNumberRange range = TNumberRange::From(-1000, 1000);
  const TTypedValue low = ReadTypedValue(all.substr(0, colon), range);
  const TTypedValue high = ReadTypedValue(all.substr(colon + 1), range);
  if (!low || !high) {
    // When both ends are bad, the message gives the lower one's problem.
    error = "The RDBE range's ends " + (!low ? low.Problem : high.Problem);
    return std::nullopt;
  }
  // Equal ends pass: "5:5" asks for an RDBE of exactly 5.
  if (*low.Value > *high.Value) {
    error = "The RDBE range runs from " + FormatGeneral(*low.Value) + " down to " +
            FormatGeneral(*high.Value) + ": write the smaller number first";
    return std::nullopt;
  }
  return std::make_pair(*low.Value, *high.Value);
}

std::optional<TRuleSet> ReadRuleSet(std::string_view text) {
  if (text == "golden") return TRuleSet::Golden;
  if (text == "valence") return TRuleSet::Valence;
  if (text == "none") return TRuleSet::None;
  return std::nullopt;
}

std::string RuleSetName(TRuleSet rules) {
  return rules == TRuleSet::None ? "none" : rules == TRuleSet::Valence ? "valence" : "golden";
}

std::optional<TFinderInput> ReadFinderInput(const TFinderTexts& texts, const TAtomTable& atoms,
                                            std::string& error) {
  TFinderInput input;
  const TTypedValue mz = ReadTypedValue(texts.Mz, TNumberRange::AboveUpTo(0, kMaxMz));
  if (!mz) {
    error = "The m/z " + mz.Problem;
    return std::nullopt;
  }
  input.FoundMz = *mz.Value;
  input.Ions = SplitIonTexts(texts.Ions);
  // A text of nothing but blanks and separators falls back to the protonated molecule, since the
  // search refuses an empty ion list.
  if (input.Ions.empty()) input.Ions = {"[M+H]+"};
  const TTypedValue ppm = ReadTypedValue(texts.Tolerance, TNumberRange::AboveUpTo(0, 1000));
  if (!ppm) {
    error = "The tolerance in ppm " + ppm.Problem;
    return std::nullopt;
  }
  input.TolerancePpm = *ppm.Value;
  // A blank text keeps the default ranges TFinderInput starts with. The RDBE text has no such
  // fallback: blank, it lacks its ':' and is refused.
  if (!Blank(texts.Elements)) {
    const auto ranges = ParseElementRanges(texts.Elements, atoms, error);
    if (!ranges) return std::nullopt;
    input.Elements = *ranges;
  }
  const auto rdbe = ReadRdbeRange(texts.Rdbe, error);
  if (!rdbe) return std::nullopt;
  std::tie(input.RdbeMin, input.RdbeMax) = *rdbe;
  input.Rules = texts.Rules;
  if (!Blank(texts.Resolution)) {
    const TTypedValue power = ReadTypedValue(
        texts.Resolution, TNumberRange::From(kMinResolvingPower, kMaxResolvingPower));
    if (!power) {
      error = "The resolving power " + power.Problem;
      return std::nullopt;
    }
    input.ResolvingPower = *power.Value;
  }
  if (!Blank(texts.Isotopes)) {
    input.Isotopes = ParseIsotopeText(texts.Isotopes, error);
    if (!input.Isotopes) return std::nullopt;
  } else if (!Blank(texts.Peaks)) {
    std::string ionError;
    // A peak list is read with the charge of the first ion only, as isotope peaks lie about 1/|z|
    // apart in m/z. An unreadable ion counts as charge 1 here and its message is dropped, because
    // the search parses the ion again and reports it.
    const auto ion = ParseIon(input.Ions.front(), atoms, ionError);
    input.Isotopes = ParsePeakList(texts.Peaks, input.FoundMz, ion ? ion->Charge : 1, error);
    if (!input.Isotopes) return std::nullopt;
  }
  // The search takes any claim text that is not empty as a formula to rank, so blanks must become
  // "".
  input.Claim = Blank(texts.Claim) ? std::string() : texts.Claim;
  input.Limit = texts.Limit;
  return input;
}
