/*
 * Tests how annotation lists are written to and read from archive bytes. The fixture builds a
 * document with two runs. It writes one label's document list through CAnnotationArchive and
 * CArchiveWriter, and reads the bytes back through CArchiveReader and FinishLoad. Some tests patch
 * little-endian dwords into written bytes so that records point nowhere or have unknown kinds,
 * then check that those records are dropped while the reader still reaches the end. Others save
 * and load a whole document, or write per-element and per-run lists after PrepareForWriting, and
 * check that dimension ends, linked runs and owner order come back.
 */
#include "model/document/dorne_doc_test_support.h"

#include "model/annotation/annotation_archive.h"

namespace {

class AnnotationArchiveTest : public DorneDocTestBase {
 protected:
  // Two runs are built so that a stored run index of 1 is valid and 2 is past the array; m_chain
  // keeps only the first run's chain.
  void SetUp() override {
    DorneDocTestBase::SetUp();
    m_document = NewDocument();
    m_chain = BuildChain(AddRun(*m_document, "QDA"));
    BuildChain(AddRun(*m_document, "QPC"));
  }

  // The document list of one label, as a file holds it.
  std::vector<std::uint8_t> WriteList(std::unique_ptr<CAnnotation> label) {
    CAnnotationList list;
    list.Append(std::move(label));
    // Writer and reader use the same sub-version, so the bytes round-trip in one format.
    CAnnotationArchive lists(list, m_document->GetRuns(), CDorneDoc::kFileSubVersion);
    CArchiveWriter writer;
    lists.WriteDocumentList(writer);
    return writer.TakeBytes();
  }

  void ReadList(const std::vector<std::uint8_t>& bytes, CAnnotationList& list) {
    CAnnotationArchive lists(list, m_document->GetRuns(), CDorneDoc::kFileSubVersion);
    CArchiveReader reader(bytes);
    lists.ReadDocumentList(reader);
    // FinishLoad follows the read, and AtEnd then checks that every record, kept or dropped, was
    // consumed whole.
    lists.FinishLoad();
    EXPECT_TRUE(reader.AtEnd());
  }

  std::unique_ptr<CDorneDoc> m_document;
  std::vector<CDev*> m_chain;
};

// Stores value low byte first: writing 0x01020304 at offset at puts bytes 04 03 02 01.
void PutDword(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(AnnotationArchiveTest, UserDimensionsWithoutBothEndsAreDropped) {
  auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kDistance);
  label->SetEnd(0, m_chain[2]);
  label->SetEnd(1, m_chain[5]);
  const std::vector<std::uint8_t> good = WriteList(std::move(label));
  // The two ends close the record: run index and chain index of each.
  const std::size_t ends = good.size() - 16;
  // The good row stores chain index 3 for the first end, not 2 as set, and run 1, the second run,
  // for the second end.
  const struct {
    const char* guards;
    std::uint32_t firstRun, firstIndex, secondRun, secondIndex;
    bool kept;
  } rows[] = {{"both ends found", 0, 3, 1, 5, true},
              {"a run past the array", 2, 3, 1, 5, false},
              {"an index past the chain", 0, 9999, 1, 5, false},
              {"a negative index as stored", 0, 0xFFFFFFFF, 1, 5, false}};
  for (const auto& row : rows) {
    std::vector<std::uint8_t> bytes = good;
    PutDword(bytes, ends, row.firstRun);
    PutDword(bytes, ends + 4, row.firstIndex);
    PutDword(bytes, ends + 8, row.secondRun);
    PutDword(bytes, ends + 12, row.secondIndex);
    CAnnotationList list;
    ReadList(bytes, list);
    // A record with either end unresolved is dropped whole, leaving the list empty rather than
    // holding a half-linked label.
    ASSERT_EQ(list.Size(), row.kept ? 1u : 0u) << row.guards;
    if (!row.kept) continue;
    const auto& read = static_cast<const CAnnotationLabel&>(*list.At(0));
    // The second end is looked up in run 1, so a kept record must resolve into the second run.
    EXPECT_EQ(read.GetEnd(1)->GetRun(), m_document->GetRunAt(1)) << row.guards;
  }
}

TEST_F(AnnotationArchiveTest, DimensionEndsAreFoundByTheirPlaceInTheChain) {
  CRun& run = *m_document->GetRunAt(0);
  // The element array no longer follows the chain: the second element comes last.
  run.RemoveDevice(m_chain[1]);
  run.AddDevice(m_chain[1]);
  // This guards the premise: if the array still matched the chain, the test could not tell array
  // order from chain order.
  ASSERT_NE(run.GetDevices()[1], m_chain[1]);
  auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kDistance);
  label->SetOwnerDocument();
  label->SetEnd(0, m_chain[1]);
  label->SetEnd(1, m_chain[4]);
  m_document->Annotations().Append(std::move(label));
  const std::vector<CRun*> before = {&run};
  const std::vector<CDev*> chain = run.GetChainOrder();
  // Gives an element's position in the saved chain; the loaded chain must hold the matching end at
  // that same position.
  const auto at = [&chain](const CDev* element) {
    return std::find(chain.begin(), chain.end(), element) - chain.begin();
  };
  const std::unique_ptr<CDorneDoc> loaded = Load(Save(*m_document));
  const CAnnotationList& list = loaded->Annotations();
  const CAnnotationLabel* read = nullptr;
  // Only the distance label is looked for, since the loaded document may hold other annotations.
  for (std::size_t i = 0; i < list.Size(); ++i)
    if (list.At(i)->GetKind() == CAnnotation::kDistance)
      read = static_cast<const CAnnotationLabel*>(list.At(i));
  ASSERT_NE(read, nullptr);
  const std::vector<CDev*> loadedChain = loaded->GetRunAt(0)->GetChainOrder();
  ASSERT_EQ(loadedChain.size(), chain.size());
  EXPECT_EQ(read->GetEnd(0), loadedChain[static_cast<std::size_t>(at(m_chain[1]))]);
  EXPECT_EQ(read->GetEnd(1), loadedChain[static_cast<std::size_t>(at(m_chain[4]))]);
}

TEST_F(AnnotationArchiveTest, RecordsOfAnUnknownKindAreDroppedAndTheRestRead) {
  auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  label->SetText("kept");
  auto other = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  other->SetText("unknown");
  CAnnotationList list;
  list.Append(std::move(label));
  list.Append(std::move(other));
  CAnnotationArchive lists(list, m_document->GetRuns(), CDorneDoc::kFileSubVersion);
  CArchiveWriter writer;
  lists.WriteDocumentList(writer);
  std::vector<std::uint8_t> bytes = writer.TakeBytes();
  // The list is stored from its last entry: the first record after the count is "unknown".
  for (std::uint32_t kind : {10u, 0xFFFFFFFFu}) {
    // Offset 4 is the kind of that first record, right after the four-byte count; both 10 and
    // 0xFFFFFFFF are treated as unknown.
    PutDword(bytes, 4, kind);
    CAnnotationList read;
    ReadList(bytes, read);
    // Only "kept" survives, and ReadList's AtEnd check shows the unknown record's bytes were still
    // skipped.
    ASSERT_EQ(read.Size(), 1u) << kind;
    EXPECT_EQ(read.At(0)->GetText(), "kept");
  }
}

TEST_F(AnnotationArchiveTest, LinkedRunsComeFromTheIndexInTheFlags) {
  // Pairs of stored index and expected run: stored 1 and 2 name runs 0 and 1, while 0 and anything
  // past the two runs, 3 or 255, give no linked run.
  const std::vector<std::pair<std::uint32_t, int>> rows = {
      {1, 0}, {2, 1}, {0, -1}, {3, -1}, {255, -1}};
  for (const auto& [stored, run] : rows) {
    auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
    // The run index goes into the flags above kRunIndexShift, beside kFlagWithRun.
    label->SetFlags(CAnnotation::kFlagWithRun | (stored << CAnnotation::kRunIndexShift));
    CAnnotationList list;
    ReadList(WriteList(std::move(label)), list);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.At(0)->GetLinkedRun(), run < 0 ? nullptr : m_document->GetRunAt(run)) << stored;
  }
}

// Annotations of several owners, interleaved in the document's list: each element's and
// each run's list holds its own, from the last to the first, and reads back in list order.
TEST_F(AnnotationArchiveTest, EachOwnerListsItsOwnAnnotationsLastFirst) {
  CRun& run = *m_document->GetRunAt(0);
  const struct {
    const char* text;
    CDev* element;  // none: the run's
  } owned[] = {{"a1", m_chain[1]}, {"r1", nullptr}, {"b1", m_chain[2]}, {"a2", m_chain[1]},
               {"b2", m_chain[2]}, {"r2", nullptr}, {"a3", m_chain[1]}};
  CAnnotationList list;
  for (const auto& item : owned) {
    auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
    label->SetText(item.text);
    if (item.element != nullptr) label->SetOwnerElement(item.element);
    else label->SetOwnerRun(&run);
    list.Append(std::move(label));
  }
  auto page = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  page->SetText("document's");
  list.Append(std::move(page));
  CAnnotationArchive lists(list, m_document->GetRuns(), CDorneDoc::kFileSubVersion);
  // Called once on the whole list before any per-owner list is written below.
  lists.PrepareForWriting();
  // Reads one owner's bytes into a fresh list and joins its texts, each followed by a space, as in
  // "a1 a2 a3 ".
  auto texts = [this](const std::vector<std::uint8_t>& bytes, CDev* element) {
    CAnnotationList read;
    CAnnotationArchive back(read, m_document->GetRuns(), CDorneDoc::kFileSubVersion);
    CArchiveReader reader(bytes);
    if (element != nullptr) back.ReadElementList(reader, *element);
    else back.ReadRunList(reader, *m_document->GetRunAt(0));
    back.FinishLoad();
    EXPECT_TRUE(reader.AtEnd());
    std::string joined;
    for (std::size_t i = 0; i < read.Size(); ++i) joined += read.At(i)->GetText() + " ";
    return joined;
  };
  // m_chain[3] owns nothing and gives an empty string; the document-owned label shows up in no
  // row.
  const struct {
    CDev* element;
    const char* expected;
  } rows[] = {
      {m_chain[1], "a1 a2 a3 "}, {m_chain[2], "b1 b2 "}, {m_chain[3], ""}, {nullptr, "r1 r2 "}};
  for (const auto& row : rows) {
    CArchiveWriter writer;
    if (row.element != nullptr) lists.WriteElementList(writer, *row.element);
    else lists.WriteRunList(writer, run);
    const std::vector<std::uint8_t> bytes = writer.TakeBytes();
    EXPECT_EQ(texts(bytes, row.element), row.expected);
  }
}

}  // namespace
