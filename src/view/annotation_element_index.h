#pragma once

#include <cstdint>
#include <vector>

#include "geometry/pointer_map.h"

class CAnnotation;
class CAnnotationList;
class CDev;

// The annotations of each element, in list order, for a refresh that visits every element:
// one flat array of entries, each element's chained from its first, found through an
// open-addressing table, so that a layout of many thousand elements is filed in one pass
// over the list without a heap block per element.
class CElementAnnotationIndex {
 public:
  explicit CElementAnnotationIndex(const CAnnotationList& list);

  // The element's annotations, in list order, in place of what `owned` held.
  void Get(const CDev& element, std::vector<CAnnotation*>& owned) const;

 private:
  // Entry numbers count from 1; 0 ends a chain.
  struct CEntry {
    CAnnotation* annotation = nullptr;
    std::uint32_t next = 0;
  };

  CPointerMap<CDev, std::uint32_t> m_first;
  std::vector<CEntry> m_entries;
};
