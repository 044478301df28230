#include "model/undo/doc_state_stamp.h"

#include "geometry/box.h"
#include "model/document/dorne_doc.h"

CDocStateStamp CDocStateStamp::Of(const CDorneDoc& document) {
  CDocStateStamp stamp;
  stamp.changeMarks = document.ChangeMarks();
  stamp.listChanges = document.Projection().GetDisplayList().Changes();
  stamp.annotationChanges = document.Annotations().Changes();
  stamp.annotationMarks = document.Annotations().Marks().Look();
  stamp.selectionMarks = CBox::SelectionMarksVersion();
  return stamp;
}
