#pragma once

#include <cstdint>

class CDorneDoc;

// Where a document stands, as far as its pictures are concerned: the marks of its edits
// and notices, the changes of its display list and annotation list, the marks of what its
// annotations changed in place (a refresh of their texts), and the boxes' selection
// marks. Two moments of one document with the same stamp show the same picture
// through the same window.
struct CDocStateStamp {
  std::uint64_t changeMarks = 0;
  std::uint64_t listChanges = 0;
  std::uint64_t annotationChanges = 0;
  std::uint64_t annotationMarks = 0;
  std::uint64_t selectionMarks = 0;
  bool operator==(const CDocStateStamp&) const = default;

  static CDocStateStamp Of(const CDorneDoc& document);
};
