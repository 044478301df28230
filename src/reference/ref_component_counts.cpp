/*
 * Turns a reference line's length, fixing spacing and sections into component counts.
 * ComputeComponentCounts picks the passes by which: 0 runs them all, 1 counts feeds, 2 straights
 * and 3 fixings, while 5 only redistributes item slots of kinds 1 and 2. The passes write to the
 * edit controls through SetComponentCount or to the line's components through StoreComponent. Both
 * clamp to the range 0 to kMaxCount and raise m_overflow past it, which ComputeComponentCounts
 * reports once and then clears.
 */
#include <algorithm>
#include <cstdint>

#include "app/message_text.h"
#include "linear/linear_notifier.h"
#include "reference/ref_line_edit.h"
#include "reference/ref_messages.h"

using Count = std::int64_t;

namespace {

bool IsQpWide(int kind) { return kind == 4 || kind == 8 || kind == 7; }

// The element lengths of a QYX line, in centimetres.
constexpr Count kQyxElement = 306, kQyxComplement = 153;

Count Divide(Count value, Count divisor) { return divisor > 0 ? value / divisor : 0; }

}  // namespace

// Returns the part beyond whole metres: 250 gives 50 centimetres, and zero or less gives none.
int CRefLineEditContext::QyxExtraCentimetres(std::int32_t component36) {
  if (component36 <= 0) return 0;
  return component36 % 100;
}

void CRefLineEditContext::SetComponentCount(int component, Count value) {
  if (value > kMaxCount) m_overflow = true;
  // Negative counts become 0 without raising the overflow.
  const int held = static_cast<int>(std::clamp<Count>(value, 0, kMaxCount));
  const bool qfp = Kind() == 0;
  auto chosen = [&](RefFamily family) { return ChoiceOf(family) == component; };
  int control = 0;
  // Each component maps to the edit control of its family, mostly only when it is that family's
  // current choice; a component that matches no family leaves the edits unchanged.
  if ((component <= 1 || (component >= 28 && component <= 31)) && chosen(kFamilyFeed))
    control = kEditFeedCount;
  else if (component == 2) control = kEditEndClosureCount;
  else if (component >= 3 && component <= (qfp ? 8 : 5) && chosen(kFamilyStraight))
    control = kEditStraightCount;
  else if (!qfp && (component == 6 || component == 7) && chosen(kFamilyComplement))
    control = kEditComplementCount;
  else if (component == 8 && (Kind() == 1 || Kind() == 2)) control = kEditComponent8Count;
  else if (((component >= 9 && component <= 12) || component == 44) && chosen(kFamilyFixing))
    control = kEditFixingCount;
  else if (component >= 13 && component <= 15 && chosen(kFamilyLuminaireFixing))
    control = kEditLuminaireFixingCount;
  if (control != 0) edits[control] = held;
}

void CRefLineEditContext::StoreComponent(int component, Count value) {
  if (value > kMaxCount) m_overflow = true;
  m_line.components[static_cast<std::size_t>(component)] =
      static_cast<std::int32_t>(std::clamp<Count>(value, 0, kMaxCount));
}

void CRefLineEditContext::AddToComponent(const std::vector<int>& table, int component,
                                         Count amount) {
  // Component 0, components out of range and components not offered are skipped, so section codes
  // that map to 0 add nothing.
  if (component <= 0 || component >= CRefLine::kComponentCount || !Offered(table, component))
    return;
  StoreComponent(component, m_line.components[static_cast<std::size_t>(component)] + amount);
}

void CRefLineEditContext::ComputeComponentCounts(int which) {
  if (Kind() < 0 || Kind() >= kRefProductCount) return;
  const std::vector<int> table = GetChoiceTable(1);
  m_overflow = false;
  if (which == 0 || which == 1) CountFeed(table, which);
  if (which == 0 || which == 2) CountStraight(table);
  if (which == 0 || which == 3) CountFixings(table, which);
  if (which == 0 && Kind() == 0 && !m_line.sections.empty()) CountQfpSections(table);
  if (which == 0 && Kind() == 0 && m_line.sections.empty() && m_line.lineMode <= 9)
    CountQfpWithoutSections(table);
  if (m_overflow && m_notifier) m_notifier->ShowMessage(StringText(32165));
  m_overflow = false;
  if (which == 0) UpdateItemSlots();
  if (which == 5 && (Kind() == 1 || Kind() == 2)) DistributeItemSlots(5, true, true);
}

void CRefLineEditContext::CountFeed(const std::vector<int>& table, int which) {
  const int feed = ChoiceOf(kFamilyFeed), k = Kind();
  if (which == 0 && Offered(table, feed)) SetComponentCount(feed, 1);
  if (!Offered(table, 2)) return;
  // A doubled feed takes two end closures instead of one.
  const bool doubled = (IsQpWide(k) && feed == 1) ||
                       ((k == 1 || k == 2) && m_config.SpecialMode() == 2 && feed == 28);
  SetComponentCount(2, doubled ? 2 : 1);
}

void CRefLineEditContext::MeasureStraight(const std::vector<int>& table, StraightRun& run) {
  const int k = Kind(), special = m_config.SpecialMode(), straight = ChoiceOf(kFamilyStraight);
  const bool qy = k == 1 || k == 2;
  if (k == 0) {
    run.count = run.length;
    return;
  }
  if (k == kRefProductQYX) {
    // 12 m gives 1200 / 306 = 3 elements and leaves 282 cm for CountComplements.
    run.count = run.centimetres / kQyxElement;
    return;
  }
  const bool complementOffered = Offered(table, ChoiceOf(kFamilyComplement));
  // Component 3 is the 5 m element of QPA, QPC and the APOD QPA, and of QYA and QYB in
  // the special mode 2; every other straight is 3 m long.
  const bool fiveMetres = straight == 3 && ((qy && special == 2) || IsQpWide(k));
  run.step = fiveMetres ? 5 : 3;
  if (qy && (special == 1 || special == 2)) {
    const Count entered = run.length;
    // In special modes 1 and 2 the length is rounded up to whole elements. For 5 m elements with
    // complements offered, a rise of more than 1 is then cut by 2: 7 m rounds up to 10 and drops
    // to 8, which is one 5 m element and a rest of 3.
    run.length = (run.length + run.step - 1) / run.step * run.step;
    if (run.step == 5 && complementOffered && run.length - entered > 1) run.length -= 2;
  }
  run.count = run.length / run.step;
  // A rest of 1 m is left to complements: 7 m of 3 m elements counts 1 element, leaving 4 m for
  // two 2 m complements.
  if (run.count > 0 && run.length % run.step == 1 && complementOffered) --run.count;
}

// The elements that go on component 8 (QYA and QYB): all without a count, else those
// between the luminaires when they are far enough apart.
Count CRefLineEditContext::Component8Share(Count elements) const {
  if (count <= 0) return elements;
  // q is three times the elements per luminaire. With 10 elements and a count of 2, q is 15 and 10
  // - 9 / 5 - 1 = 8 elements go on component 8; fewer than two elements per luminaire give none.
  const Count q = 3 * elements / count;
  if (q < 6 || elements <= 1 || m_line.components[8] < 0) return 0;
  return elements - (elements - 1) / (q / 3) - 1;
}

Count CRefLineEditContext::CountComplements(const std::vector<int>& table, const StraightRun& run) {
  const int k = Kind();
  if (k == 0 || !Offered(table, ChoiceOf(kFamilyComplement))) return 0;
  Count complements = 0;
  if (k == kRefProductQYX) {
    // 12 m leaves 1200 - 918 = 282 cm, which makes one 153 cm complement.
    complements = (run.centimetres - run.count * kQyxElement) / kQyxComplement;
  } else {
    const Count rest = run.length - run.step * run.count;
    // A rest divisible by 3 takes 3 m complements, any other rest takes 2 m ones, so a rest of 4
    // gives 2.
    if (rest != 0 && rest % 3 == 0) {
      complements = rest / 3;
      if (IsQpWide(k)) Choice(kFamilyComplement) = 7;
    } else {
      complements = rest / 2;
    }
  }
  SetComponentCount(ChoiceOf(kFamilyComplement), complements);
  return complements;
}

CRefLineEditContext::RunMeasure CRefLineEditContext::MeasureRun() {
  const std::vector<int> table = GetChoiceTable(1);
  StraightRun run;
  run.length = std::max(0, m_line.length);
  run.centimetres = run.length * 100 + QyxExtraCentimetres(m_line.components[36]);
  RunMeasure measure{run.centimetres, 100};
  // With a short choice table, or for QFP, the run is its centimetres in steps of 100.
  if (table.size() < CRefConfig::kStateCount || Kind() == 0) return measure;
  if (Kind() == kRefProductQYX) return {run.centimetres, kQyxElement};
  MeasureStraight(table, run);
  // Returns the rounded length, not the entered one: 7 m of 5 m elements in special mode 2, with
  // complements offered, gives 800 cm in steps of 500.
  return {run.length * 100, run.step * 100};
}

void CRefLineEditContext::CountStraight(const std::vector<int>& table) {
  const int k = Kind();
  // The choice is reset to 6 on each pass, because CountComplements may switch it to 7 and it
  // would otherwise stay there.
  if (IsQpWide(k)) Choice(kFamilyComplement) = 6;
  StraightRun run;
  run.length = std::max(0, m_line.length);
  run.centimetres = run.length * 100 + QyxExtraCentimetres(m_line.components[36]);
  const int straight = ChoiceOf(kFamilyStraight);
  if (Offered(table, straight)) {
    MeasureStraight(table, run);
    Count c8 = 0;
    if ((k == 1 || k == 2) && Offered(table, 8)) {
      c8 = Component8Share(run.count);
      SetComponentCount(8, c8);
    }
    // Elements put on component 8 are taken off the straight count, so each element counts only
    // once.
    SetComponentCount(straight, run.count - c8);
  }
  const Count complements = CountComplements(table, run);
  // Joints are counted only for kinds 4 and 8. Connection 5 has one joint per element and
  // complement, connection 6 has count divided by the step, and other connections have none;
  // component 39 is zero when it is not offered.
  if (k != 4 && k != 8) return;
  Count joints = 0;
  if (m_line.connection == 5) joints = run.count + complements;
  if (m_line.connection == 6) joints = Divide(count, run.step);
  StoreComponent(39, Offered(table, 39) ? joints : 0);
}

void CRefLineEditContext::CountFixings(const std::vector<int>& table, int which) {
  const int fixing = ChoiceOf(kFamilyFixing);
  if (Offered(table, fixing) && (which == 0 || which == 3)) {
    // 10 m with a spacing of 250 cm gives 1000 / 250 + 1 = 5 fixings.
    const Count spacing = m_line.fixingSpacing;
    // A line without a spacing has no fixing to count rather than a division by zero.
    const Count fixings = spacing > 0 ? Count{std::max(0, m_line.length)} * 100 / spacing + 1 : 0;
    SetComponentCount(fixing, fixings);
  }
  if (which != 0) return;
  const int luminaire = ChoiceOf(kFamilyLuminaireFixing);
  if (Offered(table, luminaire)) {
    // Line mode 1 takes two luminaire fixings per count.
    SetComponentCount(luminaire, m_line.lineMode == 1 ? Count{count} * 2 : Count{count});
  } else if (m_line.lineMode == 3) {
    for (int c = 13; c <= 15; ++c) SetComponentCount(c, 0);
  }
}

void CRefLineEditContext::CountQfpSections(const std::vector<int>& table) {
  static constexpr std::array<int, 10> kTableA = {0, 0, 30, 31, 32, 33, 0, 34, 0, 35};
  static constexpr std::array<int, 6> kTableB = {0, 24, 0, 25, 0, 26};
  // Table B continues into table A: codes from 6 on read A from its start.
  auto a = [](int code) { return code >= 0 && code < 10 ? kTableA[code] : 0; };
  auto b = [&](int code) { return code >= 0 && code < 6 ? kTableB[code] : a(code - 6); };
  const bool mode10 = m_line.lineMode == 10;
  // Clears components 24 to 36 before the sections add up, keeping 29 in mode 10.
  for (int c = 24; c <= 36; ++c)
    if (!(mode10 && c == 29)) m_line.components[static_cast<std::size_t>(c)] = 0;
  for (const CRefLineSection& section : m_line.sections) {
    const auto& v = section.values;
    const Count sa = v[0], sb = v[1], n = v[2];
    const int w = v[4], e = v[5], p = v[6], q = v[7], r = v[8], t = v[9];
    auto x = [&](int code) { return w == 1 ? a(code) : b(code); };
    // A w of 1 reads codes from table A, any other w from table B; a code past a table's end gives
    // 0.
    AddToComponent(table, x(p), n);
    if (sb > 0) AddToComponent(table, x(r), n);
    if (mode10) {
      // In mode 10 each piece past the first counts: an sa of 3 with an n of 2 adds 4 to component
      // 28.
      if (sa > 1) AddToComponent(table, 28, n * (sa - 1));
      if (sb > 1) AddToComponent(table, 28, n * (sb - 1));
      if (q != 0 && sa > 1) AddToComponent(table, a(q), n * (sa - 1));
      if (t != 0 && sb > 1) AddToComponent(table, a(t), n * (sb - 1));
      if (e == 2) AddToComponent(table, 36, (sa + sb) * n);
      continue;
    }
    // Outside mode 10 each side adds n once: a count of 2 goes on 28 when 28 is offered, any other
    // count above 1 on 29.
    if (sa > 1) AddToComponent(table, Offered(table, 28) && sa == 2 ? 28 : 29, n);
    if (sb > 1) AddToComponent(table, Offered(table, 28) && sb == 2 ? 28 : 29, n);
    if (q != 0 && sa > 0) AddToComponent(table, a(q), n * sa);
    if (t != 0 && sb > 1) AddToComponent(table, a(t), n * sb);
  }
}

void CRefLineEditContext::CountQfpWithoutSections(const std::vector<int>& table) {
  const bool mode2 = m_line.lineMode == 2;
  for (int c = 21; c <= 36; ++c)
    if (!mode2 || (c >= 24 && c != 28)) m_line.components[static_cast<std::size_t>(c)] = 0;
  // Only mode 2 with a negative first QFP position or a negative state 48 goes on, putting count
  // on the first offered of 25, 24 and 26.
  if (!mode2 || (m_config.QfpPositions()[0] >= 0 && State48(table) >= 0)) return;
  for (int c : {25, 24, 26})
    if (Offered(table, c)) {
      StoreComponent(c, count);
      return;
    }
}
