/*
 * Draws one of three contents: nothing, a priced table of the current view, or a line schematic.
 * The schematic is a picture band and zones laid out by a LayoutMaker callback, with child
 * controls for counts, captions, choose buttons and check boxes placed over it. Child controls are
 * created on first use per control id, kept in maps and reused. Each change of content hides them
 * all, and PlaceRows shows only those the current layout names. The +/- buttons, choose buttons
 * and check boxes report through QuantityChanged, ChooseRequested and CheckRequested, and
 * ReadCounts reads the visible counts back.
 */
#include "reference/ui/ref_line_area.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <optional>

#include "app/message_text.h"
#include "app/typed_field.h"
#include "app/ui/window_translation.h"
#include "reference/ui/ref_core.h"
#include "reference/ui/ref_line_picture.h"

namespace {

// The zone colours: title bars of the six zones, and the frame of them all.
const std::array<QColor, 6> kZoneTitles = {QColor(255, 224, 178), QColor(200, 230, 201),
                                           QColor(230, 230, 230), QColor(187, 222, 251),
                                           QColor(225, 190, 231), QColor(255, 249, 196)};
const QColor kZoneFrame(245, 245, 245);

// CRefRect's right and bottom are exclusive, while QRect built from two points includes both. So
// {0, 0, 10, 5} becomes a 10 × 5 QRect.
QRect ToQRect(const CRefRect& rect) {
  return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

}  // namespace

CRefLineArea::CRefLineArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ref_line_area"));
  setMinimumSize(560, 360);
  m_plus = new QPushButton(QStringLiteral("+"), this);
  m_plus->setObjectName(QStringLiteral("ref_quantity_plus"));
  m_minus = new QPushButton(QStringLiteral("-"), this);
  m_minus->setObjectName(QStringLiteral("ref_quantity_minus"));
  m_rows = new QScrollBar(Qt::Vertical, this);
  m_rows->setObjectName(QStringLiteral("ref_price_rows"));
  connect(m_plus, &QPushButton::clicked, this, [this] { emit QuantityChanged(1); });
  connect(m_minus, &QPushButton::clicked, this, [this] { emit QuantityChanged(-1); });
  connect(m_rows, &QScrollBar::valueChanged, this, [this] { update(); });
  // Nothing shows until a content is chosen.
  HideControls();
}

// Font height plus 8 pixels of padding; all row, button and title geometry derives from it.
int CRefLineArea::RowHeight() const { return fontMetrics().height() + 8; }

// Wide enough for seven digits, and for the quantity buttons side by side.
int CRefLineArea::ColumnUnit() const {
  // With an 8-pixel digit and 24-pixel rows, this is max(56, 52) = 56.
  return std::max(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7, 2 * RowHeight() + 4);
}

// At most half the width less one row, capped at 44 digits. At 800 pixels wide, with 24-pixel rows
// and 8-pixel digits, this is min(376, 352) = 352.
int CRefLineArea::ZoneWidth() const {
  return std::min(width() / 2 - RowHeight(),
                  fontMetrics().horizontalAdvance(QLatin1Char('0')) * 44);
}

void CRefLineArea::HideControls() {
  for (auto& [control, edit] : m_edits) edit->hide();
  for (auto& [control, label] : m_captions) label->hide();
  for (auto& [control, button] : m_chooseButtons) button->hide();
  for (auto& [control, box] : m_checkBoxes) box->hide();
  m_plus->hide();
  m_minus->hide();
  m_rows->hide();
}

void CRefLineArea::ShowNothing() {
  m_content = Content::Nothing;
  HideControls();
  update();
}

void CRefLineArea::ShowSchematic(LayoutMaker maker, int picture, const std::map<int, int>& counts,
                                 bool countsLocked) {
  // The maker is kept so that the layout can be rebuilt on every resize.
  m_content = Content::Schematic;
  m_maker = std::move(maker);
  m_picture = picture;
  m_counts = counts;
  m_countsLocked = countsLocked;
  HideControls();
  LayOut();
  update();
}

void CRefLineArea::ShowPrices(const CRefReportView& view, bool lineTotal, bool selectionTotal,
                              bool quantityButtons) {
  m_content = Content::Prices;
  m_view = view;
  m_lineTotal = lineTotal;
  m_selectionTotal = selectionTotal;
  m_quantityButtons = quantityButtons;
  HideControls();
  // A new table starts at its first row.
  m_rows->setValue(1);
  update();
}

void CRefLineArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the schematic places child widgets whose geometry depends on the size.
  if (m_content == Content::Schematic) LayOut();
}

void CRefLineArea::LayOut() {
  // Without a maker there is no layout to place.
  if (!m_maker) return;
  m_layout = m_maker(CRefRect{0, 0, width(), height()}, RowHeight(), ZoneWidth());
  PlaceRows();
}

// The reference into the map stores the new widget, so later calls reuse it. Six characters match
// the six-digit width PlaceRows gives the edit.
QLineEdit* CRefLineArea::MakeCountEdit(int control) {
  QLineEdit*& edit = m_edits[control];
  if (edit == nullptr) {
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ref_count_%1").arg(control));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaxLength(6);
  }
  return edit;
}

QLabel* CRefLineArea::MakeCaption(int control) {
  QLabel*& label = m_captions[control];
  if (label == nullptr) {
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("ref_caption_%1").arg(control));
  }
  return label;
}

QPushButton* CRefLineArea::MakeChooseButton(int control) {
  QPushButton*& button = m_chooseButtons[control];
  if (button == nullptr) {
    button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("ref_choose_%1").arg(control));
    connect(button, &QPushButton::clicked, this,
            [this, control] { emit ChooseRequested(control); });
  }
  return button;
}

QCheckBox* CRefLineArea::MakeCheck(int control) {
  QCheckBox*& box = m_checkBoxes[control];
  if (box == nullptr) {
    box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("ref_check_%1").arg(control));
    // The box shows what the line's slots hold; a click asks for the change, and the
    // schematic drawn again shows its outcome.
    connect(box, &QCheckBox::clicked, this, [this, control](bool checked) {
      // Puts the box back to its state before the click, so the box changes only when the
      // schematic is placed again.
      m_checkBoxes[control]->setChecked(!checked);
      emit CheckRequested(control, !checked);
    });
  }
  return box;
}

// Returns null for unknown or hidden boxes, so callers reach only the controls of the current
// layout.
QCheckBox* CRefLineArea::PositionCheck(int control) const {
  const auto found = m_checkBoxes.find(control);
  return found != m_checkBoxes.end() && found->second->isVisible() ? found->second : nullptr;
}

QPushButton* CRefLineArea::ChooseButton(int control) const {
  const auto found = m_chooseButtons.find(control);
  return found != m_chooseButtons.end() && found->second->isVisible() ? found->second : nullptr;
}

// Hides every child control, then walks each zone and then the options zone. Rows with a negative
// component are title rows, placed on the zone's title line with their caption right-aligned. The
// other rows stack downward one row height apart.
void CRefLineArea::PlaceRows() {
  const int h = RowHeight();
  const int editWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10;
  for (auto& [control, edit] : m_edits) edit->hide();
  for (auto& [control, label] : m_captions) label->hide();
  for (auto& [control, button] : m_chooseButtons) button->hide();
  for (auto& [control, box] : m_checkBoxes) box->hide();
  const int buttonWidth = h;
  std::vector<const CRefSchematicZone*> zones;
  for (const CRefSchematicZone& zone : m_layout.zones) zones.push_back(&zone);
  zones.push_back(&m_layout.options);
  for (const CRefSchematicZone* placed : zones) {
    const CRefSchematicZone& zone = *placed;
    int y = zone.rect.top + h;  // below the title row
    for (const CRefSchematicRow& row : zone.lines) {
      // A title row does not advance y, so the next row still starts below the title.
      const bool titleStatic = row.component < 0;
      const int rowTop = titleStatic ? zone.rect.top : y;
      QLabel* caption = MakeCaption(row.captionControl);
      caption->setText(QString::fromStdString(row.caption));
      // A zone's total stands at the right of its title row, a caption left of its count.
      QRect place = titleStatic
                        ? QRect(zone.rect.right - editWidth - 5, rowTop + 2, editWidth, h - 4)
                        : QRect(zone.rect.left + 5, rowTop + 2,
                                zone.rect.right - zone.rect.left - editWidth - 15, h - 4);
      // Each choose button or check box takes h + 4 from the caption. With h = 24, a 200-pixel
      // caption holding both shrinks to 144.
      if (row.chooseButton != 0 && !titleStatic) place.setWidth(std::max(0, place.width() - h - 4));
      if (row.checkControl != 0) place.setWidth(std::max(0, place.width() - h - 4));
      caption->setGeometry(place);
      caption->setAlignment(titleStatic ? Qt::AlignRight | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter);
      caption->show();
      if (row.chooseButton != 0) {
        // Left of the count (or the zone's total), the caption giving way to it.
        QPushButton* button = MakeChooseButton(row.chooseButton);
        const int right = titleStatic ? place.left() : zone.rect.right - editWidth - 5;
        button->setGeometry(right - buttonWidth - 4, rowTop + 2, buttonWidth, h - 4);
        button->setEnabled(!m_countsLocked);
        button->show();
      }
      if (row.checkControl != 0) {
        QCheckBox* box = MakeCheck(row.checkControl);
        // When a row has both, the check box sits left of the choose button.
        const int right = zone.rect.right - editWidth - 5 - (row.chooseButton != 0 ? h + 4 : 0);
        box->setGeometry(right - h - 4, rowTop + 2, h, h - 4);
        box->setChecked(row.checked);
        box->setEnabled(!m_countsLocked);
        box->show();
      }
      if (row.countControl != 0) {
        QLineEdit* edit = MakeCountEdit(row.countControl);
        const auto count = m_counts.find(row.countControl);
        // A control absent from the counts shows 0.
        edit->setText(QString::number(count != m_counts.end() ? count->second : 0));
        // Locked counts, and rows marked not editable, cannot be typed into.
        edit->setReadOnly(m_countsLocked || !row.editable);
        edit->setGeometry(zone.rect.right - editWidth - 5, rowTop + 2, editWidth, h - 4);
        edit->show();
      }
      if (!titleStatic) y += h;
    }
  }
}

// Reads only visible edits, each whole and within 0..kMaxCount. The first refusal stops the loop
// with badControl and problem set, leaving counts filled for the edits before it.
bool CRefLineArea::ReadCounts(std::map<int, int>& counts, int& badControl,
                              std::string& problem) const {
  for (const auto& [control, edit] : m_edits) {
    if (!edit->isVisible()) continue;
    const auto value = ReadWholeField(edit->text().toStdString(), CountName(control), 0,
                                      CRefLineEditContext::kMaxCount, problem);
    if (!value) {
      badControl = control;
      return false;
    }
    counts[control] = *value;
  }
  return true;
}

// The name a refusal gives a count: the caption of its row, or the title of its zone when
// the caption names nothing.
std::string CRefLineArea::CountName(int countControl) const {
  auto inZone = [countControl](const CRefSchematicZone& zone) -> std::optional<std::string> {
    for (const CRefSchematicRow& row : zone.lines) {
      if (row.countControl != countControl) continue;
      // A caption of spaces only names nothing.
      if (row.caption.find_first_not_of(' ') != std::string::npos) return row.caption;
      return StringText(zone.titleMessage);
    }
    return std::nullopt;
  };
  for (const CRefSchematicZone& zone : m_layout.zones)
    if (auto name = inZone(zone)) return *name;
  // Zones are searched before the options zone, and an unknown control gets an empty name.
  return inZone(m_layout.options).value_or(std::string());
}

QLineEdit* CRefLineArea::CountEdit(int control) const {
  const auto found = m_edits.find(control);
  return found != m_edits.end() && found->second->isVisible() ? found->second : nullptr;
}

QLabel* CRefLineArea::Caption(int control) const {
  const auto found = m_captions.find(control);
  return found != m_captions.end() && found->second->isVisible() ? found->second : nullptr;
}

void CRefLineArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_content == Content::Schematic) PaintSchematic(painter);
  else if (m_content == Content::Prices) PaintPrices(painter);
  else painter.fillRect(rect(), palette().window());
}

void CRefLineArea::PaintSchematic(QPainter& painter) {
  painter.fillRect(rect(), Qt::white);
  // The picture band is at least 60 pixels tall, even when the layout gives less.
  const int top = m_layout.pictureTop, bottom = std::max(m_layout.pictureBottom, top + 60);
  PaintRefLinePicture(painter, QRect(0, top, width(), bottom - top), m_picture);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const int h = RowHeight();
  for (std::size_t zone = 0; zone < m_layout.zones.size(); ++zone) {
    const CRefSchematicZone& z = m_layout.zones[zone];
    // A zone with an empty rectangle is neither framed nor titled.
    if (z.rect.Empty()) continue;
    const QRect frame = ToQRect(z.rect).adjusted(-1, -1, 1, 1);
    painter.setPen(Qt::black);
    painter.setBrush(kZoneFrame);
    painter.drawRect(frame);
    const QRect title(z.rect.left + 2, z.rect.top + 2, z.rect.right - z.rect.left - 4, h - 4);
    // Zone 2's title bar takes the frame colour instead of a title colour.
    painter.fillRect(title, zone == 2 ? kZoneFrame : kZoneTitles[zone]);
    painter.drawText(title.adjusted(3, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     StringQText(z.titleMessage));
    if (zone == 3) painter.drawLine(z.rect.left, z.rect.top + h, z.rect.right, z.rect.top + h);
  }
  const CRefSchematicZone& options = m_layout.options;
  if (options.rect.Empty()) return;
  painter.setPen(Qt::black);
  painter.setBrush(kZoneFrame);
  // The options frame reaches 6 pixels further on each side and 2 above and below. Its title has
  // no coloured bar.
  painter.drawRect(ToQRect(options.rect).adjusted(-6, -2, 6, 2));
  const QRect title(options.rect.left + 2, options.rect.top + 2,
                    options.rect.right - options.rect.left - 4, h - 4);
  painter.drawText(title.adjusted(3, 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   StringQText(options.titleMessage));
}
