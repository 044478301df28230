#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/props/dimension.h"
#include "view/annotation_element_index.h"
#include "view/annotation_update.h"

class CAnnotation;

// Brings the automatic annotations of elements in step, with what a refresh of many
// thousand elements needs at hand: each element's annotations, the formatters of the
// dimension texts and what each run's elements show. The annotations an update deletes
// stay in the list until Finish takes them all out in one pass, since each removal on its
// own would move the rest of the list.
class CElementRefresh {
 public:
  CElementRefresh(CDorneDoc& document, const CLabelStyleSlots& slots);
  CElementRefresh(const CElementRefresh&) = delete;
  CElementRefresh& operator=(const CElementRefresh&) = delete;

  void Update(CDev& element);
  // The elements of each run, in chain order and then its tap-off units, the runs shared
  // out among the threads: an element's update reads the model and changes only that
  // element's own annotations. Then, run after run in the order given, what each made is
  // appended and `after(run)` is called, so that the list ends as the runs updated one by
  // one would leave it.
  void UpdateRuns(std::span<CRun* const> runs, const std::function<void(CRun&)>& after);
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
  // What one thread keeps from element to element.
  struct CThreadState {
    explicit CThreadState(const CElementRefresh& refresh);
    CLengthText branchText;
    CLengthText dimensionText;
    CRunMarks marks;
    std::vector<CAnnotation*> owned;
    const CRunMarks& MarksOf(const CRun& run);
  };
  // What the updates of one run made and deleted, held until the list takes them in order;
  // and what the elements updated so far own, where an update changed that, for an
  // element updated twice (a tap-off unit is in the chain order and among the units).
  struct CRunPass {
    std::vector<std::unique_ptr<CAnnotation>> made;
    std::vector<const CAnnotation*> deleted;
    std::unordered_map<const CDev*, std::vector<CAnnotation*>> changedOwners;
  };

  void UpdateInPass(CDev& element, CThreadState& state, CRunPass& pass) const;
  void UpdateElementsOf(CRun& run, CThreadState& state, CRunPass& pass) const;
  // The made annotations go to the list's end, the deleted ones to those Finish removes.
  void Take(CRunPass& pass);

  CDorneDoc& m_document;
  const CLabelStyleSlots& m_slots;
  CElementAnnotationIndex m_index;
  const std::string m_automaticText;
  std::vector<const CAnnotation*> m_deleted;
  CRunPass m_elementPass;  // Update's, kept for an element updated again
};
