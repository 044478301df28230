/*
 * Qt window of the characteristics page, which leaves every decision to its CCharacteristicsPage
 * m_rules and only mirrors it. ShowValues refills the variant list, and ShowOptions then shows or
 * hides the note, option box, buttons, polarity and kit from the rules' state. Each user action
 * calls a rules setter; all but the two buttons then redraw the options. StoreValues hands the
 * list index and typed kit distances back before an apply. Choosing a variant, or showing a page
 * whose rules hold a pending default, applies the page at once.
 */
#include "pages/ui/characteristics_page_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "app/ui/window_translation.h"

namespace {

constexpr int kMsgFaceOption = 2534;
constexpr int kMsgBitOption = 2535;
constexpr int kMsgPolarityCaption = 30171;
constexpr int kMsgOptionBox = 30058;
// The variant list's drop-down never shows more than this many lines.
constexpr int kMostListLines = 10;
constexpr int kWarningSize = 16;

}  // namespace

CCharacteristicsPageDlg::CCharacteristicsPageDlg(QWidget* parent) : CPropPageDialog(parent) {
  QGridLayout* grid = MakeGrid();
  m_note = MakeLabel(1080);
  m_note->setAlignment(Qt::AlignCenter);
  m_note->setWordWrap(true);
  m_warning = MakeLabel(1688);
  m_warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kWarningSize));
  m_variants = MakeCombo(1020);
  // Long catalogue texts must not widen the page beyond its area.
  m_variants->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_variants->setMinimumContentsLength(20);
  m_option = MakeCheck(1603, kMsgOptionBox);
  m_faceButton = MakeButton(1478, kMsgFaceOption);
  m_bitButton = MakeButton(1479, kMsgBitOption);
  m_polarityCaption = MakeLabel(1098, kMsgPolarityCaption);
  m_polarity = MakeCombo(1024);
  // The items follow the order of CCharacteristicsPage::kPolarities, so the combo index is the
  // rules' polarity index.
  m_polarity->addItem(QStringLiteral("3L+N+PE"), 4);
  m_polarity->addItem(QStringLiteral("3L+PEN"), 5);
  grid->addWidget(m_warning, 0, 0);
  grid->addWidget(m_note, 0, 1);
  grid->addWidget(m_variants, 1, 0, 1, 2);
  grid->addWidget(m_option, 2, 0, 1, 2);
  grid->addWidget(m_faceButton, 3, 0, 1, 2);
  grid->addWidget(m_bitButton, 4, 0, 1, 2);
  grid->addWidget(m_polarityCaption, 5, 0);
  grid->addWidget(m_polarity, 5, 1);
  m_kitBefore = MakeEdit(1679);
  m_kitAfter = MakeEdit(1678);
  m_kit = new QScrollBar(Qt::Horizontal, this);
  m_kit->setObjectName(QStringLiteral("1292"));
  m_kit->setSingleStep(1);
  auto* kitRow = new QHBoxLayout;
  kitRow->addWidget(m_kitBefore);
  kitRow->addWidget(m_kit, 1);
  kitRow->addWidget(m_kitAfter);
  grid->addLayout(kitRow, 6, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Row 7, below the kit, takes the spare height and keeps the controls at the top.
  grid->setRowStretch(7, 1);
  connect(m_kit, &QScrollBar::actionTriggered, this, &CCharacteristicsPageDlg::OnKitAction);
  // The rules hold the value within the kit limits, so ShowKit redraws the position and both
  // distances from them.
  connect(m_kit, &QScrollBar::valueChanged, this, [this](int value) {
    ShowOutcome(m_rules.SetKitPosition(value));
    ShowKit();
  });
  connect(m_variants, &QComboBox::activated, this, &CCharacteristicsPageDlg::OnVariantChosen);
  // The rules may change other options along with the box, so the whole set is shown again.
  connect(m_option, &QCheckBox::clicked, this, [this](bool checked) {
    m_rules.SetOptionChecked(checked);
    ShowOptions();
  });
  connect(m_polarity, &QComboBox::activated, this, [this](int index) {
    m_rules.ChoosePolarity(index);
    ShowOptions();
  });
  connect(m_bitButton, &QPushButton::clicked, this, [this] { m_rules.ToggleOptionBit(); });
  connect(m_faceButton, &QPushButton::clicked, this, [this] { m_rules.ToggleFaceOption(); });
}

void CCharacteristicsPageDlg::FillVariants() {
  // Keeps the clearing and refilling from reaching the list's connections as changes of the
  // current item.
  const QSignalBlocker blocker(m_variants);
  m_variants->clear();
  for (const CCharacteristicsPage::CEntry& entry : m_rules.GetEntries()) {
    QString text = QString::fromStdString(entry.text);
    // Code -1 marks the unknown-variant entry, shown by its message alone. The unit suffix is set
    // off by a dash, and other suffixes by a space.
    if (entry.code < 0) text = StringQText(entry.suffixMessage);
    else if (entry.suffixMessage == CCharacteristicsPage::kMsgUnitSuffix)
      text += QStringLiteral("  -  ") + StringQText(entry.suffixMessage);
    else if (entry.suffixMessage != 0) text += QLatin1Char(' ') + StringQText(entry.suffixMessage);
    m_variants->addItem(text, entry.code);
  }
  // Eight entries give a drop of eight lines; twenty-five give a drop of ten.
  SetComboDropHeight(m_variants, std::min(m_variants->count(), kMostListLines));
  // A choice of -1 leaves the list with no current item.
  m_variants->setCurrentIndex(m_rules.GetChoice());
  m_variants->setEnabled(m_rules.IsListEnabled());
}

void CCharacteristicsPageDlg::ShowValues() {
  FillVariants();
  ShowOptions();
}

void CCharacteristicsPageDlg::ShowOptions() {
  const int note = m_rules.GetNoteMessage();
  if (note != 0) SetMessageText(m_note, note);
  else m_note->clear();
  // Red text and the warning icon appear together, and only for a red note.
  m_note->setStyleSheet(m_rules.IsNoteRed() ? QStringLiteral("color: red") : QString());
  m_warning->setVisible(m_rules.IsNoteRed());
  const bool option = m_rules.GetOptionBox() != CCharacteristicsPage::EOptionBox::kNone;
  m_option->setVisible(option);
  if (option) SetMessageText(m_option, m_rules.GetOptionMessage());
  m_option->setChecked(m_rules.IsOptionChecked());
  m_option->setEnabled(m_rules.IsOptionEnabled());
  m_faceButton->setVisible(m_rules.IsFaceButtonShown());
  m_bitButton->setVisible(m_rules.IsBitButtonShown());
  // Without a message of its own, the bit button keeps the plain option label.
  SetMessageText(m_bitButton, m_rules.GetBitButtonMessage() != 0 ? m_rules.GetBitButtonMessage()
                                                                 : kMsgBitOption);
  // The caption shows only with a nonzero caption message, which the rules give only while the run
  // is unbuilt.
  m_polarityCaption->setVisible(m_rules.IsPolarityShown() && m_rules.GetPolarityCaption() != 0);
  m_polarity->setVisible(m_rules.IsPolarityShown());
  m_polarity->setEnabled(m_rules.IsPolarityEnabled());
  m_polarity->setCurrentIndex(m_rules.GetPolarityIndex());
  ShowKit();
}

void CCharacteristicsPageDlg::ShowKit() {
  const bool shown = m_rules.IsKitShown();
  for (QWidget* control : {static_cast<QWidget*>(m_kit), static_cast<QWidget*>(m_kitBefore),
                           static_cast<QWidget*>(m_kitAfter)})
    control->setVisible(shown);
  if (!shown) return;
  // Blocked so that setting the range and value here does not feed back into SetKitPosition
  // through valueChanged.
  const QSignalBlocker blocker(m_kit);
  const auto limit = static_cast<int>(m_rules.GetKitLimit());
  // The range is symmetric around the unit's middle at 0.
  m_kit->setRange(-limit, limit);
  m_kit->setValue(static_cast<int>(m_rules.GetKitPosition()));
  m_kit->setEnabled(m_rules.IsKitEnabled());
  m_kitBefore->setText(QString::fromStdString(m_rules.GetKitDistanceText(false)));
  m_kitAfter->setText(QString::fromStdString(m_rules.GetKitDistanceText(true)));
  // When the kit cannot move, the distances stay readable but cannot be typed over.
  m_kitBefore->setReadOnly(!m_rules.IsKitEnabled());
  m_kitAfter->setReadOnly(!m_rules.IsKitEnabled());
}

// Home and End go to the far limit, or back to the middle from the other side.
void CCharacteristicsPageDlg::OnKitAction(int action) {
  // The action signal comes before the bar moves, so setting the slider position here replaces
  // where Home and End would go, held within the range. With a limit of 300, Home from 120 goes to
  // 0, and Home from -50 goes to -300.
  const std::int64_t position = m_rules.GetKitPosition();
  if (action == QAbstractSlider::SliderToMinimum)
    m_kit->setSliderPosition(static_cast<int>(
        std::max<std::int64_t>(CCharacteristicsPage::KitHomeTarget(position), m_kit->minimum())));
  else if (action == QAbstractSlider::SliderToMaximum)
    m_kit->setSliderPosition(static_cast<int>(
        std::min<std::int64_t>(CCharacteristicsPage::KitEndTarget(position), m_kit->maximum())));
}

void CCharacteristicsPageDlg::StoreValues() {
  m_rules.SetChoice(m_variants->currentIndex());
  // Typed distances are handed over only while the kit is shown.
  if (m_rules.IsKitShown())
    m_rules.SetTypedKitDistances(m_kitBefore->text().toStdString(),
                                 m_kitAfter->text().toStdString());
}

// The default variant chosen for an element whose variant is not listed is applied as
// soon as the page shows, as if the user had chosen it.
void CCharacteristicsPageDlg::showEvent(QShowEvent* event) {
  CPropPageDialog::showEvent(event);
  if (!m_rules.IsPending()) return;
  // Deferred until the showing has finished. The flag is read again then, so nothing is applied if
  // it has cleared meanwhile.
  QTimer::singleShot(0, this, [this] {
    if (m_rules.IsPending()) OnVariantChosen(m_variants->currentIndex());
  });
}

void CCharacteristicsPageDlg::OnVariantChosen(int index) {
  if (index < 0) return;
  // The window stays while the page re-lists the element's pages.
  const int marker = ModalMarker();
  // While the marker is set, CPropDialog's loss-of-activation handling neither applies nor closes.
  // The previous marker is restored afterwards, so later losses of activation are handled as
  // before.
  SetModalMarker(kModalMarker);
  ApplyPage();
  SetModalMarker(marker);
}
