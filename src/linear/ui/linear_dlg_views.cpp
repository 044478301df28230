/*
 * Switches the linear dialog between its views and keeps the tab bar, the current page and the
 * buttons in step. ShowTabPage is the centre: tab 0 opens the editor on the selected line or
 * group, tab 1 a panel, tab 2 the project view, and any other value closes the project view. An
 * edit starts in NewLine or EditLine and ends in SaveWorkingLine or AbandonEdit, which return to
 * no view and rebuild the tree. The working line lives at index LineCount() of the line list, one
 * past the saved lines. Prices are computed inside WithLinearTables, which opens the tables for a
 * single callback; RecomputeLines and OfferNewPrices both go through it.
 */
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include "app/message_box_codes.h"
#include "app/message_text.h"
#include "app/price_lists.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "linear/ui/component_chooser_dlg.h"
#include "linear/ui/help_hint_dlg.h"
#include "linear/ui/linear_dlg.h"
#include "linear/ui/linear_line_editor.h"
#include "linear/ui/linear_price_dlg.h"
#include "linear/ui/linear_price_view.h"
#include "linear/ui/name_comment_panel.h"
#include "linear/ui/text_entry_dlg.h"

// The views of the linear main dialog: the tabs, the line editor's road from a new line
// to a saved one, the panels, the project price view and the costing.

namespace {

constexpr int kMsgNothingOffered = 30165;
constexpr std::array<int, 4> kMsgGroups = {31001, 31002, 31003, 31123};
constexpr int kMsgNewLine = 31010;
constexpr int kMaxMultiplier = 100;
constexpr int kMsgSaveLine = 31018;
constexpr int kMsgCloseView = 31044;
constexpr int kMsgPricesChanged = 31191;
constexpr int kMsgNoLineYet = 31196;
constexpr int kMsgTabPanel = 31007;
constexpr int kMsgTabPriceSettings = 31077;

}  // namespace

void CLinearDlg::OnTabChanged(int tab) {
  // Clicks are ignored while a panel is open; the bar is then put back on the panel's tab.
  if (tab < 0 || m_viewMode == kViewPanel) return;
  // The project view is left for the line it shows, whose editor or panel opens.
  if (m_viewMode == kViewProject && (tab == 0 || tab == 1)) {
    // The project view's shown line is read first, because closing the view redraws the table and
    // the selection must point at that line for tab 0 or 1.
    const int line = m_currentLine;
    ShowTabPage(-1);
    SelectItem(line);
  }
  ShowTabPage(tab);
}

void CLinearDlg::LeaveByEscape() {
  // A panel is closed through its own cancel, so nothing typed in it is applied.
  if (m_viewMode == kViewProject) ShowTabPage(-1);
  else if (auto* names = dynamic_cast<CNameCommentPanel*>(m_panel)) names->OnCancel();
  else if (auto* prices = dynamic_cast<CLinearPriceDlg*>(m_panel)) prices->OnCancel();
}

void CLinearDlg::ShowViewTab() {
  // Editor maps to tab 0, panel to 1, project view to 2, and no view to the hidden tab.
  const int tab = m_viewMode == kViewEditor    ? 0
                  : m_viewMode == kViewPanel   ? 1
                  : m_viewMode == kViewProject ? 2
                                               : kNoTab;
  // The index is set only when it differs, so the bar's currentChanged handler does not run for
  // nothing.
  if (m_tabs->currentIndex() != tab) m_tabs->setCurrentIndex(tab);
}

void CLinearDlg::ShowTabPage(int tab) {
  if (tab == 0) {
    int data = SelectedItem();
    // -1000 here is the group-root code, so -1002 starts a new line in group 2.
    if (data >= 0 && data < m_project.lines.LineCount()) EditLine(data);
    else if (data <= -1000 && data > -1000 - kLinearGroupCount) NewLine(-1000 - data);
  } else if (tab == 1) {
    ShowEditPanel(true, 0);
  } else if (tab == 2 && m_viewMode == kViewNone) {
    m_viewMode = kViewProject;
    // The count of project lines sets the scroll range 1..count, which ShowProjectLine takes as a
    // position.
    int count =
        m_project.lines.FindLine(0, CLinearLineList::kAllLines, m_project.settings.groupsOn);
    // With 5 lines the range is 1..5. With 0 or 1 line it is 1..1 and the scroll bar is hidden.
    m_projectScroll->setRange(1, std::max(1, count));
    m_projectScroll->setVisible(count >= 2);
    ShowViewTab();
    // A project without lines opens the view all the same, on a page that says why it
    // holds no prices.
    if (count == 0) {
      m_priceListLabel->setText(
          QString::fromStdString(PriceListName(m_project.settings.priceList)));
      m_coefLabel->clear();
      ShowLineTable(-1);
    } else {
      ShowProjectLine(1);
    }
  } else if (tab < 0 || tab > 2) {
    // Any other value, including -1, closes the project view and shows the current line again.
    if (m_viewMode == kViewProject) m_viewMode = kViewNone;
    ShowViewTab();
    ShowLineTable(m_currentLine);
  }
  if (m_viewMode == kViewProject) KeepKeysHere();
  RefreshButtons();
}

void CLinearDlg::KeepKeysHere() {
  // Escape reaches the dialog only through a child with the focus; a view opened while
  // the focus was on the window's frame or on a page that went (the editor) would not
  // hear it.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !isAncestorOf(focus)) m_tree->setFocus();
}

void CLinearDlg::ShowProjectLine(int position) {
  if (m_viewMode != kViewProject) return;
  // FindLine turns the scroll position into a line index. A negative result leaves the view as it
  // was.
  int index =
      m_project.lines.FindLine(position, CLinearLineList::kAllLines, m_project.settings.groupsOn);
  if (index < 0) return;
  m_currentLine = index;
  const CLinearLine& line = m_project.lines.Line(index);
  double gross = line.TotalValues[1];
  // Coefficient = (TotalValues[2] - ExtraValues[2]) / TotalValues[1], or 0 when that total is not
  // positive. For example, (1200 - 200) / 800 = 1.25, shown as "1,25" with a comma decimal.
  double coef = gross > 0 ? (line.TotalValues[2] - line.ExtraValues[2]) / gross : 0.0;
  m_priceListLabel->setText(QString::fromStdString(PriceListName(m_project.settings.priceList)));
  m_coefLabel->setText(
      QString::asprintf("%.3g", coef).replace(QLatin1Char('.'), QLatin1Char(m_decimal)));
  ShowLineTable(index);
}

void CLinearDlg::ShowLineTable(int index) {
  CLinearPriceTable::Settings settings;
  settings.services = m_project.settings.services;
  settings.decimal = m_decimal;
  settings.apod = m_config.Apod();
  settings.enabled = m_project.settings.groupsOn;
  // Index LineCount() is allowed, so the working line can be shown. A line with a negative Product
  // shows no prices.
  const bool valid = index >= 0 && index <= m_project.lines.LineCount() &&
                     m_project.lines.Line(index).Product >= 0;
  m_priceView->SetColumnsShown(m_columnsShown);
  // The text for a project without lines is set only in the project view.
  m_priceView->SetEmptyText(m_viewMode == kViewProject ? StringQText(kMsgNoLineYet) : QString());
  m_priceView->SetLine(valid ? &m_project.lines.Line(index) : nullptr, settings,
                       m_viewMode == kViewProject ? &m_project.lines : nullptr,
                       CLinearLineList::kAllLines);
  m_stack->setCurrentWidget(m_priceView);
  RefreshButtons();
}

void CLinearDlg::RefreshButtons() {
  // The multiplier buttons show only while the editor has moved on to the working line's price
  // table.
  const bool priced = m_viewMode == kViewEditor && m_stack->currentWidget() == m_priceView;
  const bool lineShown = priced || m_viewMode == kViewProject;
  m_saveButton->setVisible(lineShown);
  // In the project view the button saves nothing: it closes the view.
  m_saveButton->setText(StringQText(m_viewMode == kViewProject ? kMsgCloseView : kMsgSaveLine));
  // In the editor the working line's multiplier counts. Without a current line the multiplier is
  // taken as 1.
  const int index = m_viewMode == kViewEditor ? m_project.lines.LineCount() : m_currentLine;
  const int multiplier = index >= 0 ? m_project.lines.Line(index).Multiplier() : 1;
  m_plusButton->setVisible(priced);
  m_minusButton->setVisible(priced);
  // The multiplier stays between 1 and kMaxMultiplier, so + is disabled at 100 and - at 1.
  m_plusButton->setEnabled(multiplier < kMaxMultiplier);
  m_minusButton->setEnabled(multiplier > 1);
  m_priceBox->setVisible(m_viewMode == kViewProject);
  // New lines start only from no view and with a line or group root selected.
  m_newLineButton->setEnabled(m_viewMode == kViewNone && SelectedGroup() >= 0);
  // The second tab opens the price settings on the price item, a line's name elsewhere:
  // it says which.
  const QString panelTab =
      StringQText(SelectedItem() == kPriceItem ? kMsgTabPriceSettings : kMsgTabPanel);
  if (m_tabs->tabText(1) != panelTab) m_tabs->setTabText(1, panelTab);
}

bool CLinearDlg::NewLine(int group) {
  // The line list may refuse to begin a new line, and then nothing changes.
  if (m_viewMode != kViewNone || !m_project.lines.BeginNewLine(group)) return false;
  m_editingIndex = -1;
  m_editingGroup = group;
  m_viewMode = kViewEditor;
  QString title = StringQText(kMsgGroups[static_cast<std::size_t>(group)]) + QLatin1Char(' ') +
                  StringQText(kMsgNewLine) + QStringLiteral(" - ");
  // When no choice fills the editor's combos, the edit is undone and the user told there is
  // nothing on offer.
  if (!m_editor->FillLineCombos(title)) {
    AbandonEdit();
    if (m_environment.dialogs)
      m_environment.dialogs->Message(this, StringQText(kMsgNothingOffered), kMbOk);
    return false;
  }
  FillTree(false);
  // The new line's placeholder, 1000 + group, becomes the selected item.
  SelectItem(1000 + group);
  ShowEditorHint();
  ShowViewTab();
  m_stack->setCurrentWidget(m_editor);
  RefreshButtons();
  return true;
}

bool CLinearDlg::EditLine(int index) {
  if (m_viewMode != kViewNone || !m_project.lines.EditLine(index)) return false;
  const CLinearLine& line = m_project.lines.Working();
  m_editingIndex = index;
  m_editingGroup = line.Group;
  m_viewMode = kViewEditor;
  // The group is clamped so that a stored value outside 0..3 cannot index past kMsgGroups.
  QString title = StringQText(kMsgGroups[static_cast<std::size_t>(std::clamp(line.Group, 0, 3))]) +
                  QLatin1Char(' ') + QString::fromStdString(line.Name) + QStringLiteral(" - ");
  if (!m_editor->FillLineCombos(title)) {
    AbandonEdit();
    if (m_environment.dialogs)
      m_environment.dialogs->Message(this, StringQText(kMsgNothingOffered), kMbOk);
    return false;
  }
  ShowViewTab();
  m_stack->setCurrentWidget(m_editor);
  m_editor->ApplyLineHeader();  // an existing line opens on its body page
  RefreshButtons();
  return true;
}

void CLinearDlg::ShowEditorHint() {
  // This hint, unlike the first one, appears at every new line until its setting reads "1".
  if (m_environment.ReadText("Linear", CHelpHintDlg::SettingKey(2), "0") == "1" || !isVisible())
    return;
  auto* hint = new CHelpHintDlg(2, m_environment, this);
  hint->setAttribute(Qt::WA_DeleteOnClose);
  hint->show();
}

void CLinearDlg::AbandonEdit() {
  m_viewMode = kViewNone;
  m_editor->ClearBody();
  ShowViewTab();
  // The edited index is kept to reselect and show the line. For a new line it is -1, which clears
  // the selection and shows no line.
  int keep = m_editingIndex;
  m_editingIndex = -1;
  FillTree(false);
  SelectItem(keep);
  ShowLineTable(keep);
}

bool CLinearDlg::SaveWorkingLine() {
  if (m_viewMode != kViewEditor) return false;
  int index = m_editingIndex;
  // A new line needs a name first, proposed from its group. Cancelling the name, or a negative
  // index from the list, keeps the editor open.
  if (index < 0) {
    CTextEntryDlg entry(this);
    entry.SetText(QString::fromStdString(m_project.lines.ProposedName(m_editingGroup)));
    if (entry.exec() != QDialog::Accepted) return false;
    index = m_project.lines.SaveWorkingAsNew(entry.Text().toStdString());
    if (index < 0) return false;
  } else if (!m_project.lines.SaveWorkingOver(index)) {
    return false;
  }
  // Both indexes point at the saved line, so AbandonEdit reselects and shows it.
  m_editingIndex = index;
  m_currentLine = index;
  AbandonEdit();
  MarkModified();
  return true;
}

void CLinearDlg::ChangeMultiplier(int delta) {
  CLinearLine& line = m_project.lines.Working();
  int multiplier = line.Multiplier() + delta;
  // A step out of 1..100 is ignored, so + at 100 does nothing.
  if (multiplier < 1 || multiplier > kMaxMultiplier) return;
  line.Slots[29] = multiplier;
  ShowLineTable(m_project.lines.LineCount());
  // The focus goes to the save button, which keeps the keys inside the dialog after the click.
  m_saveButton->setFocus();
}

void CLinearDlg::ShowEditPanel(bool show, int applyCode) {
  if (show && m_viewMode != kViewNone && m_viewMode != kViewPanel)
    return;        // the editor or the project view is open
  // Any open panel is deleted both when a new one opens and when panels close.
  delete m_panel;  // a panel that is open gives way to the new one
  m_panel = nullptr;
  if (show) {
    int data = SelectedItem();
    // The price item opens the price settings and a line opens its name and comment. Anything else
    // opens no panel.
    if (data == kPriceItem) {
      m_panel = new CLinearPriceDlg(*this);
    } else if (data >= 0 && data < m_project.lines.LineCount()) {
      m_currentLine = data;
      CLinearLine& line = m_project.lines.Line(data);
      m_panel = new CNameCommentPanel(*this, *this, line.Name, line.Comment);
    } else {
      return;
    }
    m_panelHost->layout()->addWidget(m_panel);
    m_viewMode = kViewPanel;
    ShowViewTab();
    m_stack->setCurrentWidget(m_panelHost);
    KeepKeysHere();
    RefreshButtons();
    return;
  }
  m_viewMode = kViewNone;
  ShowViewTab();
  // The apply code says what the closed panel changed: a delete removes the current line, a
  // recompute prices every line, and any code but nothing marks the project modified.
  if (applyCode == kPanelDelete) {
    m_project.lines.DeleteLine(m_currentLine);
    m_currentLine = -1;
  }
  if (applyCode == kPanelRecompute) RecomputeLines(-1);
  if (applyCode != kPanelNothing) MarkModified();
  FillTree(true);
  // After a delete, the price item is selected instead.
  SelectItem(m_currentLine >= 0 ? m_currentLine : kPriceItem);
  ShowLineTable(m_currentLine);
}

void CLinearDlg::MarkModified() { emit Modified(); }

bool CLinearDlg::WithLinearTables(const std::function<void(const CLinearTables&)>& price) {
  // The wait cursor is restored whether or not the tables opened.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CLinearTables tables(&m_notifier);
  const bool opened = tables.OpenLinearTables(m_environment.folders, m_project.settings,
                                              m_environment.ReadInt("Database", "UseTC", 0));
  if (opened) {
    // The formulas are parsed again on each opening because the settings may have changed since.
    m_formulas = CLinearColumnFormulas::Parse(m_project.settings.columnFormulas);
    price(tables);
    tables.CloseLinearTables();
  }
  QApplication::restoreOverrideCursor();
  return opened;
}

void CLinearDlg::RecomputeLines(int index) {
  WithLinearTables([&](const CLinearTables& tables) {
    auto compute = [&](int i) {
      CLinearLine& line = m_project.lines.Line(i);
      if (line.Product >= 0) ComputeLinearItem(line, 0, m_formulas, tables, m_project.settings);
    };
    // An index in range prices only that line, including the working one; -1 prices every saved
    // line.
    if (index >= 0 && index <= kLinearMaxLines) compute(index);
    else
      for (int i = 0; i < m_project.lines.LineCount(); ++i) compute(i);
  });
}

bool CLinearDlg::OfferNewPrices() {
  // A project shows the prices it was saved with; when the tables now give others, the
  // user chooses, and taking them is a change to save like any other.
  std::vector<CLinearLine> priced;
  // The prices are computed on copies, so the saved lines keep their prices until the user agrees.
  for (int i = 0; i < m_project.lines.LineCount(); ++i) priced.push_back(m_project.lines.Line(i));
  const bool opened = WithLinearTables([&](const CLinearTables& tables) {
    for (CLinearLine& line : priced)
      if (line.Product >= 0) ComputeLinearItem(line, 0, m_formulas, tables, m_project.settings);
  });
  int changed = 0, first = -1;
  // When the tables did not open, nothing counts as changed and the method returns false.
  for (int i = 0; opened && i < m_project.lines.LineCount(); ++i)
    if (!m_project.lines.Line(i).HasSamePrices(priced[static_cast<std::size_t>(i)])) {
      if (changed++ == 0) first = i;
    }
  if (changed == 0 || !m_environment.dialogs) return false;
  const CLinearLine& saved = m_project.lines.Line(first);
  // The question names how many lines changed, the first of them, and its old and new total.
  const std::string question = FormatMessageText(
      kMsgPricesChanged, "dsss", changed, saved.Name,
      CLinearPriceTable::FormatMoney(saved.TotalValues[1]),
      CLinearPriceTable::FormatMoney(priced[static_cast<std::size_t>(first)].TotalValues[1]));
  if (m_environment.dialogs->Message(this, QString::fromStdString(question),
                                     kMbYesNo | kMbIconQuestion) != kIdYes)
    return false;
  // The user said yes: every line takes its new prices, and the caller is told there is a change
  // to save.
  for (int i = 0; i < m_project.lines.LineCount(); ++i)
    m_project.lines.Line(i).Assign(priced[static_cast<std::size_t>(i)]);
  return true;
}

bool CLinearDlg::ChooseComponents(int kind) {
  // The chooser reads the line and the page is laid out again after it: what the user
  // typed and ticked goes into the line first and is shown again afterwards.
  const CLinearLineEditor::Entries entries = m_editor->BodyEntries();
  m_editor->StoreBody();
  const CLinearLine::SlotArray before = m_project.lines.Working().Slots;
  CComponentChooserDlg chooser(*this, kind);
  // A chooser that cannot prepare, or is cancelled, leaves the page as it was.
  if (!chooser.Prepare() || chooser.exec() != QDialog::Accepted) return false;
  m_editor->ShowBodyControls();
  m_editor->RestoreEntries(entries, before);
  return true;
}

void CLinearDlg::LoadPriceListNames(bool selectCurrent) {
  CPriceListNames names = ReadPriceListNames(m_environment.folders.article, LookupText);
  // The names and currencies of the 15 price lists are copied from the pair that was read.
  for (std::size_t list = 0; list < 15; ++list) {
    m_priceListNames[list] = names.first[list];
    m_priceListCurrencies[list] = names.second[list];
  }
  if (selectCurrent)
    m_project.settings.priceList =
        PriceListIndexFromSetting(m_environment.ReadText("Database", "CurrentCat", ""));
  // An open price panel fills its combo again with the new names.
  if (auto* panel = dynamic_cast<CLinearPriceDlg*>(m_panel)) panel->FillPriceListCombo();
}

std::string CLinearDlg::PriceListName(int list) const {
  return list >= 0 && list < 15 ? m_priceListNames[static_cast<std::size_t>(list)] : std::string();
}

void CLinearDlg::ToggleColumn(int column) {
  // Only columns 1 to 7 can be switched; column 0 always shows.
  if (column < 1 || column > 7) return;
  m_columnsShown[static_cast<std::size_t>(column)] =
      !m_columnsShown[static_cast<std::size_t>(column)];
  m_priceView->SetColumnsShown(m_columnsShown);
}

std::string CLinearDlg::PriceListCurrency(int list) const {
  return list >= 0 && list < 15 ? m_priceListCurrencies[static_cast<std::size_t>(list)]
                                : std::string();
}

// The row height is the font height plus 8 pixels of padding.
int CLinearDlg::RowHeight() const { return fontMetrics().height() + 8; }
