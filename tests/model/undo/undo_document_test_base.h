#pragma once

#include "model/document/dorne_doc_test_support.h"

#include "geometry/3d_point.h"
#include "model/run/run.h"
#include "model/undo/undo_files.h"
#include "platform/archive.h"
#include "support/temp_folder.h"

#include "geometry/display_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A design of three runs far apart, so that one run's rebuild can take its boxes out
// alone, with an undo folder of its own and the snapshot files' bookkeeping reset around
// each test.
class UndoDocumentTestBase : public DorneDocTestBase {
 protected:
  explicit UndoDocumentTestBase(const char* folder) : m_folder(folder) {}

  void SetUp() override {
    DorneDocTestBase::SetUp();
    CUndoFiles::ResetForTests();
  }
  void TearDown() override {
    CUndoFiles::ResetForTests();
    DorneDocTestBase::TearDown();
  }

  // The rich design read into a document with an undo folder, saved once so that what its
  // first writing works out is settled.
  std::unique_ptr<CDorneDoc> RichDesignWithUndo() {
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    auto document = NewDocument(environment);
    // Each run's current element is its tap-off unit, at which nothing may be added.
    CArchiveReader reader(Save(*RichDocument()));
    document->Serialize(reader);
    document->RebuildScene();
    Save(*document);
    return document;
  }

  std::unique_ptr<CDorneDoc> ThreeRunsApart() { return ThreeRuns(C3DPoint(0, 200000, 0)); }

  // Three runs, each the last moved by `step` from the one before.
  std::unique_ptr<CDorneDoc> ThreeRuns(const C3DPoint& step) {
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    auto document = NewDocument(environment);
    for (const char* code : {"QDA", "QPC", "QDA"}) {
      CRun& run = AddRun(*document, code);
      BuildChain(run);
      run.GetFirstElement()->Translate(step * static_cast<double>(document->GetRunCount()), true);
    }
    document->SetViewAngles(30, 45, 10);
    document->RebuildScene();
    return document;
  }

  CTempFolder m_folder;
};

// The scene as it stands is the one a whole rebuild makes now.
inline void ExpectSceneOfAWholeRebuild(CDorneDoc& document, const std::string& what) {
  const CDisplayList& list = document.Projection().GetDisplayList();
  const std::vector<CBox*> shown = list.CollectBoxes();
  document.RebuildScene();
  EXPECT_EQ(shown, list.CollectBoxes()) << what;
  EXPECT_FALSE(shown.empty()) << what;
}
