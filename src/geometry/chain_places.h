#pragma once

#include "geometry/pointer_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CBoxOwner;

// Where elements stand on the chains their links make in each direction, so that whether
// a walk from one meets another (CBoxOwner::MeetsToward) is told from two places rather
// than a walk to the chain's end. Runs laid over one another put, in a view along the
// stack, hundreds of elements of other runs behind each one; each comparison asks about
// two chains that never meet, and walked both to their ends.
//
// A place is the chain's last element in that direction and how many steps away it lies.
// Of two elements whose walks pass only over links made both ways, one meets the other
// exactly when both end at one element and the other lies nearer it: each element of such
// a walk is the only one that links to the next, so two walks that meet go on together. A
// link made one way only, or links that run in a circle (a damaged file), leave the
// question to a walk.
//
// The places hold while no element's links change: Clear() before any may have.
class CChainPlaces {
 public:
  // start.MeetsToward(direction, &target), when the places can tell; none otherwise.
  std::optional<bool> Meets(const CBoxOwner& start, int direction, const CBoxOwner& target);
  void Clear();

 private:
  enum EState : std::uint32_t { kUnknown, kPending, kPlain, kTangled };
  struct Place {
    const CBoxOwner* end = nullptr;
    std::uint32_t steps = 0;
    EState state = kUnknown;
  };
  // The element's place; found, or made with those of every element its walk passes on the way to
  // one whose place is known.
  Place PlaceOf(const CBoxOwner& element, int direction);
  Place FindOrMakePlace(const CBoxOwner& element, int direction);

  std::array<CPointerMap<CBoxOwner, Place>, 6> m_places;  // by direction
  std::vector<const CBoxOwner*> m_path;
  // The places last asked for: a comparison asks about its two elements in turn, and the
  // first box's element stays the same over the many comparisons of one insertion.
  struct Recent {
    const CBoxOwner* element = nullptr;
    int direction = -1;
    Place place;
  };
  std::array<Recent, 2> m_recent;
  std::size_t m_nextRecent = 0;
};
