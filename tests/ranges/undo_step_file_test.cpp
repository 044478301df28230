/*
 * Checks that undoing a recorded step brings each sample document back byte for byte, comparing
 * serialized documents rather than their scenes. The fixture opens a sample with a temporary
 * settings folder and rebuilds its scene. Each test then records a step, changes the document,
 * undoes, and compares the document's bytes with the save made before the step and, in the first
 * test, with a resave of the step's file. CUndoFiles is reset on both sides of every test, so step
 * files kept by one test play no part in the next.
 */
#include "range_test_support.h"

#include "model/document/doc_file_bytes.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/undo/undo_files.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"
#include "support/temp_folder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The undo of a step read from its file, for the sample documents of every range of the
// sample catalogue.
class UndoStepFileRangesTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    CUndoFiles::ResetForTests();
  }
  void TearDown() override {
    CUndoFiles::ResetForTests();
    RangeTest::TearDown();
  }

  // A failed open is only an EXPECT, so the loop still goes on to the remaining samples and
  // reports each one by name.
  std::unique_ptr<CDorneDoc> OpenSample(const std::string& name) {
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    auto document = std::make_unique<CDorneDoc>(environment);
    const CDocFileResult opened = document->OnOpenDocument(TVR_PROGRAM_DIR "/examples/" + name);
    EXPECT_TRUE(opened.ok) << name << ": " << opened.text;
    document->RebuildScene();
    return document;
  }
  static std::vector<std::uint8_t> Save(CDorneDoc& document) {
    CArchiveWriter writer;
    document.Serialize(writer);
    return writer.TakeBytes();
  }
  // Reads the bytes into a fresh document and serializes that document again, so the step file and
  // the live document are compared through the same Serialize path.
  static std::vector<std::uint8_t> Resaved(const std::vector<std::uint8_t>& bytes) {
    CDorneDoc document;
    CArchiveReader reader(bytes);
    document.Serialize(reader);
    return Save(document);
  }
  // GetLast names the newest record, which is the step just saved; a failed read is reported with
  // the record's path.
  static std::vector<std::uint8_t> StepFile(CUndoManager& undo) {
    std::vector<std::uint8_t> bytes;
    const CUndoRecord& record = undo.GetRecord(undo.GetLast());
    EXPECT_TRUE(ReadWholeFile(record.path, bytes)) << record.path;
    return bytes;
  }
  const CProgramTexts m_texts;
  CTempFolder m_folder{"undo-ranges"};
};

const char* const kSamples[] = {"qd_sample.run",  "qg_sample.run", "qg_bars_sample.run",
                                "qjf_sample.run", "qm_sample.run", "qm_bars_sample.run",
                                "qp_sample.run",  "qw_sample.run", "annotations_sample.run"};

TEST_F(UndoStepFileRangesTest, EverySampleComesBackAsItsStepFile) {
  for (const char* sample : kSamples) {
    auto document = OpenSample(sample);
    CUndoManager& undo = document->GetUndo();
    const std::vector<std::uint8_t> before = Save(*document);
    // The step is taken before any change, so the step file holds the document as it was opened.
    ASSERT_EQ(undo.SaveUndoState(21069, true), 1) << sample;
    const std::vector<std::uint8_t> file = StepFile(undo);
    // A property change after the step gives the undo something to revert.
    document->SetDocPropertyModified("Name", "edited");
    ASSERT_EQ(undo.Undo(), 1) << sample;
    // The restored document must match both its step file read back and the save made before the
    // step.
    EXPECT_TRUE(Save(*document) == Resaved(file)) << sample;
    EXPECT_TRUE(Save(*document) == before) << sample;
  }
}

// The edit took away every run of the range: its set was emptied, and the step's runs need
// it filled. The undo reads the file, which fills the set.
TEST_F(UndoStepFileRangesTest, AStepNeedingAnEmptiedSetFillsItAgain) {
  for (const char* sample : {"qd_sample.run", "qg_sample.run", "qp_sample.run", "qw_sample.run"}) {
    auto document = OpenSample(sample);
    CUndoManager& undo = document->GetUndo();
    const std::vector<std::uint8_t> before = Save(*document);
    ASSERT_EQ(undo.SaveUndoState(21069, true), 1) << sample;
    // The run list is copied before the generic run is added, so only the sample's own runs are
    // removed.
    const std::vector<CRun*> ranged = document->GetRuns();
    auto generic = std::make_unique<CRun>(document.get());
    CRun* kept = generic.get();
    document->AddRun(std::move(generic));
    // The new run is made current before the others go, so the document still has one run, and it
    // is the current one, once every ranged run is removed.
    document->SetCurrentRun(kept);
    for (CRun* run : ranged) document->RemoveRun(run);
    // Not kept, as when other sets have pushed it out.
    CRangeTableCache::Instance().ForgetKeptSets();
    document->RebuildScene();
    // The count of table opens is taken after the rebuild; a larger count after Undo shows that
    // the undo itself opened the range table to fill the set again.
    const int opens = CRangeContext::Instance().TableOpens();
    ASSERT_EQ(undo.Undo(), 1) << sample;
    EXPECT_GT(CRangeContext::Instance().TableOpens(), opens) << sample << ": filled by the undo";
    EXPECT_TRUE(Save(*document) == before) << sample;
  }
}

}  // namespace
