#include "view/annotation_element_index.h"

#include "model/annotation/annotation_list.h"

CElementAnnotationIndex::CElementAnnotationIndex(const CAnnotationList& list) {
  m_first.Reserve(list.Size());
  m_entries.reserve(list.Size());
  // Filed from the last, each in front of its element's chain, so that a chain reads in
  // list order.
  for (std::size_t i = list.Size(); i-- > 0;) {
    CAnnotation* a = list.At(i);
    if (a->GetOwnerKind() != EAnnotationOwner::kElement || a->GetOwnerElement() == nullptr)
      continue;
    std::uint32_t& first = m_first[a->GetOwnerElement()];
    m_entries.push_back({a, first});
    first = static_cast<std::uint32_t>(m_entries.size());
  }
}

void CElementAnnotationIndex::Get(const CDev& element, std::vector<CAnnotation*>& owned) const {
  owned.clear();
  const std::uint32_t* first = m_first.Find(&element);
  for (std::uint32_t n = first != nullptr ? *first : 0; n != 0; n = m_entries[n - 1].next)
    owned.push_back(m_entries[n - 1].annotation);
}
