/*
 * Drives CLinearWnd and its CLinearDlg the way a user would: tabs, Escape, double clicks on the
 * tree, typed fields, the price panel and reopening a saved project. It checks what is kept and
 * what the user is told. The fixture builds a shown window from a CLinearTestSetup whose dialogs
 * record messages and hand out queued answers and file names, so each test queues its answers
 * before the action that asks. Widgets are found by object name, and events are processed after
 * each signal or key so the dialog has reacted before the checks.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include "app/message_box_codes.h"
#include "linear/ui/linear_dlg.h"
#include "linear/ui/linear_line_editor.h"
#include "linear/ui/linear_price_dlg.h"
#include "linear/ui/linear_wnd.h"
#include "linear/ui/text_entry_dlg.h"
#include "linear_ui_test_support.h"

// What a user prices and types is kept, or they are told why not.

namespace {

class LinearUserWalkTest : public testing::Test {
 protected:
  // The window must pass CheckConfig before it is shown, and every test starts from this shown,
  // empty window.
  void SetUp() override {
    window = std::make_unique<CLinearWnd>(setup.environment);
    window->resize(1000, 700);
    ASSERT_TRUE(window->CheckConfig());
    window->show();
  }
  CLinearDlg& Dialog() { return window->Dialog(); }
  void PressEscape() {
    // Escape goes to the focused widget, as a real key would, or to the dialog when nothing has
    // focus. The event loop then runs so the dialog reacts before the check.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Dialog();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    ProcessEvents();
  }

  CLinearTestSetup setup;
  std::unique_ptr<CLinearWnd> window;
};

TEST_F(LinearUserWalkTest, TheProjectViewIsLeftByItsTabsAndByEscape) {
  ASSERT_EQ(AddLine(*window, 0, 800, {{5, "25"}}, "A"), 0);
  auto* button = Dialog().findChild<QPushButton*>(QStringLiteral("linear_save_line"));
  ASSERT_NE(button, nullptr);
  // Tab 2 opens the project view, where the save button reads Close.
  Dialog().ShowTabPage(2);
  ASSERT_EQ(Dialog().ViewMode(), CLinearDlg::kViewProject);
  EXPECT_EQ(button->text(), QStringLiteral("Close"));
  Dialog().setFocus();
  PressEscape();
  EXPECT_EQ(Dialog().ViewMode(), CLinearDlg::kViewNone);

  Dialog().ShowTabPage(2);
  auto* tabs = Dialog().findChild<QTabBar*>(QStringLiteral("linear_tabs"));
  ASSERT_NE(tabs, nullptr);
  // The tab bar's click signal is emitted directly, as a click on tab 1 would.
  emit tabs->tabBarClicked(1);
  ProcessEvents();
  EXPECT_EQ(Dialog().ViewMode(), CLinearDlg::kViewPanel) << "the name panel of line A";
  PressEscape();
  EXPECT_EQ(Dialog().ViewMode(), CLinearDlg::kViewNone) << "Escape cancels a panel too";
  Dialog().ShowTabPage(2);
  // From the project view, tab 0 goes back to the editor.
  emit tabs->tabBarClicked(0);
  EXPECT_EQ(Dialog().ViewMode(), CLinearDlg::kViewEditor);
}

TEST_F(LinearUserWalkTest, ThePanelTabSaysWhatItOpens) {
  ASSERT_EQ(AddLine(*window, 0, 800, {{5, "25"}}, "A"), 0);
  auto* tabs = Dialog().findChild<QTabBar*>(QStringLiteral("linear_tabs"));
  ASSERT_NE(tabs, nullptr);
  for (const auto& [item, tab] :
       {std::pair{CLinearDlg::kPriceItem, "Sales coefficients"}, {0, "Name and comment"}}) {
    Dialog().SelectItem(item);
    ProcessEvents();
    EXPECT_EQ(tabs->tabText(1), QString::fromLatin1(tab)) << item;
  }
}

TEST_F(LinearUserWalkTest, AReopenedProjectKeepsItsPricesUnlessTheUserTakesTheNewOnes) {
  ASSERT_EQ(AddLine(*window, 0, 800, {{5, "25"}}, "Main run"), 0);
  CLinearLine& line = window->Project().lines.Line(0);
  const std::int32_t priced = line.TotalValues[1];
  // The stored total is shifted by 2700 so that it differs from what the tables now give.
  line.TotalValues[1] = priced + 2700;  // as saved when the tables gave other prices
  const std::string path = setup.folder.File("job.lin");
  setup.dialogs.filesToSave.push_back(QString::fromStdString(path));
  ASSERT_TRUE(window->Save());
  for (int answer : {kIdNo, kIdYes}) {
    setup.dialogs.messages.clear();
    setup.dialogs.answers = {answer};
    // Each pass uses a new window served by the same setup, so the queued answer goes to that
    // window's question.
    CLinearWnd reopened(setup.environment);
    ASSERT_TRUE(reopened.CheckConfig());
    ASSERT_TRUE(reopened.LoadFile(QString::fromStdString(path)));
    // The question waits for the event loop to run, so LoadFile itself asks nothing.
    EXPECT_TRUE(setup.dialogs.messages.empty()) << "asked once the window shows";
    QCoreApplication::processEvents();
    ASSERT_EQ(setup.dialogs.messages.size(), 1) << "the user is asked";
    EXPECT_TRUE(setup.dialogs.messages[0].contains(QStringLiteral("Main run")));
    const bool taken = answer == kIdYes;
    // No keeps the saved total and leaves the project unmodified, while Yes takes the fresh price
    // and marks the project modified.
    EXPECT_EQ(reopened.Project().lines.Line(0).TotalValues[1], taken ? priced : priced + 2700);
    EXPECT_EQ(reopened.IsModified(), taken);
  }
}

TEST_F(LinearUserWalkTest, AnotherPriceListSaysItKeepsItsOwnDiscount) {
  Dialog().SelectItem(CLinearDlg::kPriceItem);
  Dialog().ShowEditPanel(true, 0);
  auto* panel = qobject_cast<CLinearPriceDlg*>(Dialog().Panel());
  ASSERT_NE(panel, nullptr);
  // 12 % is typed for the current list before another list is chosen, so the note can tell that
  // the old list keeps it.
  panel->DiscountEdit(CLinearPriceDlg::kRowList)->setText(QStringLiteral("12"));
  panel->PriceListCombo()->setCurrentIndex(1);
  panel->OnPriceListChange();
  EXPECT_FALSE(panel->ListNote()->isHidden());
  EXPECT_TRUE(panel->ListNote()->text().contains(QStringLiteral("12 %")));
  // A discount typed for the new list is the one the note tells it applies; the same
  // discount as the old list's leaves nothing to tell.
  for (const auto& [typed, note] : {std::pair{"7.5", "applies 7.5 %"}, {"12", ""}}) {
    panel->DiscountEdit(CLinearPriceDlg::kRowList)->setText(QString::fromLatin1(typed));
    // An empty expected note means the note must be hidden.
    EXPECT_EQ(panel->ListNote()->isHidden(), *note == 0) << typed;
    if (*note) {
      EXPECT_TRUE(panel->ListNote()->text().contains(QString::fromLatin1(note))) << typed;
    }
  }
  panel->PriceListCombo()->setCurrentIndex(0);
  panel->OnPriceListChange();
  EXPECT_EQ(panel->DiscountEdit(CLinearPriceDlg::kRowList)->text(), QStringLiteral("12"))
      << "the discount stays with its list";
}

TEST_F(LinearUserWalkTest, ARefusedNumberNamesItsField) {
  // The header is applied for a group 1 line of 400 A first, and only then are the body fields of
  // slots 9 and 10 filled.
  ASSERT_TRUE(Dialog().NewLine(1));
  CLinearLineEditor& editor = Dialog().Editor();
  editor.AmpereEdit()->setText(QStringLiteral("400"));
  editor.RefillProducts();
  ASSERT_TRUE(editor.ApplyLineHeader());
  qobject_cast<QLineEdit*>(editor.FieldOfSlot(9))->setText(QStringLiteral("3"));
  qobject_cast<QLineEdit*>(editor.FieldOfSlot(10))->setText(QStringLiteral("-3.5"));
  QString problem;
  // A negative floor step is refused with 8013, and the message names the field and its range.
  EXPECT_EQ(editor.ValidateBody(problem), 8013);
  EXPECT_EQ(problem, QStringLiteral("Floor step (m): please enter a number between 0 and 10."));
}

TEST_F(LinearUserWalkTest, AnEmptyProjectsPriceViewSaysWhyItIsEmpty) {
  auto* empty = Dialog().findChild<QLabel*>(QStringLiteral("linear_price_empty"));
  ASSERT_NE(empty, nullptr);
  Dialog().ShowTabPage(2);
  // With no line in the project, the tab opens on no line and the label explaining the empty table
  // shows.
  ASSERT_EQ(Dialog().ViewMode(), CLinearDlg::kViewProject) << "the tab opens on no line";
  EXPECT_TRUE(empty->isVisible());
  EXPECT_TRUE(empty->text().contains(QStringLiteral("no line"))) << empty->text().toStdString();
  PressEscape();
  EXPECT_EQ(Dialog().ViewMode(), CLinearDlg::kViewNone);
  EXPECT_FALSE(empty->isVisible()) << "a line's empty table says nothing";
}

// A double click on the tree while a new line of group 1 is edited: where it lands, the
// answer to the question, and whether the edit goes on (with what was typed) or gives
// way to the item clicked.
TEST_F(LinearUserWalkTest, ADoubleClickElsewhereLeavesANewLineOnlyWithTheUsersLeave) {
  ASSERT_EQ(AddLine(*window, 0, 800, {{5, "25"}}, "Main run"), 0);
  struct Case {
    const char* fault;
    int target;  // tree item data
    int answer;
    bool asked;
    int groupAfter;  // the group of the new line edited after the click; -1 an existing line
  };
  // Each fault names what went wrong when its case failed, and target is the tree item data that
  // SelectItem takes.
  const Case cases[] = {
      {"another group's root was ignored while a line was edited", -1000, kIdOk, true, 0},
      {"a cancelled question still dropped what was typed", -1000, kIdCancel, true, 1},
      {"a line of the project was ignored while a new one was edited", 0, kIdOk, true, -1},
      {"the edited line's own root asked to drop it", -1001, kIdOk, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ASSERT_TRUE(Dialog().NewLine(1));
    // 630 is typed into the new line on each pass, so finding it again afterwards shows the edit
    // went on with what was typed.
    Dialog().Editor().AmpereEdit()->setText(QStringLiteral("630"));
    setup.dialogs.messages.clear();
    setup.dialogs.answers = {c.answer};
    auto* tree = Dialog().findChild<QTreeWidget*>(QStringLiteral("linear_tree"));
    Dialog().SelectItem(c.target);
    // The double click is emitted on the item that SelectItem has just made current.
    emit tree->itemDoubleClicked(tree->currentItem(), 0);
    ProcessEvents();
    EXPECT_EQ(setup.dialogs.messages.size(), c.asked ? 1u : 0u);
    ASSERT_EQ(Dialog().ViewMode(), CLinearDlg::kViewEditor);
    const CLinearLine& working = window->Project().lines.Working();
    // A groupAfter of -1 means the project's existing line was opened, recognised by its name.
    if (c.groupAfter >= 0) {
      EXPECT_EQ(working.Group, c.groupAfter);
    } else {
      EXPECT_EQ(working.Name, "Main run");
    }
    if (c.groupAfter == 1) {
      EXPECT_EQ(Dialog().Editor().AmpereEdit()->text(), QStringLiteral("630"));
    }
    // The edit is dropped so that the next case starts its own new line.
    Dialog().AbandonEdit();
  }
}

TEST(LinearNameTest, ANameIsOneLine) {
  // Each control character becomes one space: "\r\n" gives two spaces and the tab one.
  EXPECT_EQ(OneLineText(QStringLiteral("Line\r\nA\tB")), QStringLiteral("Line  A B"));
  EXPECT_EQ(OneLineText(QStringLiteral("Plain")), QStringLiteral("Plain"));
}

}  // namespace
