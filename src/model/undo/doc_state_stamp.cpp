#include "model/undo/doc_state_stamp.h"

#include "geometry/box.h"
#include "model/document/dorne_doc.h"

#include <atomic>

namespace {

// Marks of lists not yet made, each one apart from every other and from any list's changes.
std::uint64_t UnmadeListMark() {
  static std::atomic<std::uint64_t> next{std::uint64_t{1} << 63};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

CDocStateStamp CDocStateStamp::Of(const CDorneDoc& document) {
  CDocStateStamp stamp;
  stamp.changeMarks = document.ChangeMarks();
  // A scene put off is not made for a stamp (a design edited while nobody looks makes its
  // scene once): it will change the list, so the stamp stands for no other moment.
  stamp.listChanges = document.Projection().HasDeferredDisplayList()
                          ? UnmadeListMark()
                          : document.Projection().GetDisplayList().Changes();
  stamp.annotationChanges = document.Annotations().Changes();
  stamp.annotationMarks = document.Annotations().Marks().Look();
  stamp.selectionMarks = CBox::SelectionMarksVersion();
  return stamp;
}
