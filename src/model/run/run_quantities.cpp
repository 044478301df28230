/*
 * Looks up a run's records by reference through m_refIndex, first in the device list and then in
 * the length list. Inactive accessory records added by hand make up the difference when a bill
 * quantity is set above what the records hold, and are reduced when it is set below. The chain is
 * walked depth-first from its start element, and each element is emitted after all of its faces.
 * GetRecordOrder lays the records out as the start marker, the length records, that walk, and then
 * the accessories and tap-off units. RebuildLengthRecords deletes every length record and books
 * the lengths again from an element walk.
 */
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "model/element/element_iterator.h"
#include "model/bom/ref_quantity_batch.h"
#include "model/run/run.h"
#include "geometry/pointer_map.h"

#include "platform/text_conversions.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr int kDeviceList = CRunRefIndex::kDeviceList;
constexpr int kLengthList = CRunRefIndex::kLengthList;

// -5 becomes 0, and anything above 4,294,967,295 stops there.
std::uint32_t SaturatedQuantity(std::int64_t value) {
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

CDev* CRun::FindManualRecord(std::string_view trimmed) const {
  // When several match, the last one in index order wins.
  CDev* last = nullptr;
  for (const auto& [stamp, device] : m_refIndex.Find(trimmed, kDeviceList)) {
    if (device->IsManualRecord()) last = device;
  }
  return last;
}

void CRun::RemoveManualQuantity(std::string_view reference, std::int64_t count) {
  // Example: a record of 5 with 2 removed keeps 3; with 5 or more removed, the record is deleted.
  if (count < 1) return;
  CDev* record = FindManualRecord(TrimBlanks(reference));
  if (record == nullptr) return;
  const std::int64_t quantity = record->GetStyle2();
  if (quantity > count) {
    record->SetStyle2(SaturatedQuantity(quantity - count));
    return;
  }
  DeleteElement(record);
}

void CRun::AddManualQuantity(std::string_view reference, std::int64_t count) {
  if (count < 1) return;
  const std::string_view trimmed = TrimBlanks(reference);
  if (CDev* record = FindManualRecord(trimmed)) {
    record->SetStyle2(SaturatedQuantity(static_cast<std::int64_t>(record->GetStyle2()) + count));
    return;
  }
  CDev* record = NewElement();
  record->SetKind(CDev::kAccessory);
  record->SetReference(std::string(reference));
  // Inactive, so CountByRef leaves it out, while HeldQuantity still counts its Style2 quantity.
  record->SetActive(0);
  record->SetStyle2(SaturatedQuantity(count));
  record->SetEdited();
  // The exact, untrimmed reference is tried first; the trimmed match serves only when that finds
  // nothing.
  const CDev* model = m_refIndex.First(reference, kDeviceList);
  if (model == nullptr) {
    // Any record whose trimmed reference matches lends its properties.
    for (int list : {kDeviceList, kLengthList}) {
      for (const auto& [stamp, device] : m_refIndex.Find(trimmed, list)) {
        if (device != record) {
          model = device;
          break;
        }
      }
      if (model != nullptr) break;
    }
  }
  if (model != nullptr && model != record) {
    for (const auto& prop : model->GetPropArray())
      record->SetPropValue(prop->GetName(), prop->GetValue());
  }
  AddDevice(record);
}

void CRun::SetRefQuantity(std::string_view reference, std::int64_t quantity) {
  // While a batch is collecting, the reference is only noted and no records change.
  if (m_refQuantities != nullptr) {
    m_refQuantities->Add(reference);
    return;
  }
  // Counted by the rule that books the records, so that a quantity the records book
  // is one they hold, and a load never makes records.
  std::int64_t held = 0;
  for (int list : {kDeviceList, kLengthList}) {
    for (const auto& [stamp, record] : m_refIndex.Find(reference, list))
      held += HeldQuantity(*record);
  }
  // Example: records that hold 3 with a quantity of 5 get 2 added by hand; with a quantity of 1, 2
  // are taken from the manual record.
  if (held > quantity) RemoveManualQuantity(reference, held - quantity);
  else if (held < quantity) AddManualQuantity(reference, quantity - held);
}

std::int64_t CRun::CountByRef(std::string_view reference) const {
  std::int64_t count = 0;
  for (int list : {kDeviceList, kLengthList}) {
    for (const auto& [stamp, device] : m_refIndex.Find(reference, list)) {
      if (!device->IsActive() || device->GetReference() != reference) continue;
      // Tap-off units count only when m_partsState is not 0.
      if (device->GetKind() == CDev::kTapOff && m_partsState == 0) continue;
      ++count;
    }
  }
  return count;
}

const CDev* CRun::FirstRecordOf(std::string_view reference) const {
  const CDev* device = m_refIndex.First(reference, kDeviceList);
  return device != nullptr ? device : m_refIndex.First(reference, kLengthList);
}

std::optional<std::string> CRun::GetDevicePropByRef(std::string_view reference,
                                                    std::string_view field) const {
  const CDev* device = FirstRecordOf(reference);
  if (device == nullptr) return std::nullopt;
  return device->GetFieldText(field);
}

const CDev* CRun::FirstRecordOf(std::string_view reference, CBOMKeptRecord& kept) const {
  // The lists' mark changes with any element filed or unfiled, renamed included, so the
  // kept record is still the first of its own reference; the line's may have changed.
  const std::uint64_t lists = m_refIndex.GetState();
  // The kept record serves only while the index state is unchanged and its reference still
  // matches.
  if (kept.lists == lists && kept.record->GetReference() == reference) return kept.record;
  const CDev* device = FirstRecordOf(reference);
  kept = {device != nullptr ? lists : 0, device};
  return device;
}

void CRun::GetDevicePropsByRef(std::string_view reference, CBOMKeptRecord& kept,
                               std::span<const std::string_view> fields,
                               std::span<std::optional<std::string>> values) const {
  const CDev* device = FirstRecordOf(reference, kept);
  if (device != nullptr) return device->GetFieldTexts(fields, values);
  // Only the first fields.size() values are cleared; any further ones are left as they were.
  for (std::optional<std::string>& value : values.first(fields.size())) value.reset();
}

bool CRun::SetDevicePropByRef(std::string_view reference, std::string_view field,
                              std::string_view value) {
  std::vector<CDev*> targets;
  for (int list : {kDeviceList, kLengthList}) {
    for (const auto& [stamp, device] : m_refIndex.Find(reference, list)) {
      if (device->GetReference() == reference) targets.push_back(device);
    }
  }
  // The texts may be views into a record about to change.
  const std::string name(field);
  const std::string text(value);
  bool all = true;
  // The call comes before && all, so every target is still tried after a failure. The result is
  // true only if all targets accept, and also when there are none.
  for (CDev* device : targets) all = device->SetFieldText(name, text) && all;
  return all;
}

const CBitmapDesc* CRun::GetPartRecordFieldByRef(std::string_view reference) const {
  const CDev* device = m_refIndex.First(reference, kDeviceList);
  // Same order as FirstRecordOf: device list first, then length list.
  if (device == nullptr) device = m_refIndex.First(reference, kLengthList);
  return device != nullptr ? device->GetPartRecordField() : nullptr;
}

bool CRun::IsChainStart(const CDev& device) {
  return device.GetKind() == CDev::kEnd && device.IsActive() &&
         device.GetBackNeighbour() == nullptr;
}

CDev* CRun::GetFirstElement() const {
  // Searched from the back, so the last listed start is returned, the same one the archive
  // writer's plan keeps.
  for (std::size_t i = m_devices.size(); i-- > 0;) {
    if (IsChainStart(*m_devices[i])) return m_devices[i];
  }
  return nullptr;
}

// Kinds from kEnd up to, but not including, kLengthRecord.
bool CRun::IsChainKind(int kind) { return kind >= CDev::kEnd && kind < CDev::kLengthRecord; }

std::vector<CDev*> CRun::GetChainWalk(const CDev& start) const {
  std::vector<CDev*> order;
  order.reserve(m_devices.size());
  struct Frame {
    CDev* element;
    int face;
  };
  // Iterative depth-first walk. An element is emitted once all its faces are done, so the start
  // comes last.
  std::vector<Frame> stack{{const_cast<CDev*>(&start), 0}};
  // A flat table: a refresh of the labels walks every run of the layout.
  CPointerMap<CDev, bool> seen;
  // Marking each element seen stops a loop in the chain from being walked twice.
  seen.Reserve(m_devices.size());
  seen[&start] = true;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.face >= CDev::kFaceCount) {
      order.push_back(frame.element);
      stack.pop_back();
      continue;
    }
    // The face is advanced before push_back, which may move the stack and leave frame dangling.
    const int face = frame.face++;
    // The back face leads toward the element's parent, so it is not followed.
    if (face == frame.element->GetBackFace()) continue;
    CDev* neighbour = frame.element->GetNeighbour(face);
    if (neighbour == nullptr || !IsChainKind(neighbour->GetKind())) continue;
    bool& met = seen[neighbour];
    if (!met) {
      met = true;
      stack.push_back({neighbour, 0});
    }
  }
  return order;
}

std::vector<CDev*> CRun::GetChainOrder(const CDev* start) const {
  if (start == nullptr) start = GetFirstElement();
  // A run without a start gives an empty order, even when it has accessories or tap-off units.
  if (start == nullptr) return {};
  std::vector<CDev*> order = GetChainWalk(*start);
  AppendDevicesOutsideChain(order);
  return order;
}

void CRun::AppendDevicesOutsideChain(std::vector<CDev*>& order) const {
  for (CDev* device : m_devices) {
    if (device->GetKind() == CDev::kAccessory || device->GetKind() == CDev::kTapOff)
      order.push_back(device);
  }
}

std::size_t CRun::RecordsBeforeChain() const {
  // The marker counts only when the archived flag bits are clear and a marker exists, the same
  // test as WritesStartMarker.
  const bool marker = (m_flags & kArchivedFlagsMask) == 0 && m_startMarker != nullptr;
  return m_lengths.size() + (marker ? 1 : 0);
}

std::vector<CDev*> CRun::GetRecordOrder() const {
  std::vector<CDev*> order;
  order.reserve(m_devices.size() + m_lengths.size() + 1);
  if (RecordsBeforeChain() > m_lengths.size()) order.push_back(m_startMarker);
  order.insert(order.end(), m_lengths.begin(), m_lengths.end());
  if (const CDev* start = GetFirstElement()) {
    const std::vector<CDev*> walk = GetChainWalk(*start);
    order.insert(order.end(), walk.begin(), walk.end());
  }
  AppendDevicesOutsideChain(order);
  return order;
}

void CRun::RebuildLengthRecords(int allowedVariantMask) {
  const std::string fallback = GetPropText("DroitParDefaut");
  // Without the DroitParDefaut property, nothing is rebuilt.
  if (fallback.empty()) return;
  const int fallbackIndex = TextToInt(fallback);
  // Each DeleteElement takes the record out of m_lengths, which is what ends the loop.
  while (!m_lengths.empty()) {
    CDev* record = m_lengths.back();
    m_bom->RemoveRefQuantity(record->GetReference(), 1);
    DeleteElement(record);
  }
  CElementIterator walk = IterateElements(false);
  std::unordered_set<const CDev*> booked;
  for (CDev* element = walk.Next(); element != nullptr; element = walk.Next()) {
    // A branch node comes back once per further branch; its length counts once.
    if (!booked.insert(element).second) continue;
    // With the calibre cleared, lengths are summed under an empty rating, one record for each
    // variant.
    element->SetCalibre(std::string());
    // Example: mask 0b101 allows variants 0 and 2, so an element of variant 1 takes the fallback
    // index.
    if ((allowedVariantMask & (1 << element->GetVariantIndex())) == 0) {
      element->SetVariantIndexBoth(fallbackIndex);
    }
    AddLengthToBOM(element->GetCalibre(), element->GetBookedLength(), element->GetVariantIndex());
  }
}
