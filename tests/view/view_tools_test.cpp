/*
 * Drives the view tools with simulated clicks, keys and commands over a new document, and checks
 * what each one leaves behind: the tool mode and pick state, the cursor and prompt shown, beeps
 * and messages, and the undo records added with their actions. A fake host plays the window, and
 * the fixture builds the tools over the document and that host. Most tests first click to place
 * the run's start and then call BuildRun, so later clicks meet a run of four elements. Undo is
 * checked by comparing GetLast before and after an action, and by the action of the newest record.
 */
#include <gtest/gtest.h>

#include <deque>

#include "geometry/box.h"
#include "geometry/element_pick.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "support/temp_folder.h"
#include "model/tapoff/tap_off_choice.h"
#include "view/annotation_places.h"
#include "view/view_tools.h"
#include "app/message_text.h"

namespace {

// Records each request from the tools in a public field, or answers with a value a test sets
// beforehand, so no window or dialog appears. Tests reset beeps themselves between rows.
class CFakeHost : public CViewToolHost {
 public:
  void Beep() override { ++beeps; }
  void Refresh() override {}
  void SetCursor(int value) override { cursor = value; }
  void SetPrompt(int message) override { prompt = message; }
  void Capture(bool on) override { captured = on; }
  bool HasCapture() const override { return captured; }
  // The message and default text are ignored. An empty answer acts out a prompt with no reply,
  // which in the rows below moves nothing and gives no beep.
  std::optional<std::string> AskText(int, const std::string&) override { return answer; }
  // Logical and device points are the same, so the projected points the tests click are the points
  // the tools pick at.
  CPoint ToLogical(CPoint device) const override { return device; }
  CPoint ToDevice(CPoint logical) const override { return logical; }
  CRect ClientRect() const override { return {0, 0, 800, 600}; }
  // Counts each zoom request and reports success, since zooms starts at zero.
  bool ZoomToRect(CPoint, CPoint) override { return ++zooms > 0; }
  void ExportViewImage(const CRect& rect) override { exported.push_back(rect); }
  void FindViewPreset() override {}
  void SetDistanceLayer(bool) override {}
  const CAnnotationPlaces& LabelPlaces() const override { return places; }
  int EditAnnotation(CAnnotationLabel&, bool) override { return 1; }
  // Hands back whatever code and result the test put in tapOffCode and tapOffResult.
  int RunTapOffDialog(int& code) override {
    code = tapOffCode;
    return tapOffResult;
  }
  int PlaceTapOffUnit(CBox&, int, CDev*) override { return 0; }
  void Tell(const std::string& text) override { told.push_back(text); }

  int beeps = 0, cursor = 0, prompt = 0, zooms = 0;
  int tapOffResult = 0, tapOffCode = 0;
  std::vector<std::string> told;
  bool captured = false;
  std::optional<std::string> answer;
  std::vector<CRect> exported;
  CAnnotationPlaces places;
};

class ViewToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the document the temporary folder as its settings folder.
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    m_doc = std::make_unique<CDorneDoc>(environment);
    m_doc->OnNewDocument("d");
    // The generic run has no section of its own: give its start one to pick.
    Run().GetStartMarker()->SetBackOffsets({300, 200, 0});
    m_doc->PlaceRunMarker(Run());
    m_tools = std::make_unique<CViewTools>(*m_doc, m_host);
  }
  CRun& Run() const { return *m_doc->GetCurrentRun(); }
  // The window point that lies `length` units from the insertion point along the axis.
  CPoint Toward(int axis, double length) const {
    // The axis is a direction flag as RunMoveVector takes it (1, 2, 4, 8, 16 or 32 in these
    // tests). The cursor point moves as elements are added, so the same call aims farther along
    // after each placed element.
    return m_doc->Projection().ProjectPoint(m_doc->GetCursorPoint() + RunMoveVector(axis, length));
  }
  void Click(CPoint point, int keys = 0) {
    // A press and a release at one point make a click with no drag. The point fills both positions
    // of the event, and keys carries the modifier flags.
    m_tools->OnLButtonDown({point, point, keys});
    m_tools->OnLButtonUp({point, point, keys});
  }
  int LastAction() const {
    const CUndoManager& undo = m_doc->GetUndo();
    // Gives 0 when no undo record exists yet, so a check against a real action fails instead of
    // reading record 0.
    return undo.GetLast() > 0 ? undo.GetRecord(undo.GetLast()).action : 0;
  }
  // A run of a start and three straights toward +x, 2000 units each.
  void BuildRun() {
    // Enter starts adding elements. Each click then lies 2000 units past the newest cursor point,
    // so the three clicks add three straights after the start.
    m_tools->OnKeyDown(CViewTools::kKeyEnter, 0);
    for (int i = 0; i < 3; ++i) Click(Toward(1, 2000));
  }

  CTempFolder m_folder{"tools"};
  std::unique_ptr<CDorneDoc> m_doc;
  CFakeHost m_host;
  // Declared after the document and the host, so it is destroyed before both of the objects it was
  // built over.
  std::unique_ptr<CViewTools> m_tools;
};

TEST_F(ViewToolsTest, TypedLengthsMoveTheStartPointByMultiplesOfFour) {
  struct Row {
    std::optional<std::string> answer;
    std::optional<double> moved;  // none: the point stays
    int beeps;
  };
  // The rows run in order on one document. 5 moves the point 8, -1 moves it 4 and 8 moves it 8. 1m
  // reads as 1000 units. 0 moves nothing but still counts as moved, so the last action is checked.
  // 100001 and text each beep. No answer neither moves nor beeps.
  const Row rows[] = {{"5", 8, 0}, {"-1", 4, 0},      {"8", 8, 0},    {"1m", 1000, 0},
                      {"0", 0, 0}, {"100001", {}, 1}, {"two", {}, 1}, {std::nullopt, {}, 0}};
  for (const Row& row : rows) {
    m_host.answer = row.answer;
    m_host.beeps = 0;
    const C3DPoint before = m_doc->GetCursorPoint();
    const int steps = m_doc->GetUndo().GetLast();
    // Holding control with the click makes the tool ask for a length, so the move follows the
    // typed answer, not the 3000 units pointed at.
    Click(Toward(1, 3000), kToolKeyControl);
    EXPECT_EQ(m_doc->GetCursorPoint().x - before.x, row.moved.value_or(0)) << *row.answer;
    // The run's start marker stays at the cursor point whether or not the answer moved it.
    EXPECT_EQ(Run().GetStartMarker()->GetPosition(), m_doc->GetCursorPoint());
    EXPECT_EQ(m_host.beeps, row.beeps);
    // Steps of one action follow each other as one.
    if (row.moved) {
      EXPECT_EQ(LastAction(), 21069);
    } else {
      // A refused or empty answer adds no undo record.
      EXPECT_EQ(m_doc->GetUndo().GetLast(), steps);
    }
  }
}

TEST_F(ViewToolsTest, ClicksTowardTheChosenDirectionStepTheOrientationRoundAndBack) {
  // The first click places the start facing direction 4 and leaves free face mask 62.
  Click(Toward(1, 2000));
  EXPECT_EQ(Run().GetStartMarker()->GetDirection(), 4);
  EXPECT_EQ(m_doc->GetFreeFaceMask(), 62);
  // Each further click toward the same side turns the run one step, through 32, 64 and 128, then
  // round to 16.
  for (int expected : {32, 64, 128, 16}) {
    Click(Toward(1, 2000));
    EXPECT_EQ(Run().GetRotation(), expected);
  }
  // The right button turns the run one step back, from 16 to 128.
  m_tools->OnRButtonDown({Toward(1, 2000), Toward(1, 2000), 0});
  EXPECT_EQ(Run().GetRotation(), 128);
  // Toward a direction still free the right button has nothing to turn.
  m_tools->OnRButtonDown({Toward(4, 2000), Toward(4, 2000), 0});
  EXPECT_EQ(m_host.beeps, 1);
  EXPECT_EQ(Run().GetRotation(), 128);
}

TEST_F(ViewToolsTest, ElementToolsCommitOneUndoStepPerChangeAndNoneForAFailure) {
  Click(Toward(1, 2000));
  BuildRun();
  // The built run has flags word 1 and holds the start and three straights, the last of them
  // recorded as action 17494.
  EXPECT_EQ(Run().GetFlagsWord(), 1u);
  EXPECT_EQ(Run().GetDevices().size(), 4u);
  EXPECT_EQ(LastAction(), 17494);
  const C3DPoint end = m_doc->GetCursorPoint();
  struct Row {
    int command;
    CPoint point;
    int action;  // 0: the click beeps and nothing is recorded
  };
  // A point 50000 units above the end, where a click meets no element.
  const CPoint nowhere = m_doc->Projection().ProjectPoint(end + C3DPoint(0, 0, 50000));
  // In each row a command is chosen and then one click is made. Every row but the last must beep
  // and add no record; the last must add one record of action 17477.
  const Row rows[] = {{32781, Toward(2, 2000), 0},  // back toward the run: not free
                      {32781, Toward(1, 0), 0},     // on the insertion point: no axis
                      {32776, nowhere, 0},         {32844, nowhere, 0},
                      {32779, nowhere, 0},         {32777, nowhere, 0},
                      {32782, nowhere, 0},         {32777, Toward(2, 1000), 17477}};
  for (const Row& row : rows) {
    m_host.beeps = 0;
    const int steps = m_doc->GetUndo().GetLast();
    // OnCommand reports that it handled each of these commands before the click is tried.
    ASSERT_TRUE(m_tools->OnCommand(row.command));
    Click(row.point);
    EXPECT_EQ(m_host.beeps, row.action == 0 ? 1 : 0) << row.command;
    EXPECT_EQ(m_doc->GetUndo().GetLast() - steps, row.action == 0 ? 0 : 1) << row.command;
    if (row.action != 0) {
      EXPECT_EQ(LastAction(), row.action);
    }
  }
  // The last row's successful command leaves an end as the run's current element.
  EXPECT_EQ(Run().GetCurrentElement()->GetKind(), CDev::kEnd);
}

TEST_F(ViewToolsTest, TheDistanceTextFollowsThePointerAlongFreeDirectionsOnly) {
  m_tools->OnMouseMove({Toward(1, 2000), Toward(1, 2000), 0});
  EXPECT_EQ(m_tools->DistanceText(), "");  // no start placed yet
  Click(Toward(1, 2000));
  BuildRun();
  // The run was built along axis 1, so axis 2 points back into it and gets no text, while axes 1,
  // 4 and 32 are free.
  const std::pair<int, bool> rows[] = {{1, true}, {4, true}, {32, true}, {2, false}};
  for (const auto& [axis, shown] : rows) {
    m_tools->OnMouseMove({Toward(axis, 2000), Toward(axis, 2000), 0});
    const std::string text = m_tools->DistanceText();
    EXPECT_EQ(!text.empty(), shown) << axis;
    if (shown) {
      // The text is in the document's units and parses back to within 20 of the 2000 units pointed
      // at.
      EXPECT_NEAR(m_doc->GetUnits().Parse(text), 2000, 20) << text;
    }
  }
}

TEST_F(ViewToolsTest, DeletingTheSelectedEndIsOneUndoStep) {
  Click(Toward(1, 2000));
  BuildRun();
  // Bit 2 of the flags word shows the run's neutral side, as the check in the next test but one
  // reads it.
  Run().SetFlagsWord(Run().GetFlagsWord() | 2u);
  m_tools->OnCommand(32780);
  // With nothing selected, the delete command beeps once and changes nothing.
  m_tools->OnCommand(32862);  // nothing selected
  EXPECT_EQ(m_host.beeps, 1);
  // Toward(2, 1000) lies 1000 units back from the end of the last straight, so this click selects
  // an element of the run.
  Click(Toward(2, 1000));
  ASSERT_NE(m_doc->Selection().Element(), nullptr);
  m_tools->OnCommand(32862);
  // One element is gone and one undo record of action 17476 is added. The beep count stays at the
  // one from before.
  EXPECT_EQ(Run().GetDevices().size(), 3u);
  EXPECT_EQ(LastAction(), 17476);
  EXPECT_EQ(m_host.beeps, 1);
}

TEST_F(ViewToolsTest, MovingOrCopyingARunGoesTowardThePickedAxis) {
  Click(Toward(1, 2000));
  BuildRun();
  Run().SetFlagsWord(Run().GetFlagsWord() | 2u);
  // Every move and copy below takes its 400 units from the host's answer, whatever distance is
  // pointed at.
  m_host.answer = "400";
  for (int axis : {1, 2, 4, 8, 16, 32}) {
    // The move command is chosen again for each axis, so each click moves the run once.
    ASSERT_TRUE(m_tools->OnCommand(32988));
    const C3DPoint before = Run().GetFirstElement()->GetPosition();
    // The ray under the pointer is the one the click takes.
    m_tools->OnMouseMove({Toward(axis, 3000), Toward(axis, 3000), 0});
    EXPECT_EQ(m_tools->HoveredAxis(), axis);
    Click(Toward(axis, 3000));
    // For each of the six axes, the first element moves by RunMoveVector(axis, 400), recorded as
    // action 21069.
    EXPECT_EQ(Run().GetFirstElement()->GetPosition() - before, RunMoveVector(axis, 400)) << axis;
    EXPECT_EQ(LastAction(), 21069);
  }
  // After the copy command, the first click makes a copy 400 units away. The second click moves
  // that copy, not the source, so the run count stays 2 and the copy ends 800 units from the
  // source.
  ASSERT_TRUE(m_tools->OnCommand(33029));
  CRun* source = &Run();
  for (int click = 0; click < 2; ++click) {
    Click(Toward(4, 3000));
    EXPECT_EQ(m_doc->GetRunCount(), 2);
    EXPECT_NE(&Run(), source);
  }
  EXPECT_EQ(Run().GetFirstElement()->GetPosition() - source->GetFirstElement()->GetPosition(),
            RunMoveVector(4, 800));
  // Zero, a length past 100000 and text are each refused with one beep.
  for (const char* bad : {"0", "100001", "far"}) {
    m_host.answer = bad;
    m_host.beeps = 0;
    Click(Toward(4, 3000));
    EXPECT_EQ(m_host.beeps, 1) << bad;
  }
}

TEST_F(ViewToolsTest, ARunMovesWithoutItsNeutralSideShown) {
  Click(Toward(1, 2000));
  BuildRun();
  ASSERT_EQ(Run().GetFlagsWord() & 2u, 0u);  // the run as placed: its neutral side not shown
  m_host.answer = "400";
  ASSERT_TRUE(m_tools->OnCommand(32988));
  const C3DPoint before = Run().GetFirstElement()->GetPosition();
  Click(Toward(1, 3000));
  // With the neutral side hidden, the run still moves the full 400 units without a beep.
  EXPECT_EQ(Run().GetFirstElement()->GetPosition() - before, RunMoveVector(1, 400));
  EXPECT_EQ(m_host.beeps, 0);
}

TEST_F(ViewToolsTest, CommandsEnterAndLeaveTheTemporaryModes) {
  struct Row {
    std::vector<int> commands;  // 27: Escape
    int mode;
    int beeps;
  };
  // Each row starts after 32780. A mode command given twice returns to mode 10, as 32786 and 33024
  // do, but 33028 twice ends in 0. Escape alone also leaves mode 10. 33061 after 32858 beeps and
  // keeps mode 7, and 33024 after 32786 goes straight to 13.
  const Row rows[] = {{{32786}, 8, 0},        {{32786, 32786}, 10, 0},
                      {{33024}, 13, 0},       {{33024, 33024}, 10, 0},
                      {{32858}, 7, 0},        {{32858, 33061}, 7, 1},
                      {{33024, 27}, 10, 0},   {{33028}, 14, 0},
                      {{33028, 33028}, 0, 0}, {{32786, 33024}, 13, 0},
                      {{27}, 10, 0}};
  for (const Row& row : rows) {
    m_tools->OnCommand(32780);
    m_host.beeps = 0;
    for (int command : row.commands) {
      if (command == 27) m_tools->OnKeyDown(CViewTools::kKeyEscape, 0);
      else m_tools->OnCommand(command);
    }
    EXPECT_EQ(m_doc->GetToolMode(), row.mode) << row.commands.back();
    EXPECT_EQ(m_host.beeps, row.beeps) << row.commands.back();
    // The host's cursor matches what CursorOf gives for the mode and pick state reached.
    EXPECT_EQ(m_host.cursor, CViewTools::CursorOf(row.mode, m_tools->PickState()));
  }
}

TEST_F(ViewToolsTest, OrbitKeepsTheAnchorInPlaceAndEscapeCommitsTheStep) {
  Click(Toward(1, 2000));
  BuildRun();
  const C3DProjection& projection = m_doc->Projection();
  // Runs once ending the drag with the button, and once with Escape.
  for (bool escape : {false, true}) {
    m_tools->OnCommand(32780);
    m_tools->OnCommand(33024);
    const CPoint at = projection.ProjectPoint(Run().GetFirstElement()->GetPosition());
    const int a0 = projection.GetViewAngle(0), a1 = projection.GetViewAngle(1);
    // The anchor is the scene point hit under the first element, the point the orbit must keep
    // still on screen.
    const C3DPoint anchor = *HitTestElements(projection, at).point;
    const auto offset = [&] {
      const CPoint p = projection.ProjectPoint(anchor);
      return std::pair(p.x - m_doc->GetViewCentre()[0], p.y - m_doc->GetViewCentre()[1]);
    };
    const auto before = offset();
    m_tools->OnLButtonDown({{100, 100}, at, 0});
    // A drag of 10 across and 5 down adds 5 to view angle 0 and 10 to view angle 1, mod 360, while
    // the anchor keeps its offset from the view centre.
    m_tools->OnMouseMove({{110, 105}, at, 0});
    EXPECT_EQ(offset(), before);
    EXPECT_EQ(projection.GetViewAngle(0), (a0 + 5) % 360);
    EXPECT_EQ(projection.GetViewAngle(1), (a1 + 10) % 360);
    if (escape) m_tools->OnKeyDown(CViewTools::kKeyEscape, 0);
    else m_tools->OnLButtonUp({{110, 105}, at, 0});
    // Either way the step is recorded as action 23122 and capture is released. Escape also leaves
    // mode 0, while the button keeps mode 13.
    EXPECT_EQ(LastAction(), 23122);
    EXPECT_FALSE(m_host.captured);
    EXPECT_EQ(m_doc->GetToolMode(), escape ? 0 : 13);
  }
  m_host.beeps = 0;
  m_tools->OnCommand(33024);
  // A press far outside the scene finds no anchor, so it beeps and no orbit starts.
  m_tools->OnLButtonDown({{0, 0}, {-900000, -900000}, 0});
  EXPECT_EQ(m_host.beeps, 1);
  EXPECT_FALSE(m_tools->OrbitActive());
}

TEST_F(ViewToolsTest, TheMiddleButtonPansFromAnyModeAndReturnsToIt) {
  Click(Toward(1, 2000));
  BuildRun();
  const auto centre = m_doc->GetViewCentre();
  // The middle button switches to kPanDragging whatever the mode.
  m_tools->OnMButtonDown({{0, 0}, {1000, 1000}, kToolKeyMiddle});
  EXPECT_EQ(m_doc->GetToolMode(), CViewTools::kPanDragging);
  m_tools->OnMouseMove({{0, 0}, {1300, 900}, kToolKeyMiddle});
  // Moving the second point from (1000, 1000) to (1300, 900) shifts the centre by (-300, +100),
  // opposite to the drag on both axes.
  EXPECT_EQ(m_doc->GetViewCentre()[0], centre[0] - 300);
  EXPECT_EQ(m_doc->GetViewCentre()[1], centre[1] + 100);
  m_tools->OnMButtonUp({{0, 0}, {1000, 1000}, 0});
  // The release returns to the mode from before the press and records action 23120.
  EXPECT_EQ(m_doc->GetToolMode(), CViewTools::kAddStraight);
  EXPECT_EQ(LastAction(), 23120);
}

TEST_F(ViewToolsTest, RectanglesZoomOrExportAndReturnToTheSavedMode) {
  // Zoom-rectangle mode, then a click with no drag.
  m_tools->OnCommand(32858);
  Click({0, 0});
  m_tools->OnCommand(33061);
  // An export made by a click with no drag hands the host the whole view.
  Click({5, 5});
  m_tools->OnCommand(33061);
  m_tools->OnLButtonDown({{0, 0}, {10, 10}, 0});
  // An export dragged from x 10 to x 30 gives a rectangle 20 wide.
  m_tools->OnLButtonUp({{0, 0}, {30, 40}, 0});
  // Only the zoom reaches ZoomToRect. The last action is 23127, and the mode returns to
  // kPlaceStart, where it stood before 32858.
  EXPECT_EQ(m_host.zooms, 1);
  EXPECT_EQ(LastAction(), 23127);
  ASSERT_EQ(m_host.exported.size(), 2u);
  EXPECT_EQ(m_host.exported[0].right, 0);  // the whole view
  EXPECT_EQ(m_host.exported[1].right - m_host.exported[1].left, 20);
  EXPECT_EQ(m_doc->GetToolMode(), CViewTools::kPlaceStart);
}

TEST_F(ViewToolsTest, AGrabbedTapOffUnitIsDraggedOnceThePointerLeavesIt) {
  Click(Toward(1, 2000));
  BuildRun();
  CDev* unit = Run().NewElement();
  unit->SetKind(CDev::kTapOff);
  // Its connection mask, with the distribution's mark.
  unit->SetBookedLength(static_cast<std::int32_t>(128 | kTapOffMarkBit));
  // The unit's 600-unit body sits 2000 units above the cursor point.
  const C3DPoint centre = m_doc->GetCursorPoint() + C3DPoint(0, 0, 2000);
  CBox* body = unit->MakeBox(CDev::kBodySlot);
  body->SetPlacement(centre, 600, 600, 600);
  Run().AddDevice(unit);
  // The scene is rebuilt so that picking sees the new box.
  m_doc->RebuildScene();
  m_tools->OnCommand(32780);
  // Off the edge between two faces that the centre projects onto.
  const CPoint on = m_doc->Projection().ProjectPoint(centre + C3DPoint(0, 100, 0));
  const CPoint off = m_doc->Projection().ProjectPoint(centre + C3DPoint(0, 0, 9000));
  m_tools->OnLButtonDown({on, on, 0});
  // Pressing on the unit grabs it with pick state -1 but does not start a drag.
  ASSERT_EQ(m_tools->PickState(), -1);
  m_tools->OnMouseMove({on, on, 0});
  // Moving while still on the unit keeps mode 0. Leaving it with control held starts the tap-off
  // drag and captures the pointer.
  EXPECT_EQ(m_doc->GetToolMode(), 0);
  m_tools->OnMouseMove({off, off, kToolKeyControl});
  EXPECT_EQ(m_doc->GetToolMode(), CViewTools::kTapOff);
  // The outlets offered are those that take the unit's mask (search code 128 * 256 + 10).
  EXPECT_EQ(m_tools->SecondCode(), -128 * 256);
  EXPECT_TRUE(m_host.captured);
  // Each key change updates the cursor: 1110 with control held, 1113 without it.
  for (int keys : {0, int{kToolKeyControl}}) {
    m_tools->OnKeyUp(keys);
    m_tools->OnKeyDown(0, keys);
    EXPECT_EQ(m_host.cursor, keys != 0 ? 1110 : 1113);
  }
  const int steps = m_doc->GetUndo().GetLast();
  m_tools->OnLButtonUp({off, off, 0});  // over no outlet: nothing placed
  EXPECT_EQ(m_doc->GetToolMode(), 0);
  EXPECT_FALSE(m_host.captured);
  EXPECT_EQ(m_doc->GetUndo().GetLast(), steps);
}

TEST_F(ViewToolsTest, DimensionsNeedTwoDistinctPoints) {
  Click(Toward(1, 2000));
  BuildRun();
  const C3DProjection& projection = m_doc->Projection();
  const CPoint first = projection.ProjectPoint(Run().GetFirstElement()->GetPosition());
  const CPoint last = Toward(2, 2000);
  m_tools->OnCommand(33028);
  // A press before any hover beeps, since the tool picks only a hovered point.
  m_tools->OnLButtonDown({first, first, 0});
  EXPECT_EQ(m_host.beeps, 1);  // nothing hovered yet
  // Hovering and pressing the first point twice: the first press sets it (pick state 2), and the
  // second meets the same point and beeps.
  for (CPoint hover : {first, first}) {
    m_tools->OnMouseMove({hover, hover, 0});
    m_tools->OnLButtonDown({hover, hover, 0});
  }
  EXPECT_EQ(m_tools->PickState(), 2);
  EXPECT_EQ(m_host.beeps, 2);  // the same point twice
  // Hovering a distinct point reaches pick state 3. The press then adds one annotation as action
  // 13134 and leaves mode 0.
  m_tools->OnMouseMove({last, last, 0});
  ASSERT_EQ(m_tools->PickState(), 3);
  m_tools->OnLButtonDown({last, last, 0});
  EXPECT_EQ(m_doc->Annotations().Size(), 1u);
  EXPECT_EQ(LastAction(), 13134);
  EXPECT_EQ(m_doc->GetToolMode(), 0);
}

// A box an element draws over itself outside its slots (the equipment box of a feed unit)
// picks that element: a double click there selects it and opens its pages, where the
// run's pages opened before; a single click selects it as well.
TEST_F(ViewToolsTest, AClickOnAnElementsEquipmentBoxReachesTheElement) {
  Click(Toward(1, 2000));
  BuildRun();
  m_tools->OnCommand(32780);
  CDev& straight = *Run().GetDevices()[1];
  const CBox& body = *straight.GetBox(CDev::kBodySlot);
  C3DPoint middle;
  // The body's centre, taken as the mean of its corners.
  for (int corner = 0; corner < CBox::kCornerCount; ++corner)
    middle = middle + body.GetCorner(corner) * (1.0 / CBox::kCornerCount);
  // The box stands on the viewer's side of the element, as a feed unit's transformer does.
  const CPoint at = m_doc->Projection().ProjectPoint(middle);
  bool inFront = false;
  // Tries the box 1500 units off each side in turn until the hit under the point is the equipment
  // box, which GetBoxSlot reports as kSlotCount because it lies in no slot.
  for (const C3DPoint side : {C3DPoint(0, 0, 1500), C3DPoint(0, 0, -1500), C3DPoint(0, 1500, 0),
                              C3DPoint(0, -1500, 0), C3DPoint(1500, 0, 0), C3DPoint(-1500, 0, 0)}) {
    const C3DPoint offset = middle + side - straight.GetPosition();
    // Removes the previous try's box, so only one equipment box stands.
    m_doc->RemoveExtraBoxes(straight, false);
    m_doc->AddEquipmentBox(
        straight, {2000, 2000, 2000, static_cast<std::int32_t>(offset.x),
                   static_cast<std::int32_t>(offset.y), static_cast<std::int32_t>(offset.z)});
    m_doc->RebuildScene();
    const CElementPick pick = HitTestElements(m_doc->Projection(), at);
    inFront = pick.box != nullptr && straight.GetBoxSlot(*pick.box) == CDev::kSlotCount;
    if (inFront) break;
  }
  ASSERT_TRUE(inFront) << "the equipment box covers the element";
  for (const bool twice : {true, false}) {
    // Clears any selection first, so each check sees only what the click selected.
    if (CDev* selected = m_doc->Selection().Element()) selected->SelectElement(false, nullptr);
    if (twice) m_tools->OnLButtonDblClk({at, at, 0});
    else Click(at);
    EXPECT_EQ(m_doc->Selection().Element(), &straight) << twice;
    // The selection names the body slot, not the equipment box that was hit.
    EXPECT_EQ(m_doc->Selection().Face(), CDev::kBodySlot) << twice;
  }
  EXPECT_EQ(m_host.beeps, 0);
}

// A thin piece needs no pixel-exact aim: a click a few pixels beside it selects it, one
// farther off selects nothing. (The host's pixels are scene units.)
TEST_F(ViewToolsTest, AClickWithinTheSlackBesideAPieceSelectsIt) {
  Click(Toward(1, 2000));
  BuildRun();
  m_tools->OnCommand(32780);
  CDev& straight = *Run().GetDevices()[2];
  const CBox& body = *straight.GetBox(CDev::kBodySlot);
  C3DPoint middle;
  for (int corner = 0; corner < CBox::kCornerCount; ++corner)
    middle = middle + body.GetCorner(corner) * (1.0 / CBox::kCornerCount);
  CPoint edge = m_doc->Projection().ProjectPoint(middle);
  ASSERT_EQ(ElementDrawnAt(*m_doc, edge), &straight);
  while (ElementDrawnAt(*m_doc, {edge.x, edge.y + 1}) == &straight) ++edge.y;
  ASSERT_EQ(ElementDrawnAt(*m_doc, {edge.x, edge.y + 1}), nullptr) << "nothing lies beside it";
  const struct {
    const char* what;
    int beside;
    bool selected;
  } rows[] = {{"on its edge", 0, true},
              {"within the slack", CViewTools::kPickSlack, true},
              {"beyond the slack", CViewTools::kPickSlack + 2, false}};
  for (const auto& row : rows) {
    if (CDev* selected = m_doc->Selection().Element()) selected->SelectElement(false, nullptr);
    Click({edge.x, edge.y + row.beside});
    EXPECT_EQ(m_doc->Selection().Element() == &straight, row.selected) << row.what;
  }
}

TEST_F(ViewToolsTest, EveryToolThatWaitsForAClickPromptsForIt) {
  const struct {
    int mode, pickState, prompt;
  } rows[] = {
      {CViewTools::kSelect, 0, 31472},     {CViewTools::kTurn, 0, 31475},
      {CViewTools::kMoveRun, 0, 62371},    {CViewTools::kMoveRun, 1, 62372},
      {CViewTools::kTapOff, 0, 62370},     {CViewTools::kDimension, 0, 62382},
      {CViewTools::kAnnotationDrag, 0, 0}, {-1, 0, 0},
      {CViewTools::kModeCount, 0, 0},
  };
  // Modes with no click to wait for, and values outside 0 to kModeCount, give prompt 0.
  for (const auto& row : rows)
    EXPECT_EQ(CViewTools::PromptOf(row.mode, row.pickState), row.prompt) << row.mode;
  Click(Toward(1, 2000));
  BuildRun();
  // Choosing move shows the prompt of kMoveRun state 0, and copy shows that of state 1.
  for (const auto& [command, prompt] : {std::pair{32988, 62371}, std::pair{33029, 62372}}) {
    ASSERT_TRUE(m_tools->OnCommand(command));
    EXPECT_EQ(m_host.prompt, prompt) << command;
  }
}

TEST_F(ViewToolsTest, AClickThatChangesNothingSaysWhy) {
  Click(Toward(1, 2000));
  BuildRun();
  // 1500 units along x and along y at once, a point on none of the directions.
  const CPoint offAxes =
      m_doc->Projection().ProjectPoint(m_doc->GetCursorPoint() + C3DPoint(1500, 1500, 0));
  struct Row {
    const char* name;
    int command;
    int partsState;
    CPoint point;
    std::string told;
  };
  const Row rows[] = {
      {"a move off the directions", 32988, 0, offAxes, StringText(62380)},
      {"a turn of a straight end", 32782, 0, offAxes, StringText(62379)},
      {"a turn of a built run", 32782, 2, offAxes,
       FormatMessageTextS(StringText(62378), Run().GetPropText("Name"))},
  };
  for (const Row& row : rows) {
    // The parts state picks the message: for a turn, 0 gives 62379 and 2 gives 62378 naming the
    // run.
    Run().SetPartsState(row.partsState);
    ASSERT_TRUE(m_tools->OnCommand(row.command)) << row.name;
    m_host.beeps = 0;
    m_host.told.clear();
    const int steps = m_doc->GetUndo().GetLast();
    Click(row.point);
    EXPECT_EQ(m_host.beeps, 1) << row.name;
    // Exactly one message, with one beep and no undo record.
    EXPECT_EQ(m_host.told, std::vector<std::string>{row.told}) << row.name;
    EXPECT_EQ(m_doc->GetUndo().GetLast(), steps) << row.name;
    m_tools->OnCommand(32780);
  }
}

TEST_F(ViewToolsTest, TheTapOffToolSaysWhenNoFreeOutletIsUnderThePointer) {
  Click(Toward(1, 2000));
  BuildRun();
  m_host.tapOffResult = 1;
  // 128 << 8 equals 128 * 256, the code the drag test derives from a mask of 128, given back as
  // the dialog's choice with result 1.
  m_host.tapOffCode = 128 << 8;
  ASSERT_TRUE(m_tools->OnCommand(33030));
  ASSERT_EQ(m_doc->GetToolMode(), CViewTools::kTapOff);
  EXPECT_EQ(m_host.prompt, 62370);
  // The generic run has no joints, so no outlets to offer.
  EXPECT_TRUE(m_tools->OfferedOutlets().empty());
  // 3000 units behind the start, where no outlet lies. The click beeps and tells message 62373.
  const CPoint point = Toward(1, -3000);
  m_tools->OnMouseMove({point, point, 0});
  Click(point);
  EXPECT_EQ(m_host.beeps, 1);
  EXPECT_EQ(m_host.told, std::vector<std::string>{StringText(62373)});
}

TEST_F(ViewToolsTest, RotatingARunTurnsItsElementsInOneUndoStepEachWay) {
  Click(Toward(1, 2000));
  BuildRun();
  const int rotation = Run().GetRotation();
  ASSERT_NE(rotation, 0);
  // Turns forward and then back, each turn one undo record with its own action, so the run ends at
  // the rotation it started with.
  for (const auto& [forward, action] : {std::pair{true, 32950}, std::pair{false, 32951}}) {
    const int steps = m_doc->GetUndo().GetLast();
    forward ? m_doc->RotateRunForward() : m_doc->RotateRunBackward();
    EXPECT_EQ(m_doc->GetUndo().GetLast(), steps + 1);
    EXPECT_EQ(LastAction(), action);
    // The start takes the run's turn: the drawing shows it.
    EXPECT_EQ(Run().GetFirstElement()->GetRotation(), Run().GetRotation());
  }
  EXPECT_EQ(Run().GetRotation(), rotation);
}

}  // namespace
