/*
 * Checks and stores the number and check-box fields of the line editor's body page. ValidateBody
 * skips check rows and stops at the first number field that does not read, is negative, is above
 * its row kind's maximum or, for a count, is not whole. It then checks the floor step and that
 * slot 14 does not exceed slots 5 and 6 plus floors times step. It returns 0 or the message
 * number, with the text in problem. StoreBody writes every row into Line().Slots and then derives
 * slots 11, 12, 25 and 21.
 */
#include <QCheckBox>
#include <QLineEdit>

#include <cmath>

#include "app/message_text.h"
#include "app/typed_field.h"
#include "app/ui/window_translation.h"
#include "linear/linear_line_list.h"
#include "linear/linear_slots.h"
#include "linear/ui/linear_line_editor.h"

// The checks of the body page and the storing of its values into the working record.

namespace {

constexpr int kMsgFloorStep = 31089;
constexpr int kMsgIp54TooLong = 31107;
constexpr int kMsgRealRange = 8013;
// These are the upper bounds ValidateBody uses for each row kind. On QYX lines, slots 5 and 6 take
// kMaxQyxLength instead of kMaxLength.
constexpr double kMaxLength = 1000.0;
constexpr double kMaxQyxLength = 75.0;
constexpr double kMaxCount = 1000.0;
constexpr double kMaxStep = 10.0;
constexpr double kMinFloorStep = 2.0;
constexpr double kMaxFloorStep = 4.0;

// Rounds to the nearest whole centimetre, so 3.1 m gives 310.
int ToCentimetres(double metres) { return static_cast<int>(std::lround(metres * 100.0)); }

}  // namespace

int CLinearLineEditor::ValidateBody(QString& problem) {
  const bool qyx = Line().Product == kProductQYX;
  double total = 0.0;
  bool stepOffered = false;
  double step = 0.0;
  double floors = 0.0;
  // A value of -1 means no slot 14 row was seen, which skips the length check after the loop.
  double ip54 = -1.0;
  for (const BodyRow& row : m_rows) {
    if (row.kind == RowKind::Check) continue;
    bool ok = false;
    double value = FieldNumber(row.slot, ok);
    // For example, on a QYX line, 80 in slot 5 is refused because it is above 75, while on any
    // other product it passes.
    double maximum = row.kind == RowKind::Step                   ? kMaxStep
                     : row.kind == RowKind::Count                ? kMaxCount
                     : (qyx && (row.slot == 5 || row.slot == 6)) ? kMaxQyxLength
                                                                 : kMaxLength;
    // A count of 2.5 is refused because floor(2.5) is not 2.5.
    if (!ok || value < 0.0 || value > maximum ||
        (row.kind == RowKind::Count && value != std::floor(value))) {
      // The page has several number fields: the message names the one refused.
      problem = QString::fromStdString(FieldRangeMessage(StringText(row.message), "0",
                                                         std::to_string(static_cast<int>(maximum)),
                                                         row.kind == RowKind::Count));
      row.field->setFocus();
      return kMsgRealRange;
    }
    if (row.slot == 5 || row.slot == 6) total += value;
    if (row.slot == 9) floors = value;
    // The comma operator makes both assignments part of the one if.
    if (row.kind == RowKind::Step) stepOffered = true, step = value;
    if (row.slot == 14) ip54 = value;
  }
  // The 2 to 4 step range is checked only when a step row exists on the page.
  if (stepOffered && (step < kMinFloorStep || step > kMaxFloorStep)) {
    problem = StringQText(kMsgFloorStep);
    return kMsgFloorStep;
  }
  // For example, lengths of 5 and 3, 2 floors and step 3 give a limit of 14 m.
  const double limit = total + floors * step;
  // The comparison is in whole centimetres, so 14.004 against a limit of 14 becomes 1400 against
  // 1400 and passes.
  if (ip54 >= 0.0 && ToCentimetres(ip54) > ToCentimetres(limit)) {
    const int centimetres = ToCentimetres(limit);
    // For example, 1400 cm prints as "14 m", and 1405 cm prints as "14" + m_decimal + "05 m", with
    // the cents padded to two digits.
    QString maximum =
        centimetres % 100 == 0
            ? QStringLiteral("%1 %2 m").arg(StringQText(kMsgIp54TooLong)).arg(centimetres / 100)
            : QStringLiteral("%1 %2%3%4 m")
                  .arg(StringQText(kMsgIp54TooLong))
                  .arg(centimetres / 100)
                  .arg(QLatin1Char(m_decimal))
                  .arg(centimetres % 100, 2, 10, QLatin1Char('0'));
    problem = maximum;
    return kMsgIp54TooLong;
  }
  return 0;
}

void CLinearLineEditor::StoreBody() {
  CLinearLine& line = Line();
  const CLinearConfig::OptionTable table = m_config.LineOptionTable(line);
  // Both halves start from the stored slot 28, so a half with no row on the page keeps its value.
  int low = Slot28Low(line.Slots[28]);
  int high = Slot28High(line.Slots[28]);
  bool slot28 = false;
  for (const BodyRow& row : m_rows) {
    if (auto* check = qobject_cast<QCheckBox*>(row.field)) {
      if (row.slot == 28) low = check->isChecked() ? 1 : 0, slot28 = true;
      else if (row.slot == kSlot28High) high = check->isChecked() ? 1 : 0, slot28 = true;
      else line.Slots[static_cast<std::size_t>(row.slot)] = check->isChecked() ? 1 : 0;
      continue;
    }
    bool ok = false;
    double value = FieldNumber(row.slot, ok);
    if (row.kind == RowKind::Count)
      line.Slots[static_cast<std::size_t>(row.slot)] = static_cast<int>(value);
    else if (row.kind == RowKind::Step && m_slot24Step)
      line.Slots[24] =
          (line.Slots[24] & ~0xFF00) | ((static_cast<int>(std::lround(value * 10.0)) & 0xFF) << 8);
    else line.Slots[static_cast<std::size_t>(row.slot)] = ToCentimetres(value);
  }
  // Slot 28 is repacked only when a row for one of its halves was seen.
  if (slot28) line.Slots[28] = PackSlot28(low, high);
  // Slots 11 and 12 are taken from the option table entry minus one.
  for (int s : {11, 12})
    line.Slots[static_cast<std::size_t>(s)] = table[static_cast<std::size_t>(s)] - 1;
  if (line.Slots[15] >= 0) line.Slots[25] = line.Slots[15];
  // On QFP lines, slot 21 mirrors slot 9 whenever slot 9 is not negative.
  if (line.Product == kProductQFP && line.Slots[9] >= 0) line.Slots[21] = line.Slots[9];
}
