#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geometry/pointer_map.h"

class CAnnotation;
class CAnnotationLabel;
class CAnnotationList;
class CArchiveReader;
class CArchiveWriter;
class CDev;
class CRun;

// The annotation lists of the design file, for one save or one load of a document:
// the list inside each element record, the list of each run and of the totals page, and
// the document's own list. Each list is a 32-bit count and the records; a store writes
// the matching annotations from the last of the list to the first.
//
// A loaded list comes in the reverse of the stored order; FinishLoad turns the list round
// so that saving it again gives the same bytes, and links annotations to their runs.
class CAnnotationArchive {
 public:
  // runs: the document's run array; on load it fills as the runs are read.
  CAnnotationArchive(CAnnotationList& list, const std::vector<CRun*>& runs, int fileVersion);

  // Indexes the lists to be written. Once it is done, the element and run lists of a
  // design may be written from several threads at once, those of a run from one. The
  // lists of the runs `passed` (and of their elements) are not written, and their
  // annotations are not indexed.
  void PrepareForWriting(std::unordered_set<const CRun*> passed = {}) {
    m_passed = std::move(passed);
    IndexForWriting();
  }
  void WriteElementList(CArchiveWriter& archive, const CDev& element);
  void WriteRunList(CArchiveWriter& archive, const CRun& run);
  void WriteTotalsList(CArchiveWriter& archive);
  void WriteDocumentList(CArchiveWriter& archive);

  // Readers throw CArchiveError on damage; lists that the file version does not have
  // read nothing.
  void ReadElementList(CArchiveReader& archive, CDev& element);
  void ReadRunList(CArchiveReader& archive, CRun& run);
  void ReadTotalsList(CArchiveReader& archive);
  void ReadDocumentList(CArchiveReader& archive);
  void FinishLoad();
  // The flags the file keeps of an annotation: with the with-run flag, the index of its
  // linked run (linkedRun, -1 when it is not among the runs) put in.
  static std::uint32_t StoredFlags(const CAnnotation& annotation, int linkedRun);
  // Passes an element's list (withLabels) or a run's as the readers above read it,
  // keeping nothing.
  void SkipList(CArchiveReader& archive, bool withLabels);

 private:
  using Matches = std::vector<const CAnnotation*>;
  // Where an owner's annotations lie in m_ownedItems.
  struct COwnedRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t filled = 0;
  };

  void IndexForWriting();
  // The annotations of an element or a run, in the order they are written.
  std::span<const CAnnotation* const> OwnedBy(const void* owner) const;
  void WriteBase(CArchiveWriter& archive, const CAnnotation& annotation);
  void WriteDimensionEnds(CArchiveWriter& archive, const CAnnotationLabel& label);
  void ReadDimensionEnds(CArchiveReader& archive, CAnnotationLabel& label);
  std::uint32_t ReadCount(CArchiveReader& archive, int sinceVersion);
  int RunIndex(const CRun* run) const;
  int ChainIndex(const CDev& element);
  CDev* ElementAt(std::uint32_t run, std::uint32_t index);

  CAnnotationList& m_list;
  const std::vector<CRun*>& m_runs;
  int m_version;
  bool m_indexed = false;
  std::unordered_set<const CRun*> m_passed;
  bool m_elementOwners = false;  // whether any annotation belongs to an element
  // Each owner's annotations side by side in one array rather than in a block of their own:
  // a design may give each of its tens of thousands of elements a label, and every undo
  // step writes the design.
  CPointerMap<void, COwnedRange> m_byOwner;
  Matches m_ownedItems;
  Matches m_totals;
  Matches m_document;
  std::unordered_map<const CRun*, std::vector<CDev*>> m_chains;
  std::unordered_map<const CDev*, int> m_chainIndex;
};
