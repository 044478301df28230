/*
 * A header widget for the line page: a title over a row of captioned fields (rating, conductor and
 * connection combos, length and count edits, a box kind combo and a connection count edit) and
 * four "..." option buttons. FillLinePage loads the widgets from a line's edit context and decides
 * which combos may change; ShowLineControls and ShowOptionControls then show or hide rows and
 * buttons. ReadInput gathers the choices and turns the typed numbers into a CRefLinePageInput,
 * checking each against its limits. The edits emit NumbersEdited, the combos ChoiceChanged and the
 * buttons OptionRequested with their control number.
 */
#include "reference/ui/ref_line_page_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/message_text.h"
#include "app/typed_field.h"
#include "app/ui/window_translation.h"

namespace {

constexpr int kMsgRating = 2562;
constexpr int kMsgConductors = 2732;
constexpr int kMsgLength = 30152;
constexpr int kMsgConnections = 32001;
constexpr int kMsgLuminaires = 32004;
constexpr int kMsgLuminaireCount = 32190;
constexpr int kMsgStandardBoxes = 31109;
constexpr int kMsgLightingBoxes = 31110;
constexpr int kMsgOutletCount = 31115;
constexpr int kMsgSections = 32192;
// Item data of the standard boxes entry in the box combo; ReadInput compares against it to tell
// the two box kinds apart.
constexpr int kTapOffBoxes = 3;
// Control numbers of the option buttons: the keys of m_options, the numbers emitted by
// OptionRequested and part of each button's object name.
constexpr int kLuminaireModeButton = 1201, kSpacingButton = 1205, kExtraCodeButton = 1206,
              kItemTabsButton = 1371;

}  // namespace

CRefLinePageView::CRefLinePageView(char decimal, QWidget* parent)
    : QWidget(parent), m_decimal(decimal) {
  setObjectName(QStringLiteral("ref_line_page"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_title = new QLabel;
  m_title->setObjectName(QStringLiteral("ref_line_title"));
  m_title->setStyleSheet(QStringLiteral("background: white; border-radius: 8px; padding: 3px;"));
  layout->addWidget(m_title);
  m_fields = new QWidget;
  auto* form = new QHBoxLayout(m_fields);
  form->setContentsMargins(0, 0, 0, 0);
  // Each line builds the widget and names it in one statement by using the comma operator.
  m_rating = new QComboBox, m_rating->setObjectName(QStringLiteral("ref_rating"));
  m_conductors = new QComboBox, m_conductors->setObjectName(QStringLiteral("ref_conductors"));
  m_connection = new QComboBox, m_connection->setObjectName(QStringLiteral("ref_connection"));
  m_length = new QLineEdit, m_length->setObjectName(QStringLiteral("ref_length"));
  m_count = new QLineEdit, m_count->setObjectName(QStringLiteral("ref_count"));
  m_boxes = new QComboBox, m_boxes->setObjectName(QStringLiteral("ref_boxes"));
  m_connectionCount = new QLineEdit;
  m_connectionCount->setObjectName(QStringLiteral("ref_connection_count"));
  const QString dots = QStringLiteral("...");
  form->addWidget(Row(kMsgRating, m_rating));
  form->addWidget(Row(kMsgConductors, WithButton(m_conductors, kExtraCodeButton, dots)));
  form->addWidget(Row(kMsgConnections, m_connection, &m_connectionLabel));
  m_connectionLabel->setObjectName(QStringLiteral("ref_connection_label"));
  m_connectionCountRow = Row(kMsgOutletCount, m_connectionCount);
  form->addWidget(m_connectionCountRow);
  form->addWidget(Row(kMsgLength, WithButton(m_length, kSpacingButton, dots)));
  // The count edit gets two buttons: the inner WithButton puts the luminaire mode button beside
  // the edit, and the outer one adds the item tabs button beside both.
  m_countRow = Row(kMsgLuminaires,
                   WithButton(WithButton(m_count, kLuminaireModeButton, dots), kItemTabsButton,
                              StringQText(kMsgSections) + QStringLiteral(" ...")),
                   &m_countLabel);
  form->addWidget(m_countRow);
  // Message 0 gives the box row an empty caption; see Row.
  m_boxRow = Row(0, m_boxes);
  form->addWidget(m_boxRow);
  form->addStretch();
  layout->addWidget(m_fields);
  // Each number edit is capped at the width of eight zeros plus a margin of 12 pixels.
  for (QLineEdit* edit : {m_length, m_count, m_connectionCount})
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
  // Validation follows every change of the numbers, typed or filled in.
  connect(m_length, &QLineEdit::textChanged, this, &CRefLinePageView::NumbersEdited);
  connect(m_count, &QLineEdit::textChanged, this, &CRefLinePageView::NumbersEdited);
  m_connectionCountRow->hide();
  for (QComboBox* combo : {m_rating, m_conductors, m_connection, m_boxes})
    connect(combo, &QComboBox::activated, this, &CRefLinePageView::ChoiceChanged);
}

// Stacks a caption over its field; a zero message leaves the caption empty, and a non-null label
// pointer receives the caption so the caller can retitle it later.
QWidget* CRefLinePageView::Row(int labelMessage, QWidget* field, QLabel** label) {
  auto* row = new QWidget;
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(labelMessage ? StringQText(labelMessage) : QString());
  layout->addWidget(text);
  layout->addWidget(field);
  if (label) *label = text;
  return row;
}

// A field with a button at its right; the button asks for the option it names.
QWidget* CRefLinePageView::WithButton(QWidget* field, int control, const QString& text) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* button = new QPushButton(text);
  // The item tabs button gets a fixed name and no width cap because its text carries a caption;
  // the others are named from their control, e.g. "ref_choose_1205".
  button->setObjectName(control == kItemTabsButton ? QStringLiteral("ref_item_tabs")
                                                   : QStringLiteral("ref_choose_%1").arg(control));
  if (control != kItemTabsButton)
    button->setMaximumWidth(fontMetrics().horizontalAdvance(text) + 14);
  // The buttons start hidden; only ShowOptionControls shows them.
  button->hide();
  m_options[control] = button;
  layout->addWidget(field);
  layout->addWidget(button);
  layout->addStretch(1);  // the button stays beside its field
  // The lambda captures the control so a single signal serves all four buttons.
  connect(button, &QPushButton::clicked, this, [this, control] { emit OptionRequested(control); });
  return box;
}

QPushButton* CRefLinePageView::OptionButton(int control) const {
  const auto found = m_options.find(control);
  return found != m_options.end() ? found->second : nullptr;
}

void CRefLinePageView::ShowOptionControls(const CRefLineControls& controls, bool optionsEnabled) {
  // The constructor built all four buttons through WithButton, so every operator[] lookup below
  // finds an existing button.
  const std::map<int, bool> shown = {{kLuminaireModeButton, controls.luminaireMode},
                                     {kSpacingButton, controls.spacing},
                                     {kExtraCodeButton, controls.extraCode},
                                     {kItemTabsButton, controls.itemTabs}};
  for (const auto& [control, visible] : shown) {
    m_options[control]->setVisible(visible);
    m_options[control]->setEnabled(optionsEnabled);
  }
  // isHidden tests only an explicit hide, so the row can be shown while the page itself is not
  // visible yet, and stays off after ShowTitleOnly hid the fields.
  m_connectionCountRow->setVisible(controls.connectionCount && !m_fields->isHidden());
}

int CRefLinePageView::ConnectionChosen() const {
  // currentData is invalid for an empty combo or an entry without data, which both read as -1.
  return m_connection->currentData().isValid() ? m_connection->currentData().toInt() : -1;
}

void CRefLinePageView::RefillConnections(CRefLineEditContext& context) {
  const int chosen = ConnectionChosen();
  FillCombo(m_connection, RefConnectionEntries(context));
  // When the earlier choice is missing from the new list, the fill's own selection stays.
  if (const int index = m_connection->findData(chosen); index >= 0)
    m_connection->setCurrentIndex(index);
  // Unlike FillLinePage, this also enables the combo when it has a single entry, as long as the
  // rating or conductor combo is enabled.
  m_connection->setEnabled(m_rating->isEnabled() || m_conductors->isEnabled() ||
                           m_connection->count() > 1);
}

void CRefLinePageView::FillCombo(QComboBox* combo, const CRefComboFill& fill) {
  combo->clear();
  for (const CRefComboEntry& entry : fill.entries)
    combo->addItem(QString::fromStdString(entry.text), entry.data);
  // A selected index of -1 leaves the combo with no current item.
  combo->setCurrentIndex(fill.selected);
}

bool CRefLinePageView::FillLinePage(CRefLineEditContext& context, int mode) {
  const CRefLine& line = context.Line();
  m_title->setText(QString::fromStdString(RefLinePageTitle(line)));
  const CRefComboFill ratings = RefRatingEntries(context);
  const CRefComboFill conductors = RefConductorEntries(context);
  const CRefComboFill connections = RefConnectionEntries(context);
  FillCombo(m_rating, ratings);
  FillCombo(m_conductors, conductors);
  FillCombo(m_connection, connections);
  const int kind = line.productKind;
  m_connectionLabel->setText(StringQText(RefConnectionLabelMessage(context)));
  // m_qyx is recorded here for the other members; it is not read again inside this class.
  m_qyx = kind == kRefProductQYX;
  QString length = QString::number(line.length);
  // For a QYX line with component 36 above 100, its digits after the first are added as a decimal
  // part: length 30 with 125 and a comma decimal gives "30,25".
  if (m_qyx && line.components[36] > 100)
    length += QLatin1Char(m_decimal) + QString::number(line.components[36]).mid(1);
  m_length->setText(length);
  m_count->setText(QString::number(line.count));
  // Both the count edit and the connection count edit start from line.count; ReadInput reads
  // whichever of their rows is shown.
  m_connectionCount->setText(QString::number(line.count));
  m_countLabel->setText(
      StringQText(kind == 0 && line.lineMode >= 10 ? kMsgLuminaireCount : kMsgLuminaires));
  m_boxes->clear();
  // Editing offers the box kinds the catalogue has; the read-only display shows the
  // combo only for a line that is on the tap-off boxes.
  m_boxKindOffered =
      mode == kFillEdit ? RefBoxKindOffered(line, context.Config()) : line.lineMode == 3;
  // Only product kinds 1 and 2 get box entries, so for other kinds the combo stays empty and
  // ReadInput sets neither box flag.
  if (kind == 1 || kind == 2) {
    m_boxes->addItem(StringQText(kMsgStandardBoxes), kTapOffBoxes);
    m_boxes->addItem(StringQText(kMsgLightingBoxes), 0);
    m_boxes->setCurrentIndex(RefBoxKindEntry(line, context.Config()));
  }
  const bool edit = mode == kFillEdit;
  // A combo with a single choice stays disabled even while editing.
  m_rating->setEnabled(edit && m_rating->count() > 1);
  m_conductors->setEnabled(edit && m_conductors->count() > 1);
  m_connection->setEnabled(edit && m_connection->count() > 1);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{m_length, m_count, m_boxes, m_connectionCount})
    widget->setEnabled(edit);
  // False when any of the three fills reported failure; the widgets are filled all the same.
  return !(ratings.failed || conductors.failed || connections.failed);
}

void CRefLinePageView::ShowTitleOnly(const QString& title) {
  m_title->setText(title);
  m_fields->hide();
  show();
}

void CRefLinePageView::ShowLineControls(int mode, const CRefLine& line) {
  // Only mode 5 shows the page; any other mode hides the page, its fields and every option button.
  const bool show = mode == 5;
  setVisible(show);
  m_fields->setVisible(show);
  // The count row is shown only for group 3 lines that are not QYX.
  m_countRow->setVisible(show && line.group == 3 && line.productKind != kRefProductQYX);
  // m_boxKindOffered comes from the last FillLinePage, so that call must precede this one.
  m_boxRow->setVisible(show && m_boxKindOffered &&
                       (line.productKind == 1 || line.productKind == 2));
  if (!show) {
    m_connectionCountRow->hide();
    for (auto& [control, button] : m_options) button->hide();
  }
}

void CRefLinePageView::SetHeaderEnabled(bool enabled) {
  // Single-choice combos stay disabled even when the header is enabled.
  for (QComboBox* combo : {m_rating, m_conductors, m_connection})
    combo->setEnabled(enabled && combo->count() > 1);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{m_length, m_count, m_boxes, m_connectionCount})
    widget->setEnabled(enabled);
}

// The length field keeps what was typed, letters and signs too: validation refuses what
// is no length by the field's name rather than a filter making "abc-5" a silent 5. A
// decimal is judged by validation too, so that "30,5" is refused and never read as 305.
int CRefLinePageView::LengthTyped() const {
  const QString text = m_length->text();
  // Only the part before the first '.' or ',' is read: "12.7" reads "12"; when that part is blank,
  // as in ",5", the whole text is read.
  const QString whole = text.section(QRegularExpression(QStringLiteral("[.,]")), 0, 0);
  return RefTypedAmount((whole.trimmed().isEmpty() ? text : whole).toStdString());
}

std::string CRefLinePageView::CountCaption() const { return m_countLabel->text().toStdString(); }

int CRefLinePageView::CountTyped() const { return RefTypedAmount(m_count->text().toStdString()); }

bool CRefLinePageView::ReadInput(const CRefLine& line, CRefLinePageInput& input,
                                 std::string& problem) const {
  input.rating = m_rating->currentData().isValid() ? m_rating->currentData().toInt() : -1;
  input.conductors =
      m_conductors->currentData().isValid() ? m_conductors->currentData().toInt() : -1;
  input.connection =
      m_connection->currentData().isValid() ? m_connection->currentData().toInt() : -1;
  // The box flags are set only when the box row was not hidden and has entries; otherwise both
  // stay false.
  const bool boxKind = !m_boxRow->isHidden() && m_boxes->count() > 0;
  input.tapOffBoxes = boxKind && m_boxes->currentData().toInt() == kTapOffBoxes;
  input.luminaireBoxes = boxKind && m_boxes->currentData().toInt() != kTapOffBoxes;
  const auto length =
      ReadRefLength(line, m_length->text().toStdString(), StringText(kMsgLength), problem);
  // A refused length stops the reading; problem carries the message and the later fields are left
  // unread.
  if (!length) return false;
  input.length = *length;
  // Without a shown count row, the count stays the line's own.
  input.count = line.count;
  // The connection count row takes precedence; its limits depend on the length just read.
  if (!m_connectionCountRow->isHidden()) {
    const CRefFieldLimit countLimit = RefConnectionCountLimit(input.length);
    const auto count =
        ReadWholeField(m_connectionCount->text().toStdString(), StringText(kMsgOutletCount),
                       countLimit.min, countLimit.max, problem);
    if (!count) return false;
    input.count = *count;
  } else if (m_countRow->isVisible()) {
    const CRefFieldLimit countLimit = RefCountLimit(line);
    const auto count = ReadWholeField(m_count->text().toStdString(), CountCaption(), countLimit.min,
                                      countLimit.max, problem);
    if (!count) return false;
    input.count = *count;
  }
  return true;
}
