#pragma once

#include "model/element/dev.h"

// A straight end with nothing beyond it: a line that stops without an end piece. No
// joint lies beyond its last straight piece, so the end itself carries that piece.
inline bool IsOpenStraightEnd(const CDev& element) {
  return element.GetKind() == CDev::kStraight &&
         element.GetNeighbour(element.GetDirection()) == nullptr;
}
