/*
 * Checks the export of a lighting study: the exchange file against a golden copy and its leading
 * bytes, how a project comment splits into three pieces, the shown texts with a chosen decimal
 * separator, the workbook the helper builds, and which model file is picked for a language.
 * SampleStudy builds one room, luminaire and result, with the number of runs as the only variable,
 * and Project supplies the project properties, the comment among them. Each test passes these to
 * WriteLightingExchangeFile or LightingShownTexts and inspects the lines or texts that come out.
 */
#include "reference/ref_lighting_export.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "app/external_process.h"
#include "linear_test_support.h"
#include "reference/ref_project.h"
#include "support/command_output.h"
#include "support/golden_file.h"
#include "support/temp_folder.h"

namespace {

// Same joining as the reference exports: a trailing newline after each line, for the golden
// comparison.
std::string Joined(const CXlExportFile& file) {
  std::string text;
  for (const std::string& line : file.Lines()) text += line + "\n";
  return text;
}

// Bundles the room, luminaire and result that WriteLightingExchangeFile takes.
struct Study {
  CLightingRoom room;
  CLuminaire lum;
  CLightingResult result;
};

// A 10 x 6 m room lit by three runs of three battens.
Study SampleStudy(std::int32_t runs) {
  Study study;
  // Room sizes are in millimetres: 10000 x 6000 is a 10 x 6 m room.
  study.room.length = 10000, study.room.width = 6000, study.room.height = 3000;
  study.room.illuminance = 300;
  study.lum.name = "Batten 2x36 W";
  study.lum.photometricClass = "D";
  study.lum.flux = 6700;
  study.result.roomIndex = 1.70454545;
  study.result.utilance = 0.58454545;
  study.result.totalFlux = 59217;
  study.result.runs = runs, study.result.perRun = 3;
  study.result.illuminance = 305;
  // The zero check avoids dividing by zero runs. Two runs give 3000 mm, shown as "3,00" with
  // "1,50" to the wall; 3333 mm shows as "3,333" with "1,666" to the wall.
  study.result.runSpacing = runs > 0 ? 6000 / runs : 0, study.result.lightSpacing = 3333;
  return study;
}

CRefProject Project(const char* comment) {
  CRefProject project;
  project.SetProperty("NumAff", "88");
  project.SetProperty("Name", "Hall \"B\"");
  project.SetProperty("Client", "Owner");
  project.SetProperty("Comment", comment);
  return project;
}

TEST(LightingExportTest, ExchangeFileLines) {
  const Study study = SampleStudy(3);
  const CXlExportFile file = WriteLightingExchangeFile(Project("first\r\nsecond"), nullptr,
                                                       study.room, study.lum, study.result);
  ExpectGolden("reference/lighting_exchange.txt", Joined(file));
  // The file starts with FF FE, the UTF-16 little-endian byte order mark.
  EXPECT_EQ(file.Bytes().substr(0, 2), "\xFF\xFE");
}

TEST(LightingExportTest, OneRunAndCommentPieces) {
  struct {
    const char* comment;
    std::vector<std::string> pieces;
  } const cases[] = {
      {"one line", {"one line", " ", " "}},
      {"\nafter a leading feed", {" ", "after a leading feed", " "}},
      {"a\rb\nc", {"a\rb", "c", " "}},  // only a carriage return before a feed is dropped
  };
  const Study study = SampleStudy(1);
  for (const auto& c : cases) {
    const CXlExportFile file =
        WriteLightingExchangeFile(Project(c.comment), nullptr, study.room, study.lum, study.result);
    const auto& lines = file.Lines();
    // Each of the three comment keys must appear; a missing piece is written as a single space.
    for (int i = 0; i < 3; ++i) {
      const std::string key = "\"Comment" + std::to_string(i + 1) + "\",\"@\",";
      const auto line = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind(key, 0) == 0; });
      ASSERT_NE(line, lines.end());
      EXPECT_EQ(*line, key + XlQuote(c.pieces[static_cast<std::size_t>(i)]));
    }
    // With one run the run spacing is left empty, while the wall distance is half of 6 m, 3.00.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\"RunsSpacing\",\"\","), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\"RunsSpacingWall\",\"\",3.00"), lines.end());
  }
}

TEST(LightingExportTest, ShownTextsUseTheSeparator) {
  const CLightingShownTexts shown = LightingShownTexts(SampleStudy(2).result, ',');
  EXPECT_EQ(shown.runSpacing, "3,00");
  EXPECT_EQ(shown.runSpacingWall, "1,50");
  EXPECT_EQ(shown.lightSpacing, "3,333");
  EXPECT_EQ(shown.lightSpacingWall, "1,666");
  EXPECT_EQ(shown.luminaires, "6");
  // A default result gives empty texts rather than zeros.
  CLightingResult none;
  EXPECT_EQ(LightingShownTexts(none, ',').illuminance, "");
  EXPECT_EQ(LightingShownTexts(none, ',').runSpacingWall, "");
}

TEST(LightingExportTest, TheHelperTurnsItIntoAWorkbook) {
  const CEnglishTexts texts;
  CTempFolder folder("lightxl");
  const Study study = SampleStudy(3);
  const CXlExportFile file =
      WriteLightingExchangeFile(Project("c"), nullptr, study.room, study.lum, study.result);
  const CXlExportJob job{folder.File("XlGDE.txt"), "", folder.File("out.xlsx"), true};
  CPrintHelperLauncher launcher(TVR_PROGRAM_DIR);
  ASSERT_EQ(ExportToExcel(file, job, launcher), 1);
  WaitForHelper(launcher);
  const std::string cells =
      CommandOutput("/usr/bin/python3 " TVR_SOURCE_DIR "/tests/data/linear/dump_workbook.py '" +
                    job.targetPath + "'");
  ASSERT_FALSE(cells.empty()) << "openpyxl could not read the workbook";
  EXPECT_NE(cells.find("=s:TotalFlow"), std::string::npos);
  EXPECT_NE(cells.find("=n:59217.0\n"), std::string::npos);
  // The utilance 0.58454545 appears rounded to three decimals, 0.585.
  EXPECT_NE(cells.find("=n:0.585\n"), std::string::npos) << "the utilance";
  EXPECT_NE(cells.find("=s:Batten 2x36 W"), std::string::npos);
  EXPECT_NE(cells.find("=n:3.333\n"), std::string::npos) << "the luminaire spacing";
}

// The study's model follows the interface's language, the English one standing in for
// a language that has none; a missing English model is still named, for the message.
TEST(RefLightingExportTest, TheModelFollowsTheLanguage) {
  const struct {
    const char* what;
    std::vector<const char*> models;
    const char* language;
    const char* chosen;
  } cases[] = {
      {"the language's own", {"GDE_033.xlsx", "GDE_044.xlsx"}, "033", "GDE_033.xlsx"},
      {"English for a language without one", {"GDE_044.xlsx"}, "033", "GDE_044.xlsx"},
      {"English itself", {"GDE_033.xlsx", "GDE_044.xlsx"}, "044", "GDE_044.xlsx"},
      {"none at all", {}, "033", "GDE_044.xlsx"},
      {"a folder of that name is no model", {"GDE_033.xlsx/x"}, "033", "GDE_044.xlsx"},
  };
  for (const auto& c : cases) {
    CTempFolder folder("gde");
    // Only the file's presence counts; "PK" is just non-empty content.
    for (const char* model : c.models) folder.WriteFile(std::string("MODELS/") + model, "PK");
    // The expected path sits under MODELS even when no model exists, so a message can name it.
    EXPECT_EQ(LightingModelPath(folder.Folder(), c.language),
              folder.File(std::string("MODELS/") + c.chosen))
        << c.what;
  }
}

}  // namespace
