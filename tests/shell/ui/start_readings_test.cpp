// The start-up's readings: made on their own thread, each taken once by its own path, and what
// a reading would have told is told only when the window thread takes it.

#include "shell/ui/start_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/document/dorne_doc.h"
#include "ranges/range_context.h"
#include "ranges/range_registry.h"
#include "support/temp_folder.h"

namespace {

const std::string kSample = TVR_PROGRAM_DIR "/examples/qd_sample.run";

class StartReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRangeContext::Instance().Reset();
    CRangeContext::Instance().SetCatalogueFolder(m_folder.Path() + "/no-catalogue/");
    CRangeContext::Instance().SetNotifier(
        [this](int message, const std::string& path) { m_told.emplace_back(message, path); });
    RegisterRangeRuns();
  }
  void TearDown() override { CRangeContext::Instance().Reset(); }

  static std::unique_ptr<CDorneDoc> Document() {
    return std::make_unique<CDorneDoc>(CDocEnvironment{});
  }

  CTempFolder m_folder{"start-readings"};
  std::vector<CRangeContext::CNotice> m_told;
};

TEST_F(StartReadingsTest, EachReadingIsTakenOnceByItsPathAndToldWhenTaken) {
  const std::string damaged = m_folder.WriteFile("damaged.run", "\xff\xff\xff");
  CStartReadings readings(Document(), damaged, Document(), kSample);
  readings.Wait();
  EXPECT_TRUE(m_told.empty());  // the sample's tables are missing, but nobody took it yet

  EXPECT_FALSE(readings.TakeLayout(damaged));  // the model's path is no layout reading
  const std::optional<CStartReadings::CRead> model = readings.TakeModel(damaged);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->result.ok);
  EXPECT_FALSE(model->document);  // let go once read
  EXPECT_TRUE(m_told.empty());
  EXPECT_FALSE(readings.AllTaken());

  std::optional<CStartReadings::CRead> layout = readings.TakeLayout(kSample);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->result.ok) << layout->result.text;
  ASSERT_TRUE(layout->document);
  EXPECT_GT(layout->document->GetRunCount(), 0);
  ASSERT_FALSE(m_told.empty());
  EXPECT_EQ(m_told[0].first, CRangeContext::kMessageTableUnreadable);
  EXPECT_NE(m_told[0].second.find("no-catalogue/"), std::string::npos);
  EXPECT_TRUE(readings.AllTaken());
  EXPECT_FALSE(readings.TakeLayout(kSample));  // once only
}

TEST_F(StartReadingsTest, AFileNotGivenIsNotRead) {
  CStartReadings readings(nullptr, std::string(), Document(), kSample);
  EXPECT_FALSE(readings.TakeModel(std::string()));
  EXPECT_TRUE(readings.TakeLayout(kSample));
  EXPECT_TRUE(readings.AllTaken());
}

}  // namespace
