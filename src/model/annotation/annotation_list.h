#pragma once

#include "geometry/pointer_map.h"
#include "model/annotation/annotation.h"
#include "model/annotation/annotation_marks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDev;
class CRun;

// The document's annotations: owns them, in list order (searched from the last to the
// first). Owners, ends and linked runs are set before an annotation is appended.
// What changes of what the file keeps of them, by their setters or by the list, is
// marked (Marks).
class CAnnotationList {
 public:
  CAnnotationList() = default;
  CAnnotationList(const CAnnotationList&) = delete;
  CAnnotationList& operator=(const CAnnotationList&) = delete;

  CAnnotation& Append(std::unique_ptr<CAnnotation> annotation);
  // Takes the annotation out of the list; null when it is not in it.
  std::unique_ptr<CAnnotation> Remove(const CAnnotation* annotation);
  // Takes those of the annotations that are in the list out of it and deletes them, all in
  // one pass over the list (a refresh that deletes thousands).
  void RemoveAll(std::span<const CAnnotation* const> annotations);
  void Clear();
  // Clear a few hundred at a time, from the last on, until `stop` answers true after one
  // of those: true once the list is empty. A design that goes frees hundreds of
  // thousands so, a slice at a time; until it is empty, the list is fit only for this.
  bool ClearUnless(const std::function<bool()>& stop);
  // Moves every annotation of the other list to the end of this one, in their order.
  void AppendAllOf(CAnnotationList& other);
  // Room for that many annotations in all, each mentioning an object of its own, so that
  // lists appended one after the other do not grow the list on the way.
  void Reserve(std::size_t count);
  // The marks go with the annotations, every run marked on both sides.
  void Swap(CAnnotationList& other) noexcept {
    m_items.swap(other.m_items);
    std::swap(m_mentions, other.m_mentions);
    m_marks.swap(other.m_marks);
    m_runsHolding.swap(other.m_runsHolding);
    std::swap(m_runsHeld, other.m_runsHeld);
    std::swap(m_inFileOrder, other.m_inFileOrder);
    m_marks->MarkAll();
    other.m_marks->MarkAll();
    ++m_changes;
    ++other.m_changes;
  }
  CAnnotationMarks& Marks() const { return *m_marks; }
  // The run whose record holds each annotation (CAnnotationMarks::RunHolding), in list
  // order. Worked out over the whole list on the first call after the list was made,
  // turned round, swapped or had an owner changed in place; from then on it follows the
  // annotations that come and go. An element taken into another run leaves its annotations
  // noted with the run it left, which an edit marks too. Not while the list changes.
  const std::vector<const CRun*>& RunsHolding() const;
  // A view's pass on the screen: the labels it draws get the drawn bit (MarkDrawn), which
  // is stored with the design, and at its end (EndDrawnPass) the others lose it. A label
  // drawn as in the pass before keeps its flags as they were, its record unchanged.
  static void MarkDrawn(CAnnotation& annotation);
  void EndDrawnPass() const;
  // Counts the changes of the list and of its annotations' places and texts (Touch), so
  // that a picture drawn from the list can tell that it is out of date.
  std::uint64_t Changes() const { return m_changes; }
  void Touch() { ++m_changes; }
  // After annotations of the list had their owner, ends or linked run changed in place
  // (a dialog's OK): what the list knows of the objects they name is made again, so that
  // the death of those objects still reaches them.
  void RecountMentions();
  // Turns the list order round (a loaded list comes in the reverse of the stored order),
  // which is then the file's order.
  void Reverse();
  // One annotation of the list that Rebuild makes: of this list or of the other one, by its
  // index there.
  struct CPick {
    bool other = false;
    std::size_t index = 0;
  };
  // Makes the list anew in the order given, from all of its own annotations, each named
  // once, and those of the other list named, which leave it: the other keeps the rest in
  // their order. What the lists know of the objects named is counted again only for the
  // annotations this list held and those the other keeps: the many taken over cost no more
  // than their move.
  void Rebuild(std::span<const CPick> order, CAnnotationList& other);

  // How many of the first annotations stand as a reading of the design's file lists them
  // (see CAnnotationFileOrder): those appended since, and all of them after owners
  // changed in place, may not.
  std::size_t InFileOrder() const { return m_inFileOrder; }
  // Puts the annotations in the order given, each index once, and takes that order as the
  // file's: the places of the annotations in the list change, nothing else. True when
  // any moved.
  bool Reorder(std::span<const std::uint32_t> order);

  std::size_t Size() const { return m_items.size(); }
  CAnnotation* At(std::size_t index) const { return m_items.at(index).get(); }
  bool Contains(const CAnnotation* annotation) const;

  // An element dies: its kinds 0..2 and its attached labels go and, with dimensions,
  // every user dimension that ends at it.
  void RemoveElementAnnotations(const CDev& element, bool withDimensions);
  // The same for elements that die together, in one pass over the list: a rebuild of a
  // long run's bill deletes hundreds of joints, and a pass for each went over hundreds of
  // thousands of annotations each time. The list ends as those calls one by one leave it.
  void RemoveElementsAnnotations(std::span<const CDev* const> elements, bool withDimensions);
  // A run dies: its kinds 3..5 go; an annotation linked to it loses the link and goes
  // when it is shown only with that run.
  void RemoveRunAnnotations(const CRun& run);
  // Annotations linked to the old run are linked to the new one.
  void RetargetRun(const CRun& oldRun, CRun& newRun);
  // Copies for a run copied from another: element labels move to the element at the
  // same chain position, user dimensions whose two ends lie in the source are copied
  // with their ends mapped the same way.
  void CopyRunAnnotations(const CRun& source, CRun& copy);
  // Links every annotation with the with-run flag to the run of the index its flags
  // carry (1-based), none when out of range.
  void ResolveLinkedRuns(const std::vector<CRun*>& runs);
  // The same for those annotations of the list alone, the others known to carry no such
  // flag.
  void ResolveLinkedRuns(const std::vector<CRun*>& runs, std::span<CAnnotation* const> only);

 private:
  void Count(const CAnnotation& annotation, int delta);
  void ResolveLinkedRun(CAnnotation& annotation, const std::vector<CRun*>& runs);
  // The annotation comes into the list, or goes: it and the run that holds it are marked.
  void Link(CAnnotation& annotation);
  void Unlink(CAnnotation& annotation);
  bool Mentions(const void* object) const;
  void EraseAt(std::size_t index);
  // Takes out, in one pass, the annotations for which `going` answers true, the others
  // keeping their order; how many went. The count of changes is left to the caller.
  template <typename Going>
  std::size_t EraseWhere(const Going& going);

  std::vector<std::unique_ptr<CAnnotation>> m_items;
  // How many annotations name each element or run (owner, end or linked run), so that
  // the many elements without annotations are passed over at once.
  // Kept in open addressing, without a block per entry: a file being opened appends
  // thousands of annotations one by one.
  CPointerMap<void, int> m_mentions;
  std::uint64_t m_changes = 0;
  std::size_t m_inFileOrder = 0;
  // See RunsHolding: one a list item while m_runsHeld is true.
  mutable std::vector<const CRun*> m_runsHolding;
  mutable bool m_runsHeld = false;
  // Apart from the list, so that the annotations' links to it go with them (Swap).
  std::unique_ptr<CAnnotationMarks> m_marks = std::make_unique<CAnnotationMarks>();
};
