/*
 * Maps command numbers to tool modes, cursors and prompts, and runs the commands that switch the
 * tool mode or change the document at once. OnCommand dispatches each number to one command
 * method. Most mode switches record m_savedMode so that the rectangle, pan and orbit modes can
 * later return to the mode that preceded them. Each switch ends in EndCommand, which shows the
 * cursor and prompt, rebuilds the scene only when it is not whole, and refreshes. Commands that
 * edit the document save an undo state first and commit it only when something was really changed.
 */
#include "view/view_tools.h"

#include "app/message_text.h"
#include "model/annotation/annotation_label.h"
#include "view/annotation_edit.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kCmdSelect = 32780;
// Entry i selects mode i + 1, so these six commands map to modes 1 through 6 in this order.
constexpr std::array<int, 6> kCmdElementTools = {32781, 32776, 32782, 32777, 32844, 32779};
constexpr int kCmdZoomRect = 32858;
constexpr int kCmdPictureRegion = 33061;
constexpr int kCmdPan = 32786;
constexpr int kCmdOrbit = 33024;
constexpr int kCmdDimension = 33028;
constexpr int kCmdTapOff = 33030;
constexpr int kCmdNewText = 32999;
constexpr int kCmdNewPicture = 33000;
constexpr int kCmdMoveRun = 32988;
constexpr int kCmdCopyRun = 33029;
constexpr int kCmdDeleteElement = 32862;
constexpr int kUndoDeleteElement = 17476;
constexpr int kUndoDimension = 13134;
constexpr int kTapOffLoadsComputed = 6;
constexpr int kDialogOk = 1;

// Indexed by mode. The annotation drag entry is 0, so that mode's prompt leaves the status line as
// it is.
constexpr std::array<int, CViewTools::kModeCount> kCursors = {
    156, 161, 164, 160, 163, 162, 155, 182, 159, 159, 185, 0, 185, 30992, 156, 1374};
constexpr std::array<int, CViewTools::kModeCount> kPrompts = {
    31472, 31473, 31474, 31475, 31476, 31477, 31478, 31469,
    31470, 31471, 31479, 0,     62371, 31468, 62382, 62370};
constexpr int kPromptCopyRun = 62372;

// Where a box sits among its element's 25 boxes as a dimension end stores it.
int StoredBoxIndex(const CDev* element, const CBox* box) {
  // Slots below 16 are stored as they are, and higher slots move up by one so that 16 stays free
  // to mean no box. A null box gives 16, and slot 16 gives 17.
  const int slot =
      element != nullptr && box != nullptr ? element->GetBoxSlot(*box) : CDev::kSlotCount;
  if (slot >= CDev::kSlotCount) return 16;
  return slot >= 16 ? slot + 1 : slot;
}

}  // namespace

int CViewTools::CursorOf(int mode, int pickState) {
  // An out-of-range mode gives cursor 0 rather than reading past the table.
  if (mode < 0 || mode >= kModeCount) return 0;
  // Pick state 1 marks the picture-region rectangle and the copy variant of the run tool, each
  // with its own cursor.
  if (mode == kRectangle && pickState == 1) return 30994;
  if (mode == kMoveRun && pickState == 1) return 201;
  return kCursors[static_cast<std::size_t>(mode)];
}

int CViewTools::PromptOf(int mode, int pickState) {
  if (mode == kMoveRun && pickState == 1) return kPromptCopyRun;
  return mode < 0 || mode >= kModeCount ? 0 : kPrompts[static_cast<std::size_t>(mode)];
}

void CViewTools::SetModePrompt(int mode) {
  // A zero prompt is skipped, so the prompt line keeps its current text.
  if (const int prompt = PromptOf(mode, m_pickState); prompt != 0) m_host.SetPrompt(prompt);
}

void CViewTools::Refuse(int message, const std::string& parameter) {
  m_host.Beep();
  m_host.Tell(FormatMessageTextS(StringText(message), parameter));
}

void CViewTools::ShowModeCursorAndPrompt() {
  SetModeCursor(Mode());
  SetModePrompt(Mode());
}

void CViewTools::ForgetPicks() {
  m_firstBox = m_secondBox = nullptr;
  // An annotation drag under way is ended: capture is released and the mode goes back to the one
  // saved when the drag began.
  if (m_dragged != nullptr && Mode() == kAnnotationDrag) {
    m_host.Capture(false);
    SetMode(m_savedMode);
  }
  m_dragged = nullptr;
  const int mode = Mode();
  // Dimension and tap-off picks restart from their first step. A negative pick state in any mode
  // is cleared as well.
  if (mode == kDimension || mode == kTapOff || m_pickState < 0) m_pickState = 0;
}

std::string CViewTools::DistanceText() const {
  // The pane stays empty unless the current run is editable.
  if (m_document.IsCurrentRunEditable() == 0) return {};
  int length = -1;
  const int axis = m_document.Projection().FindAxisTowardPoint(m_document.GetCursorPoint(),
                                                               m_lastMouse, &length);
  // The length is shown only when an axis was found and its bit is one of the free faces.
  // Otherwise the distance has no meaning.
  if (axis <= 0 || (axis & m_document.GetFreeFaceMask()) == 0) return {};
  return m_document.GetUnits().FormatScaled(length);
}

// Must list the same numbers that OnCommand dispatches, or the window and the tools will disagree
// about who runs a command.
bool CViewTools::Handles(int command) {
  if (std::find(kCmdElementTools.begin(), kCmdElementTools.end(), command) !=
      kCmdElementTools.end())
    return true;
  for (int handled :
       {kCmdSelect, kCmdZoomRect, kCmdPictureRegion, kCmdPan, kCmdOrbit, kCmdDimension, kCmdMoveRun,
        kCmdCopyRun, kCmdTapOff, kCmdDeleteElement, kCmdNewText, kCmdNewPicture})
    if (handled == command) return true;
  return false;
}

bool CViewTools::OnCommand(int command) {
  for (std::size_t i = 0; i < kCmdElementTools.size(); ++i) {
    if (kCmdElementTools[i] != command) continue;
    ElementToolCommand(static_cast<int>(i) + 1);
    return true;
  }
  switch (command) {
    case kCmdSelect: SelectCommand(); return true;
    case kCmdZoomRect: RectangleEntry(0); return true;
    case kCmdPictureRegion: RectangleEntry(1); return true;
    case kCmdPan: PanCommand(); return true;
    case kCmdOrbit: OrbitCommand(); return true;
    case kCmdDimension: DimensionCommand(); return true;
    case kCmdMoveRun: RunCommand(0); return true;
    case kCmdCopyRun: RunCommand(1); return true;
    case kCmdTapOff: TapOffCommand(); return true;
    case kCmdNewText: NewLabelCommand(CAnnotation::kText); return true;
    case kCmdNewPicture: NewLabelCommand(CAnnotation::kImage); return true;
    case kCmdDeleteElement: DeleteElementCommand(); return true;
    default: return false;
  }
}

void CViewTools::EndCommand() {
  SetModeCursor(Mode());
  SetModePrompt(Mode());
  // A whole scene is the one a rebuild would make: what the tool changes in the picture
  // (the colours of the run's ends) the pictures' keys follow. On a large design the
  // rebuild cost a good part of a second at every choice of a tool.
  if (!m_document.HasWholeScene()) m_document.RebuildScene();
  m_host.Refresh();
}

void CViewTools::SelectCommand() {
  // With no editable run, selecting falls back to picking a start point.
  const int mode = m_document.IsCurrentRunEditable() != 0 ? kSelect : kPlaceStart;
  SetMode(mode);
  m_savedMode = mode;
  m_pickState = 0;
  EndCommand();
}

void CViewTools::ElementToolCommand(int mode) {
  // The selection is cleared so that the new tool works from the run's current element.
  if (CDev* selected = m_document.Selection().Element()) selected->SelectElement(false, nullptr);
  SetMode(mode);
  m_savedMode = mode;
  CRun* run = m_document.GetCurrentRun();
  const CDev* current = run != nullptr ? run->GetCurrentElement() : nullptr;
  // The mask of the turn tool differs from that of adding: the mode is set first.
  if ((mode == kAddStraight || mode == kTurn) && current != nullptr)
    m_document.SetFreeFaceMask(current->GetFreeFaceMask());
  EndCommand();
}

void CViewTools::RectangleEntry(int pickState) {
  const int mode = Mode();
  // Refused, the command leaves the rectangle under way as it is.
  if (mode == kRectangle) {
    m_host.Beep();
    return;
  }
  m_pickState = pickState;
  // Coming from pan or orbit keeps the earlier saved mode, so the rectangle returns past the
  // temporary mode to the real tool.
  if (mode != kPanArmed && mode != kOrbit) m_savedMode = mode;
  SetMode(kRectangle);
  EndCommand();
}

void CViewTools::PanCommand() {
  const int mode = Mode();
  if (mode == kPanArmed) {
    SetMode(m_savedMode);
  } else {
    // Same rule as for the rectangle: the temporary modes never become the saved mode.
    if (mode != kRectangle && mode != kOrbit) m_savedMode = mode;
    SetMode(kPanArmed);
  }
  EndCommand();
}

void CViewTools::OrbitCommand() {
  const int mode = Mode();
  if (mode == kOrbit) {
    SetMode(m_savedMode);
  } else {
    if (mode != kRectangle && mode != kPanArmed) m_savedMode = mode;
    SetMode(kOrbit);
    // The orbit gesture starts inactive and only begins with a press.
    m_orbitActive = false;
  }
  EndCommand();
}

void CViewTools::DimensionCommand() {
  if (Mode() == kDimension) {
    // Leaving the dimension tool always lands on select, not on the saved mode, and hides the
    // distance layer.
    m_savedMode = kSelect;
    SetMode(kSelect);
    m_host.SetDistanceLayer(false);
  } else {
    SetMode(kDimension);
    m_pickState = 0;
    m_host.SetDistanceLayer(true);
  }
  EndCommand();
}

void CViewTools::RunCommand(int pickState) {
  const CRun* run = m_document.GetCurrentRun();
  // Refused with a beep unless the current run is editable and its second-state flag is set. The
  // run is dereferenced only after the first test passes.
  if (m_document.IsCurrentRunEditable() == 0 || run->GetSecondStateFlag() == 0) {
    m_host.Beep();
    return;
  }
  // Any gesture under way is finished before the mode changes under it.
  FinishMouseAction();
  SetMode(kMoveRun);
  m_pickState = pickState;
  // The prompt says how the tool is used: a click alone moves nothing, a length is asked.
  EndCommand();
}

void CViewTools::TapOffCommand() {
  if (Mode() == kTapOff) {
    SetMode(kSelect);
    m_savedMode = kSelect;
  } else {
    int code = 0;
    int result = m_host.RunTapOffDialog(code);
    // A result of loads computed counts as OK and enters the tool.
    if (result == kTapOffLoadsComputed) result = kDialogOk;
    // On any other result the mode and the picture stay untouched.
    if (result != kDialogOk) return;
    SetMode(kTapOff);
    m_savedMode = kTapOff;
    m_pickState = 0;
    // The chosen outlet code is kept for the clicks that follow.
    m_secondCode = code;
  }
  EndCommand();
}

void CViewTools::DeleteElementCommand() {
  CRun* run = m_document.GetCurrentRun();
  if (Mode() != kSelect || run == nullptr || m_document.Selection().Element() == nullptr) {
    m_host.Beep();
    return;
  }
  CUndoManager& undo = m_document.GetUndo();
  // The state is saved before the deletion so that the commit can capture it.
  undo.SaveUndoState(kUndoDeleteElement, true, false);
  bool removed = false;
  // On failure there is a beep and no commit.
  if (m_document.DeleteCurrentElement(&removed) == 0) {
    m_host.Beep();
    return;
  }
  // Answering Cancel to the question also reports success, but changed nothing.
  if (removed) undo.CommitUndoState(0);
  m_host.Refresh();
}

void CViewTools::CreateDimension() {
  m_document.GetUndo().SaveUndoState(kUndoDimension, true, false);
  auto made = std::make_unique<CAnnotationLabel>(CAnnotation::kDistance);
  CAnnotationLabel& label = *made;
  // Only the low eight bits of the new label's flags are kept.
  std::uint32_t flags = label.GetFlags() & 0xFFu;
  CAnnotationLabel::CDimensionCodes codes;
  const std::array<CBox*, 2> boxes = {m_firstBox, m_secondBox};
  for (int end = 0; end < 2; ++end) {
    const CBox* box = boxes[static_cast<std::size_t>(end)];
    // An end that is not on a CDev-owned box stores a null element and box index 16.
    CDev* element = box != nullptr ? dynamic_cast<CDev*>(box->GetOwner()) : nullptr;
    label.SetPoint(end, end == 0 ? m_firstPoint : m_secondPoint);
    label.SetEnd(end, element);
    (end == 0 ? codes.firstBox : codes.secondBox) = StoredBoxIndex(element, box);
    (end == 0 ? codes.firstPoint : codes.secondPoint) = end == 0 ? m_firstCode : m_secondCode;
  }
  label.SetFlags(flags);
  label.SetDimensionCodes(codes);
  label.SetOwnerDocument();
  // A dimension the dialog did not accept is not left half made.
  if (ApplyEditResult(m_document, std::move(made), nullptr, RunEdit(label, true))) {
    m_document.GetUndo().CommitUndoState(0);
    m_document.SetModifiedFlag(true);
  }
}

std::optional<std::int64_t> ParseTypedLength(const CDorneDoc& document, const std::string& text,
                                             bool roundToFour) {
  const std::optional<double> value = document.GetUnits().TryParse(text);
  // Values that are not finite or beyond 1e15 are refused, which keeps the cast to int64 in range.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e15) return std::nullopt;
  // Truncates toward zero: 7.9 gives 7 and -2.5 gives -2.
  auto length = static_cast<std::int64_t>(std::trunc(*value));
  // % keeps the sign of the number. 5 gives 5 + 3 = 8, -1 gives -1 + 5 = 4, -3 gives -3 + 7 = 4,
  // and -5 gives -5 + 5 = 0.
  if (roundToFour && length % 4 != 0) length += 4 - length % 4;
  return length;
}

C3DPoint RunMoveVector(int axis, std::int64_t length) {
  const auto n = static_cast<double>(length);
  // Bits 1 and 2 give plus and minus x, 4 and 8 give plus and minus y, 16 gives minus z and 32
  // gives plus z. Any other value, including combined bits, gives the null vector.
  switch (axis) {
    case 1: return {n, 0, 0};
    case 2: return {-n, 0, 0};
    case 4: return {0, n, 0};
    case 8: return {0, -n, 0};
    case 16: return {0, 0, -n};
    case 32: return {0, 0, n};
    default: return {};
  }
}
