// zelmora-cli formula from the outside: the JSON a script reads, the text lines, the batch,
// and the refusals with their exit statuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

// getline drops the newline and gives no extra entry for the one that ends the text, so "a\nb\n"
// makes two lines. A blank line in the middle stays as an empty string.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(FormulaCli, JsonListsC8H9NOWithItsErrorAndCountsEveryCandidate) {
  const TCliRun run = RunCli({"formula", "136.0757", "--ion", "[M+H]+", "--json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  // Fatal, because json is const and [0] on an empty const array is undefined.
  ASSERT_FALSE(json["candidates"].empty());
  const auto& best = json["candidates"][0];
  EXPECT_EQ(best["formula"], "C8H9NO");
  EXPECT_EQ(best["ion"], "[M+H]+");
  EXPECT_EQ(best["ion_formula"], "C8H10NO");
  EXPECT_EQ(best["rank"], 1);
  // The RDBE is that of the neutral molecule: 8 − 9/2 + 1/2 + 1 = 5. The ion's C8H10NO would give
  // 4.5.
  EXPECT_EQ(best["rdbe"], 5.0);
  // (136.0757 − 136.07569036) / 136.07569036 × 10^6 = +0.0708 ppm.
  EXPECT_NEAR(best["ppm"].get<double>(), 0.0708, 1e-4);
  EXPECT_NEAR(best["mz"].get<double>(), 136.07569, 1e-6);
  EXPECT_FALSE(best.contains("isotope_score"));

  // count is the length of the unlimited list, whatever --limit keeps.
  const TCliRun all = RunCli(
      {"formula", "136.0757", "--rules", "none", "--rdbe", "-100:100", "--limit", "0", "--json"});
  // Both runs switch the rules off and open the RDBE range: with the defaults this mass leaves a
  // single candidate, too few to show a limit of 2 at work. A limit of 0 means no limit.
  const TCliRun two = RunCli(
      {"formula", "136.0757", "--rules", "none", "--rdbe", "-100:100", "--limit", "2", "--json"});
  ASSERT_EQ(all.Status, 0) << all.Err;
  const auto unlimited = nlohmann::json::parse(all.Out);
  const auto limited = nlohmann::json::parse(two.Out);
  EXPECT_EQ(unlimited["count"], 11);
  EXPECT_EQ(unlimited["candidates"].size(), 11u);
  EXPECT_EQ(limited["count"], 11);
  EXPECT_EQ(limited["candidates"].size(), 2u);
}

TEST(FormulaCli, IsotopesAndTheClaimAreScoredAndSaid) {
  const TCliRun run = RunCli(
      {"formula", "136.0757", "--isotopes", "M+1=9,2;M+2=0.6", "--claim", "C8H9NO", "--json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  const auto& best = json["candidates"][0];
  ASSERT_TRUE(best.contains("isotope_score"));
  ASSERT_EQ(best["isotope_deltas"].size(), 2u);
  EXPECT_EQ(best["isotope_deltas"][0]["peak"], "M+1");
  // Typed as 9,2: the comma is a decimal sign here, and the peaks are parted by the semicolon.
  EXPECT_EQ(best["isotope_deltas"][0]["found"], 9.2);
  EXPECT_EQ(json["claim"]["rank"], 1);
  EXPECT_EQ(json["claim"]["line"], "C8H9NO ranks 1 of 1 within 5 ppm");

  // Neither --ion nor --tolerance is given: the output shows that [M+H]+ and 5 ppm are assumed.
  // The claim line follows the candidates.
  const TCliRun text = RunCli({"formula", "136.0757", "--claim", "C8H9NO"});
  EXPECT_EQ(
      SplitLines(text.Out),
      (std::vector<std::string>{"C8H9NO            [M+H]+      136.0757    +0.07 ppm    RDBE 5",
                                "C8H9NO ranks 1 of 1 within 5 ppm"}));
}

TEST(FormulaCli, ABatchAnswersEachMassAndPeakListsAreRead) {
  const TCliRun run = RunCli({"formula", "-", "--elements", "C0-20 H0-40 N0-4 O0-4"},
                             "136.0757\n\n152.0706\nabc\n");
  EXPECT_EQ(run.Status, 1);
  const std::vector<std::string> lines = SplitLines(run.Out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "# 136.0757");
  EXPECT_EQ(lines[1].rfind("C8H9NO ", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "# 152.0706"), lines.end());
  EXPECT_NE(run.Err.find("line 4: the m/z must be a number"), std::string::npos) << run.Err;

  // The process id keeps test processes running side by side from sharing the file.
  const auto peaks = std::filesystem::temp_directory_path() /
                     ("zelmora_peaks_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command opens it. With the first peak as 100 %, 92 and 6 of 1000 are 9.2 % and 0.6 %.
  std::ofstream(peaks) << "136.0757 1000\n137.0790 92\n138.0800 6\n";
  const TCliRun fromFile = RunCli({"formula", "136.0757", "--peaks", peaks.string(), "--csv"});
  // Removed before the ASSERT, which would return and leave the file behind.
  std::filesystem::remove(peaks);
  ASSERT_EQ(fromFile.Status, 0) << fromFile.Err;
  const std::vector<std::string> rows = SplitLines(fromFile.Out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "rank,formula,ion,ion_formula,mz,ppm,rdbe,isotope_score,score");
  EXPECT_EQ(rows[1].rfind("1,C8H9NO,[M+H]+,C8H10NO,136.075690,0.0708,5.0,", 0), 0u) << rows[1];
}

// Status 2 covers the missing MZ and bad values of --rdbe, --rules, --limit and --tolerance;
// status 1 covers the texts of elements, isotopes and ion, a peak list that cannot be opened and
// an m/z out of range. "-5" must be taken as the mass, not as an option, to get its message.
TEST(FormulaCli, RefusalsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> Args;
    int Status;
    const char* Message;
  } cases[] = {
      {{"formula"}, 2, "zelmora-cli: missing MZ"},
      {{"formula", "136.0757", "--rdbe", "40"}, 2, "--rdbe: The RDBE range must be MIN:MAX"},
      {{"formula", "136.0757", "--rdbe", "40:0"},
       2,
       "--rdbe: The RDBE range runs from 40 down to 0"},
      {{"formula", "136.0757", "--rules", "silver"}, 2, "--rules"},
      {{"formula", "136.0757", "--limit", "2.5"}, 2, "--limit must be a whole number"},
      {{"formula", "136.0757", "--tolerance", "0"}, 2, "--tolerance must be a number above 0"},
      {{"formula", "136.0757", "--elements", "C0-x"}, 1, "--elements: The range of C"},
      {{"formula", "136.0757", "--isotopes", "M+1"}, 1, "--isotopes: Write the isotope peaks"},
      {{"formula", "136.0757", "--ion", "[M+H]"}, 1, "An ion is written in square brackets"},
      {{"formula", "136.0757", "--peaks", "/nonexistent/peaks"}, 1, "Cannot open file"},
      {{"formula", "-5"}, 1, "the m/z must be a number above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

}  // namespace
