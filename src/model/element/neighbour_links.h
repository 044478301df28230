#pragma once

#include <array>
#include <cstdint>

class CDev;

// An element's neighbours by face (0..5). Nearly every element of a document has two or
// fewer (a length between two others, an end, a record outside the chain) and a document
// holds tens of thousands of them, so up to two are held in place, in face order; an
// element that ever has more (a junction) keeps all six in a block of its own.
class CNeighbourLinks {
 public:
  static constexpr int kFaceCount = 6;
  using Links = std::array<CDev*, kFaceCount>;

  CNeighbourLinks() = default;
  CNeighbourLinks(const CNeighbourLinks&) = delete;
  CNeighbourLinks& operator=(const CNeighbourLinks&) = delete;
  ~CNeighbourLinks() {
    if (HoldsBlock()) delete m_store.block;
  }

  // The neighbour at a face 0..5, which the caller checks; null when none.
  CDev* Get(int face) const {
    if ((m_faces >> face & 1u) == 0) return nullptr;
    if (HoldsBlock()) return (*m_store.block)[static_cast<std::size_t>(face)];
    // Of two held in place, the second is the one with a face below it.
    return m_store.near[(m_faces & ((1u << face) - 1u)) != 0 ? 1 : 0];
  }
  // Links the face (0..5, checked by the caller) to the neighbour; null unlinks it.
  void Set(int face, CDev* neighbour);
  // All six at once, for a turn that moves every link to another face.
  void Assign(const Links& links);

 private:
  static constexpr std::uint8_t kBlockBit = 0x80;
  bool HoldsBlock() const { return (m_faces & kBlockBit) != 0; }
  void MoveToBlock();

  union Store {
    CDev* near[2] = {nullptr, nullptr};
    Links* block;
  } m_store;
  // Bit f: face f has a neighbour; kBlockBit: the links are in the block.
  std::uint8_t m_faces = 0;
};
