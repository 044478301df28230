// Where a click of the select tool lands: a few pixels of slack around thin pieces and
// small units.

#include "view/view_tools.h"

#include "geometry/box.h"
#include "geometry/element_pick.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"

#include <algorithm>
#include <vector>

namespace {

// The offsets within the slack, nearest first.
const std::vector<CPoint>& SlackOffsets() {
  static const std::vector<CPoint> offsets = [] {
    std::vector<CPoint> all;
    const int slack = CViewTools::kPickSlack;
    for (int dy = -slack; dy <= slack; ++dy)
      for (int dx = -slack; dx <= slack; ++dx)
        if (dx * dx + dy * dy <= slack * slack) all.push_back({dx, dy});
    std::stable_sort(all.begin(), all.end(), [](CPoint a, CPoint b) {
      return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
    });
    return all;
  }();
  return offsets;
}

}  // namespace

const CDev* ElementDrawnAt(const CDorneDoc& document, CPoint logical) {
  const CElementPick pick = HitTestElements(document.Projection(), logical);
  return pick.box != nullptr ? dynamic_cast<const CDev*>(pick.box->GetOwner()) : nullptr;
}

CPoint CViewTools::PickPoint(const CToolInput& input) const {
  std::optional<CPoint> nearest;
  for (const CPoint offset : SlackOffsets()) {
    const CPoint logical =
        offset.x == 0 && offset.y == 0
            ? input.logical
            : m_host.ToLogical({input.device.x + offset.x, input.device.y + offset.y});
    const CDev* element = ElementDrawnAt(m_document, logical);
    if (element == nullptr) continue;
    // A unit's few pixels are hard to aim at: it wins over the piece it stands on.
    if (element->GetKind() == CDev::kTapOff) return logical;
    if (!nearest) nearest = logical;
  }
  return nearest.value_or(input.logical);
}
