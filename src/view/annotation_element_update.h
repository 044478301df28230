#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/props/dimension.h"
#include "view/annotation_element_index.h"
#include "view/annotation_update.h"

// Brings the automatic annotations of elements in step, one element after another, with
// what a refresh of many thousand elements needs at hand: each element's annotations, the
// formatters of the dimension texts and what each run's elements show. The annotations an
// update deletes stay in the list until Finish takes them all out in one pass, since each
// removal on its own would move the rest of the list.
class CElementRefresh {
 public:
  CElementRefresh(CDorneDoc& document, const CLabelStyleSlots& slots);
  CElementRefresh(const CElementRefresh&) = delete;
  CElementRefresh& operator=(const CElementRefresh&) = delete;

  void Update(CDev& element);
  // To go out with the others (a run label the same refresh deletes).
  void Delete(const CAnnotation& annotation) { m_deleted.push_back(&annotation); }
  void Finish();

 private:
  class CUpdate;
  // A dimension text in the units of its label style; the last one made is kept, since
  // neighbouring elements often have the same length.
  struct CLengthText {
    explicit CLengthText(CDimension formatter) : units(std::move(formatter)) {}
    CDimension units;
    double value = std::numeric_limits<double>::quiet_NaN();
    std::string text;
    std::optional<double> parsed;  // the text read back in the units given to Parsed
    const std::string& Of(double length);
    // The text read in those units, which are the same for every call of a refresh.
    double Parsed(const CDimension& in);
  };
  // Whether a run's active elements include marked ones and phase ones, for the automatic
  // texts of its elements; worked out once per run.
  struct CRunMarks {
    const CRun* run = nullptr;
    bool marked = false;
    bool phases = false;
  };
  const CRunMarks& MarksOf(const CRun& run);

  CDorneDoc& m_document;
  const CLabelStyleSlots& m_slots;
  CElementAnnotationIndex m_index;
  std::vector<CAnnotation*> m_owned;
  std::vector<const CAnnotation*> m_deleted;
  CLengthText m_branchText;
  CLengthText m_dimensionText;
  CRunMarks m_marks;
};
