/*
 * Maps a point's x and y each through its own axis.
 */
#include "view/point_mapping.h"

CPoint CPointMapping::MapByAxes(const CPoint& logical) const {
  return {m_x.Map(logical.x), m_y.Map(logical.y)};
}
