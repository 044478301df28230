/*
 * Checks that documents survive a save and reopen. The checks cover byte-identical resaves,
 * element colours, annotation owners and links, renamed catalogue codes, the pending element and
 * the current element with its cursor. The base fixture's Save and Load helpers work on byte
 * vectors in memory. DorneDocDamageTest instead writes bytes into a temporary folder and opens
 * them by path through OnOpenDocument. This lets it check that damaged, mislabelled or unreadable
 * files are refused with the expected message number and text, and that mutated bytes only ever
 * end in CArchiveError.
 */
#include "model/document/dorne_doc_test_support.h"

#include "app/message_text.h"
#include "support/golden_file.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace {

class DorneDocFileTest : public DorneDocTestBase {};

TEST_F(DorneDocFileTest, SavedOpenedAndSavedAgainGivesTheSameBytes) {
  auto document = RichDocument();
  const std::vector<std::uint8_t> first = Save(*document);
  auto opened = Load(first);
  const std::vector<std::uint8_t> second = Save(*opened);
  // mismatch reports the offset of the first differing byte, so a failure points at the spot. If
  // the resave is only longer, the offset equals first.size() and only the full comparison below
  // fails.
  const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  EXPECT_EQ(differ.first - first.begin(), static_cast<std::ptrdiff_t>(first.size()))
      << "first difference";
  EXPECT_EQ(second, first);
  ASSERT_EQ(opened->GetRunCount(), 5);
  // Pointers are compared within the opened document: its current run must be its second run.
  EXPECT_EQ(opened->GetCurrentRun(), opened->GetRunAt(1));
  EXPECT_EQ(opened->Annotations().Size(), document->Annotations().Size());
  // In memory the renamed codes come back as they were.
  std::vector<std::string> codes;
  for (CRun* run : opened->GetRuns()) codes.push_back(run->GetPropText("Catalog"));
  // The file holds renamed codes (see RenamedCodesAsTheFileHoldsThem); after loading, each run
  // must carry its in-memory catalogue code again.
  EXPECT_EQ(codes, (std::vector<std::string>{"QPC", "Qpc", "QDA", "", "ZZZ"}));
}

// Box colours are not stored: an opened document (or an undo step read back) colours
// its elements again, as they were drawn before the save.
TEST_F(DorneDocFileTest, ElementsComeBackInTheirColours) {
  auto document = NewDocument();
  CRun& run = AddRun(*document, "QDA");
  BuildChain(run);
  run.UpdateElementColors(0);
  // "element kind/slot: colour" for every box of every element.
  auto colours = [](const CDorneDoc& doc) {
    std::vector<std::string> all;
    for (const CRun* each : doc.GetRuns())
      for (const CDev* element : each->GetDevices())
        for (std::size_t slot = 0; slot < element->GetBoxSlots().size(); ++slot)
          if (const auto& box = element->GetBoxSlots()[slot])
            all.push_back(std::to_string(element->GetKind()) + "/" + std::to_string(slot) + ": " +
                          std::to_string(box->GetColor()));
    // Sorting makes the comparison independent of the order in which devices are listed.
    std::sort(all.begin(), all.end());  // a document read back lists its devices otherwise
    return all;
  };
  const std::vector<std::string> before = colours(*document);
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> after = colours(*Load(Save(*document)));
  ASSERT_EQ(after.size(), before.size());
  // Compared entry by entry so that a failure names the element and slot that changed colour.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST_F(DorneDocFileTest, AnnotationsComeBackWithTheirOwnersAndLinks) {
  auto opened = Load(Save(*RichDocument()));
  int toElements = 0, toRuns = 0, toTotals = 0, labels = 0;
  const CAnnotationLabel* distance = nullptr;
  const CAnnotation* withRun = nullptr;
  for (std::size_t i = 0; i < opened->Annotations().Size(); ++i) {
    const CAnnotation* item = opened->Annotations().At(i);
    // Each bool adds as 0 or 1, so these lines count the annotations per owner kind.
    toElements += item->GetOwnerKind() == EAnnotationOwner::kElement;
    toRuns += item->GetOwnerKind() == EAnnotationOwner::kRun;
    toTotals += item->GetOwnerKind() == EAnnotationOwner::kTotalsPage;
    labels += item->IsLabel();
    if (item->GetKind() == CAnnotation::kDistance)
      distance = static_cast<const CAnnotationLabel*>(item);
    if ((item->GetFlags() & CAnnotation::kFlagWithRun) != 0) withRun = item;
  }
  EXPECT_EQ(toElements, 4);
  EXPECT_EQ(toRuns, 3);
  EXPECT_EQ(toTotals, 1);
  EXPECT_EQ(labels, 6);
  ASSERT_NE(distance, nullptr);
  // The ends must resolve to runs of the opened document, not to those of the document that was
  // saved.
  EXPECT_EQ(distance->GetEnd(0)->GetRun(), opened->GetRunAt(0));
  EXPECT_EQ(distance->GetEnd(1)->GetRun(), opened->GetRunAt(2));
  ASSERT_NE(withRun, nullptr);
  EXPECT_EQ(withRun->GetLinkedRun(), opened->GetRunAt(2));
}

TEST_F(DorneDocFileTest, PinnedBytesOfANewDocument) {
  auto document = NewDocument();
  // A fixed text is passed so that the saved bytes do not change between runs and can match the
  // golden file.
  document->OnNewDocument("07/12/2026");
  const std::vector<std::uint8_t> bytes = Save(*document);
  ExpectGolden("model/new_document.run", std::string(bytes.begin(), bytes.end()));
  // Beyond matching the golden file, reading those bytes and saving again must give them
  // unchanged.
  EXPECT_EQ(Save(*Load(bytes)), bytes);
}

TEST_F(DorneDocFileTest, RenamedCodesAsTheFileHoldsThem) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"QPC", "QPCnew"}, {"Qpc", "QPC"}, {"QPA", "QPA"}, {"QDT", "QDT"}, {"", ""}, {"OLD", "OLD"}};
  // Each pair is checked in both directions. "Qpc" is written as "QPC", "QPC" as "QPCnew", and
  // codes without a rename map to themselves.
  for (const auto& [memory, file] : rows) {
    EXPECT_EQ(CRunFactory::FileCodeOf(memory), file) << memory;
    EXPECT_EQ(CRunFactory::CatalogOfFileCode(file), memory) << file;
  }
}

// A document of one run whose sub-version DWORD is replaced.
std::vector<std::uint8_t> WithSubVersion(std::vector<std::uint8_t> bytes, std::uint32_t sub) {
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<std::size_t>(2 + i)] = static_cast<std::uint8_t>(sub >> (8 * i));
  return bytes;
}

TEST_F(DorneDocFileTest, EffectiveVersionFollowsTheSubVersion) {
  auto document = NewDocument();
  document->OnNewDocument("d");
  const std::vector<std::uint8_t> bytes = Save(*document);
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<std::uint8_t>{0x58, 0x02, 0x6F, 0x02, 0x00, 0x00}));
  const std::vector<std::pair<std::uint32_t, int>> rows = {
      {623, 623}, {600, 600}, {1, 600}, {0, 600}};
  for (const auto& [sub, effective] : rows) {
    EXPECT_EQ(Load(WithSubVersion(bytes, sub))->GetFileVersion(), effective) << sub;
  }
}

// One damage case: its description, the file bytes and the message number the open must return.
struct DamagedFile {
  const char* fault;
  std::vector<std::uint8_t> bytes;
  int message;
};

class DorneDocDamageTest : public DorneDocTestBase {
 protected:
  CDocFileResult OpenBytes(const std::vector<std::uint8_t>& bytes,
                           const std::string& name = "damaged.run") {
    const std::string path = m_folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    return NewDocument()->OnOpenDocument(path);
  }

  CTempFolder m_folder{"doc"};
};

TEST_F(DorneDocDamageTest, EachDamageGivesItsMessage) {
  auto document = NewDocument();
  document->OnNewDocument("d");
  const std::vector<std::uint8_t> good = Save(*document);
  // Overwrites bytes in place, keeping the length. The patch must fit inside the file.
  auto patched = [&good](std::size_t at, std::vector<std::uint8_t> with) {
    std::vector<std::uint8_t> bytes = good;
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  // The first place of a byte sequence replaced by another (of any length).
  auto replaced = [&good](const std::vector<std::uint8_t>& what,
                          const std::vector<std::uint8_t>& with) {
    std::vector<std::uint8_t> bytes = good;
    // Replaces only the first match and may change the length. If the pattern is missing, the row
    // is marked failed and the unchanged bytes are returned.
    const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    EXPECT_NE(at, bytes.end());
    if (at == bytes.end()) return bytes;
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(what.size())), with.begin(),
                 with.end());
    return bytes;
  };
  const std::vector<std::uint8_t> runCount = {1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0};  // one run, code ""
  const std::vector<std::uint8_t> nextName = {0xFF, 0xFE, 0xFF, 1, 'B', 0};
  // The current run index sits before the totals page flag, its rectangle, two empty
  // lists and the three angles.
  const std::size_t currentRun = good.size() - 4 * (1 + 1 + 4 + 1 + 1 + 3);
  const std::vector<DamagedFile> rows = {
      {"empty file", {}, 8018},
      {"cut in the header", {0x58, 0x02, 0x6F}, 8018},
      {"version below 200", {0xC7, 0x00, 0, 0, 0, 0}, 31465},
      {"version above 600", {0x59, 0x02, 0x6F, 0x02, 0, 0}, 31466},
      {"a text file named .run", {'N', 'o', 't', 'e', 's', ':', ' ', 'c', 'a', 'b'}, 8092},
      {"a version above 600 without its format number", {0x59, 0x02, 0x6F}, 8092},
      {"sub-version above 623", patched(2, {0x70, 0x02, 0, 0}), 31466},
      {"sub-version negative", patched(2, {0xFF, 0xFF, 0xFF, 0xFF}), 31466},
      {"cut after the runs",
       std::vector<std::uint8_t>(good.begin(),
                                 good.begin() + static_cast<std::ptrdiff_t>(currentRun)),
       8018},
      {"current run past the end", patched(currentRun, {1, 0, 0, 0}), 8018},
      {"current run negative", patched(currentRun, {0xFF, 0xFF, 0xFF, 0xFF}), 8018},
      {"a million runs", replaced(runCount, {0x40, 0x42, 0x0F, 0, 0xFF, 0xFE, 0xFF, 0}), 8018},
      {"four billion runs", replaced(runCount, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0}),
       8018},
      {"a name longer than the file",
       replaced(nextName, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'B', 0}), 8018},
      {"tool mode 16",
       replaced({0x80, 0x3F, 0x0A, 0x00, 0x00, 0x00, 0x7A, 0xC5},
                {0x80, 0x3F, 0x10, 0x00, 0x00, 0x00, 0x7A, 0xC5}),
       8018},
  };
  // Every row must be refused, and with its own message number.
  for (const DamagedFile& row : rows) {
    const CDocFileResult result = OpenBytes(row.bytes);
    EXPECT_FALSE(result.ok) << row.fault;
    EXPECT_EQ(result.message, row.message) << row.fault;
  }
}

// A folder reported a huge length, and the buffer sized from it threw out of the open.
TEST_F(DorneDocDamageTest, WhatIsNoOrdinaryFileCannotBeRead) {
  // A directory named like a design file.
  const std::string folder = m_folder.File("plans.run");
  std::filesystem::create_directories(folder);
  const struct {
    const char* what;
    std::string path;
  } rows[] = {{"a folder", folder},
              {"a device", "/dev/zero"},
              {"a device that reads as empty", "/dev/null"},
              {"a missing file", m_folder.File("missing.run")}};
  for (const auto& row : rows) {
    CDocFileResult result;
    // All four paths must be refused without throwing, with message 8021 and that message
    // formatted with the path.
    ASSERT_NO_THROW(result = NewDocument()->OnOpenDocument(row.path)) << row.what;
    EXPECT_FALSE(result.ok) << row.what;
    EXPECT_EQ(result.message, 8021) << row.what;
    EXPECT_EQ(result.text, FormatMessageTextS(8021, row.path)) << row.what;
  }
}

TEST_F(DorneDocDamageTest, VersionMessagesCarryBothVersions) {
  const CDocFileResult old = OpenBytes({0xC7, 0x00});
  // Both numbers are format numbers: the file's, and the one this program writes.
  EXPECT_EQ(old.text, FormatMessageTextSS(31465, "1.99", "6.23"));
  const CDocFileResult newer = OpenBytes({0x58, 0x02, 0x71, 0x02, 0, 0});
  EXPECT_EQ(newer.text, FormatMessageTextSS(31466, "6.25", "6.23"));
  EXPECT_TRUE(newer.show);
  // Only design files show the message; models and snapshots fail quietly.
  EXPECT_FALSE(OpenBytes({0xC7, 0x00}, "model.tmp").show);
}

TEST_F(DorneDocDamageTest, MutatedFilesNeverCrash) {
  const std::vector<std::uint8_t> good = Save(*RichDocument());
  // The fixed seed makes every run draw the same mutations, so a failure can be reproduced.
  std::mt19937 random(20261207);
  std::uniform_int_distribution<std::size_t> place(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // Rounds change 1 to 4 bytes in turn. Every fifth round also cuts the file to a random length
    // below its size.
    for (int n = 0; n < 1 + round % 4; ++n)
      bytes[place(random)] = static_cast<std::uint8_t>(byte(random));
    if (round % 5 == 0) bytes.resize(place(random));
    auto document = NewDocument();
    try {
      CArchiveReader reader(bytes);
      // Serialize is called directly so that a refusal surfaces as CArchiveError. Any other
      // exception fails the test.
      document->Serialize(reader);
      // Whatever was read can be written again.
      Save(*document);
    } catch (const CArchiveError&) {
      ++refused;
    }
  }
  // At least one mutation must reach a refusal, so the catch path is known to run.
  EXPECT_GT(refused, 0);
}

TEST_F(DorneDocFileTest, PendingElementStaysOnlyInSnapshots) {
  auto document = RichDocument();
  CRun& run = *document->GetCurrentRun();
  // The branch's straight, the end of a branch: the one element along face 1.
  CDev* pending = *std::find_if(run.GetDevices().begin(), run.GetDevices().end(),
                                [](const CDev* element) { return element->GetDirection() == 1; });
  run.SetCurrentElement(pending);
  document->SetPendingElement(true);
  document->SetSnapshotMarker(CDorneDoc::kSnapshotMarker);
  const std::vector<std::uint8_t> snapshot = Save(*document);
  EXPECT_EQ(Load(snapshot)->GetCurrentRun()->GetDevices().size(), run.GetDevices().size());
  EXPECT_TRUE(Load(snapshot)->IsPendingElement());
  document->SetSnapshotMarker(0);
  const std::size_t before = run.GetDevices().size();
  auto saved = Load(Save(*document));
  EXPECT_EQ(saved->GetCurrentRun()->GetDevices().size(), before - 1);
  EXPECT_FALSE(saved->IsPendingElement());
}

// The save dropped the pending element but kept the cursor and free faces of its
// placement: the file held a cursor at an element that was no longer there.
TEST_F(DorneDocFileTest, ASaveWithoutThePendingElementIsTheDocumentWithoutIt) {
  // Makes the face-1 element current and places the cursor and a free-face mask at it, as if it
  // had just been placed.
  const auto pendingIn = [](CDorneDoc& document) {
    CRun& run = *document.GetCurrentRun();
    CDev* pending = *std::find_if(run.GetDevices().begin(), run.GetDevices().end(),
                                  [](const CDev* element) { return element->GetDirection() == 1; });
    run.SetCurrentElement(pending);
    document.SetCursorPoint(pending->GetPosition());
    document.SetFreeFaceMask(0x3F);
    return pending;
  };
  auto saved = RichDocument();
  // The back neighbour is taken before the save, which is what moves placement back to it.
  const CDev& back = *pendingIn(*saved)->GetBackNeighbour();
  const C3DPoint behind = back.GetPosition();
  saved->SetPendingElement(true);
  const std::vector<std::uint8_t> bytes = Save(*saved);
  // Placing goes on from the element behind, at its free faces, the pending one's now too.
  int backFaces = 0;
  // Builds the expected mask from the free faces of the element behind.
  for (int face = 0; face < CDev::kFaceCount; ++face)
    if (back.GetFreeFace(face) != 0) backFaces |= FaceIndexToBit(face);
  // The save changes the document in memory as well, not only the file.
  EXPECT_EQ(saved->GetCursorPoint(), behind);
  EXPECT_EQ(saved->GetFreeFaceMask(), backFaces);
  auto reopened = Load(bytes);
  EXPECT_EQ(reopened->GetCursorPoint(), behind);
  EXPECT_EQ(reopened->GetFreeFaceMask(), backFaces);
  // Reopened and saved again, the bytes must match exactly.
  EXPECT_EQ(bytes, Save(*reopened)) << "the document without the element, as it was saved";
}

// Whichever element is current, and whatever the add tool or the move then does, the
// design saved and reopened has the same elements, the same one current and the same
// insertion point. Tap-off units and accessories are stored apart from the chain, and
// the first element starts it: nothing may be added at them or behind it.
TEST_F(DorneDocFileTest, TheCurrentElementComesBackAfterASave) {
  // Returns a finder that dereferences without a check, so RichDocument must contain each kind
  // used in the rows.
  const auto ofKind = [](int kind) {
    return [kind](CRun& run) {
      return *std::find_if(run.GetDevices().begin(), run.GetDevices().end(),
                           [kind](const CDev* element) { return element->GetKind() == kind; });
    };
  };
  const auto first = [](CRun& run) { return run.GetFirstElement(); };
  struct Row {
    const char* name;
    std::function<CDev*(CRun&)> current;
    int addAtFace;  // -1: no straight added
    bool added;
    C3DPoint move;
  };
  const Row rows[] = {
      {"the first element", first, -1, false, {}},
      {"a tap-off unit", ofKind(CDev::kTapOff), -1, false, {}},
      {"an accessory", ofKind(CDev::kAccessory), -1, false, {}},
      {"a straight, one added at its end", ofKind(CDev::kStraight), 4, true, {}},
      {"the first element, one added behind it", first, 0, false, {}},
      {"a tap-off unit, one added at it", ofKind(CDev::kTapOff), 4, false, {}},
      {"a tap-off unit, the run moved", ofKind(CDev::kTapOff), -1, false, {700, 0, 0}},
      {"an elbow, the run moved", ofKind(CDev::kElbow), -1, false, {0, 0, -600}},
      {"a straight added, the run moved", ofKind(CDev::kStraight), 4, true, {0, -900, 0}},
  };
  // Indexed by face: face 4 reaches 1000 along +x, face 0 reaches 1000 along -x.
  const C3DPoint towardFace[] = {{-1000, 0, 0}, {0, 0, -1000}, {0, 1000, 0},
                                 {0, -1000, 0}, {1000, 0, 0},  {0, 0, 1000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto document = RichDocument();
    // The scene is rebuilt before any point is projected for the add tool.
    document->RebuildScene();
    CRun& run = *document->GetRunAt(0);
    // The element is chosen while run 1 is current, and run 0 is made current afterwards. The
    // cursor read later is the one this order leaves.
    document->SetCurrentRun(document->GetRunAt(1));
    run.SetCurrentElement(row.current(run));
    document->SetCurrentRun(&run);
    const std::size_t before = run.GetDevices().size();
    if (row.addAtFace >= 0) {
      // The add tool returns 1 when a straight was added and 0 otherwise. Only the straight rows
      // expect an addition.
      const C3DPoint to = document->GetCursorPoint() + towardFace[row.addAtFace];
      EXPECT_EQ(document->ToolAddStraightAt(document->Projection().ProjectPoint(to)),
                row.added ? 1 : 0);
    }
    // A default point means no move.
    if (row.move != C3DPoint()) document->MoveRun(run, row.move);
    EXPECT_EQ(run.GetDevices().size(), before + (row.added ? 1 : 0));
    const std::vector<std::uint8_t> bytes = Save(*document);
    auto reopened = Load(bytes);
    const CRun& back = *reopened->GetRunAt(0);
    EXPECT_EQ(back.GetDevices().size(), run.GetDevices().size());
    const CDev* current = back.GetCurrentElement();
    EXPECT_NE(current, nullptr);
    // Stops this row after a missing current element so that it is not dereferenced.
    if (current == nullptr) continue;
    // The documents are distinct objects, so the current element is matched by chain index and
    // kind, not by pointer.
    EXPECT_EQ(current->GetChainIndex(), run.GetCurrentElement()->GetChainIndex());
    EXPECT_EQ(current->GetKind(), run.GetCurrentElement()->GetKind());
    EXPECT_EQ(reopened->GetCursorPoint(), document->GetCursorPoint());
    EXPECT_EQ(reopened->GetFreeFaceMask(), document->GetFreeFaceMask());
    EXPECT_EQ(Save(*reopened), bytes);
  }
}

TEST_F(DorneDocDamageTest, SavingReplacesTheFileWhole) {
  auto document = RichDocument();
  const std::string path = m_folder.WriteFile("plan.run", "old contents");
  // The save must replace the earlier text whole and clear the modified state.
  ASSERT_TRUE(document->OnSaveDocument(path).ok);
  EXPECT_FALSE(document->IsModified());
  auto opened = NewDocument();
  ASSERT_TRUE(opened->OnOpenDocument(path).ok);
  EXPECT_EQ(Save(*opened), Save(*document));
  // A path inside a folder that does not exist must fail with message 23230.
  const CDocFileResult failed = document->OnSaveDocument(m_folder.File("missing/plan.run"));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, 23230);
}

}  // namespace
