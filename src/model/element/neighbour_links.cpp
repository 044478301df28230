#include "model/element/neighbour_links.h"

#include <bit>

void CNeighbourLinks::Set(int face, CDev* neighbour) {
  const auto bit = static_cast<std::uint8_t>(1u << face);
  if (HoldsBlock()) {
    (*m_store.block)[static_cast<std::size_t>(face)] = neighbour;
    m_faces = static_cast<std::uint8_t>(neighbour != nullptr ? m_faces | bit : m_faces & ~bit);
    return;
  }
  const bool second = (m_faces & (bit - 1u)) != 0;
  if ((m_faces & bit) != 0) {
    if (neighbour != nullptr) {
      m_store.near[second ? 1 : 0] = neighbour;
      return;
    }
    if (!second) m_store.near[0] = m_store.near[1];
    m_store.near[1] = nullptr;
    m_faces = static_cast<std::uint8_t>(m_faces & ~bit);
    return;
  }
  if (neighbour == nullptr) return;
  if (std::popcount(m_faces) == 2) {
    MoveToBlock();
    Set(face, neighbour);
    return;
  }
  // One held at most: the new one goes before it unless a face below it has one.
  if (!second) m_store.near[1] = m_store.near[0];
  m_store.near[second ? 1 : 0] = neighbour;
  m_faces = static_cast<std::uint8_t>(m_faces | bit);
}

void CNeighbourLinks::Assign(const Links& links) {
  // A block, once made, takes every face in turn; the links in place are laid anew.
  if (!HoldsBlock()) {
    m_store.near[0] = m_store.near[1] = nullptr;
    m_faces = 0;
  }
  for (int face = 0; face < kFaceCount; ++face) Set(face, links[static_cast<std::size_t>(face)]);
}

void CNeighbourLinks::MoveToBlock() {
  Links links{};
  for (int face = 0; face < kFaceCount; ++face) links[static_cast<std::size_t>(face)] = Get(face);
  m_store.block = new Links(links);
  m_faces = static_cast<std::uint8_t>(m_faces | kBlockBit);
}
