/*
 * Keeps a run's device list, its length records, its reference index and its bill of materials in
 * step. Listing a device appends it to m_devices, files it in m_refIndex, marks the bill stale and
 * books what it holds. Removing a device undoes these steps. While m_bookings is set, bookings
 * collect in that batch; otherwise they go straight to m_bom. A length record exists for each
 * calibre and variant, and its reference carries the formatted total length, so changing the
 * length renames the record's bill line as well.
 */
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "model/props/dimension.h"
#include "model/run/run.h"
#include "model/bom/booking_batch.h"
#include "model/element/device_removal_batch.h"
#include "model/document/run_document.h"

#include "platform/text_conversions.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kDeviceList = CRunRefIndex::kDeviceList;
constexpr int kLengthList = CRunRefIndex::kLengthList;

// Saturates rather than wraps: 3,000,000,000 becomes 2,147,483,647 and -3,000,000,000 becomes
// -2,147,483,648.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Elements of another run are ignored; rekeying lets later lookups by the new reference find the
// element.
void CRun::OnReferenceChanged(CDev& element) {
  if (element.GetRun() != this) return;
  m_refIndex.Rekey(element);
  MarkBillStale();
}

int CRun::FindDeviceIndex(const CDev* element) const {
  // Outward from where the last search ended, nearest first on either side: a rebuild
  // takes its joints out in list order, each a little further on, and placing at the end
  // of a run takes out an element just before the last one found; neither may walk the
  // whole list for each.
  const std::size_t count = m_devices.size();
  // The list may have shrunk since the last search, so the start is clamped to its size.
  const std::size_t from = std::min(m_deviceSearchFrom, count);
  const auto found = [&](std::size_t i) {
    if (m_devices[i] != element) return false;
    m_deviceSearchFrom = i;
    return true;
  };
  // Reaching max(from, count - from) covers both ends: with count 10 and from 7, the right side
  // checks 7 to 9 and the left side checks 6 down to 0. An empty list checks nothing and returns
  // -1.
  for (std::size_t distance = 0; distance <= std::max(from, count - from); ++distance) {
    if (from + distance < count && found(from + distance)) return static_cast<int>(from + distance);
    // Distance 0 was already checked on the right, and distance <= from keeps the index from going
    // below zero.
    if (distance > 0 && distance <= from && found(from - distance))
      return static_cast<int>(from - distance);
  }
  return -1;
}

void CRun::AddDevice(CDev* element) {
  // Elements this run does not own are ignored.
  if (OwnsElement(element)) ListDevice(*element);
}

void CRun::ListDevice(CDev& owned) {
  CDev* element = &owned;
  // An element filed as a length record leaves m_lengths and the index before it is listed as a
  // device.
  if (element->m_listed == 2) {
    const auto it = std::find(m_lengths.begin(), m_lengths.end(), element);
    if (it != m_lengths.end()) m_lengths.erase(it);
    m_refIndex.Erase(*element);
    MarkBillStale();
  }
  // Only an unlisted element is appended, so listing the same device again adds no second entry.
  if (element->m_listed == 0) {
    m_devices.push_back(element);
    m_refIndex.Insert(*element, kDeviceList);
    MarkBillStale();
  }
  BookDevice(*element);
}

void CRun::BookDevice(CDev& element) {
  // An accessory record is booked with its quantity by whoever made or read it.
  if (element.GetKind() == CDev::kAccessory) return;
  // An element that holds nothing adds no bill line.
  if (HeldQuantity(element) <= 0) return;
  // While a run is read its listed elements book by their index key, which the elements
  // of one reference share: the batch finds their line without hashing each text again.
  if (m_bookings != nullptr) m_bookings->Add(element.GetReference(), 1, element.m_indexKey);
  else BookHeld(element.GetReference(), 1);
}

// During a read the quantity waits in the batch instead of reaching the bill line by line.
void CRun::BookHeld(std::string_view reference, std::int64_t quantity) {
  if (m_bookings != nullptr) {
    m_bookings->Add(reference, quantity);
  } else {
    m_bom->AddHeldQuantity(reference, quantity);
  }
}

std::int64_t CRun::HeldQuantity(const CDev& record) const {
  const int kind = record.GetKind();
  // A length record holds 1. An accessory holds its Style2 count, with 0 read as 1. Any other
  // unbooked element holds 0.
  if (record.m_listed == kLengthList + 1) return 1;
  if (kind == CDev::kAccessory) return record.GetStyle2() == 0 ? 1 : record.GetStyle2();
  if (record.GetBooked() == 0) return 0;
  if (kind == CDev::kEnd || (kind >= CDev::kElbow && kind <= CDev::kInLineVariant)) return 1;
  // For the remaining kinds, only an active element whose reference is not the kind's own text
  // holds one.
  return record.IsActive() && !IsKindText(record.GetReference(), kind, record.GetVariant()) ? 1 : 0;
}

void CRun::RemoveDevice(CDev* element) {
  // Only a device listed in this run is taken out.
  if (element == nullptr || element->m_listed != 1 || element->GetRun() != this) return;
  // During a removal batch, the batch takes the device out, so the list is closed up once for the
  // whole batch.
  if (m_deviceRemovals != nullptr) {
    m_deviceRemovals->Leave(*element);
  } else if (const int index = FindDeviceIndex(element); index >= 0) {
    m_devices.erase(m_devices.begin() + index);
  }
  m_refIndex.Erase(*element);
  MarkBillStale();
  const int kind = element->GetKind();
  // The bill loses a unit only for booked kinds from kEnd through kJoint, with straights excluded.
  if (kind != CDev::kStraight && kind >= CDev::kEnd && kind <= CDev::kJoint &&
      element->GetBooked() != 0) {
    m_bom->RemoveRefQuantity(element->GetReference(), 1);
  }
}

int CRun::FindLengthRecord(std::string_view rating, int variantIndex) const {
  // The search runs from the back, so the last matching record wins; -1 means there is none.
  for (std::size_t i = m_lengths.size(); i-- > 0;) {
    const CDev* record = m_lengths[i];
    if (record->GetCalibre() == rating && record->GetVariantIndex() == variantIndex)
      return static_cast<int>(i);
  }
  return -1;
}

std::string CRun::GetLengthReference(int variantIndex, double length) const {
  static const CDimension kMetric = CDimension::Metric();
  // Units come from the document, or are metric when the run has none.
  const CDimension& units = m_document != nullptr ? m_document->GetUnits() : kMetric;
  return GetKindText(CDev::kStraight, variantIndex) + " - " + units.FormatScaled(length);
}

void CRun::AddLengthToBOM(std::string_view rating, std::int64_t length, int variantIndex) {
  const int index = FindLengthRecord(rating, variantIndex);
  if (index >= 0) {
    CDev* record = m_lengths[static_cast<std::size_t>(index)];
    // Example: a record of 1500 with -1500 added gives a total of 0. The reference is re-formatted
    // for 0, the line is renamed, then its quantity is removed and the record deleted.
    const std::int32_t total = ClampToInt32(record->GetBookedLength() + length);
    const std::string oldReference = record->GetReference();
    record->SetReference(GetLengthReference(variantIndex, total));
    record->SetEdited();
    m_bom->RenameLine(oldReference, record->GetReference());
    if (total == 0) {
      m_bom->RemoveRefQuantity(record->GetReference(), 1);
      DeleteElement(record);
    } else {
      record->SetBookedLength(total);
    }
    return;
  }
  // Nothing to book yet; a record of no length would only add an empty line.
  if (length == 0) return;
  // A variant whose straight kind text contains " #[" gets no length record.
  if (GetKindText(CDev::kStraight, variantIndex).find(" #[") != std::string::npos) return;
  CDev* record = NewElement();
  record->SetKind(CDev::kLengthRecord);
  record->SetVariantIndexBoth(variantIndex);
  record->SetEdited();
  record->SetActive(1);
  record->SetCalibre(std::string(rating));
  record->SetBookedLength(ClampToInt32(length));
  record->SetReference(GetLengthReference(variantIndex, record->GetBookedLength()));
  m_lengths.push_back(record);
  m_refIndex.Insert(*record, kLengthList);
  MarkBillStale();
  m_bom->AddHeldQuantity(record->GetReference(), 1);
}

void CRun::RenameLengthRecords() {
  // Each reference is re-formatted, for example after the units change, and its bill line follows
  // it.
  for (CDev* record : m_lengths) {
    const std::string oldReference = record->GetReference();
    record->SetReference(GetLengthReference(record->GetVariantIndex(), record->GetBookedLength()));
    record->SetEdited();
    m_bom->RenameLine(oldReference, record->GetReference());
  }
}

void CRun::ReplaceReference(std::string_view oldReference, std::string_view newReference) {
  std::vector<CDev*> devices;
  // The index may return devices that share a key, so only active devices with exactly this
  // reference are gathered before any of them is renamed.
  for (const auto& [stamp, device] : m_refIndex.Find(oldReference, kDeviceList)) {
    if (device->IsActive() && device->GetReference() == oldReference) devices.push_back(device);
  }
  // Copied, because the view may point into a reference that is about to change; each renamed
  // device moves one unit from the old line to the new one.
  const std::string oldText(oldReference);
  for (CDev* device : devices) {
    device->SetReference(std::string(newReference));
    m_bom->RemoveRefQuantity(oldText, 1);
    m_bom->AddHeldQuantity(newReference, 1);
  }
}
