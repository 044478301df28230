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

void CElementAnnotationIndex::Set(const CDev& element, const std::vector<CAnnotation*>& owned) {
  std::uint32_t* first = owned.empty() ? m_first.Find(&element) : &m_first[&element];
  if (first == nullptr) return;
  // The chain's entries are taken over in turn, new ones added when it is too short.
  std::uint32_t previous = 0;
  const auto link = [&]() -> std::uint32_t& {
    return previous == 0 ? *first : m_entries[previous - 1].next;
  };
  for (CAnnotation* a : owned) {
    if (link() == 0) {
      m_entries.push_back({a, 0});
      link() = static_cast<std::uint32_t>(m_entries.size());
    } else {
      m_entries[link() - 1].annotation = a;
    }
    previous = link();
  }
  link() = 0;
}
