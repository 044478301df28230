/*
 * Writes each element record by walking CRecordNesting with a local visitor that turns the walk's
 * Head, Face, Linked and Tail callbacks into archive writes, so a nested neighbour's whole record
 * sits between its parent's face bytes. The head holds properties, kind, style words, reference,
 * lengths, calibre, position, offsets and boxes; the tail holds the current-element flag and the
 * document's annotations. Chain indexes for tap-off units and the run's kind texts are built on
 * first need and cached in the writer, so they stay right only while the run does not change.
 */
#include "model/element/element_record_writer.h"

#include "platform/archive.h"
#include "model/element/dev.h"
#include "model/element/element_record_form.h"
#include "model/run/run.h"
#include "model/document/run_document.h"

#include <vector>

// For each face the stream gets the free-face byte, then a link byte, and when that byte is 1 the
// neighbour's full record follows before the next face.
void CElementRecordWriter::Write(const CDev& root, bool alone) {
  struct CWriting {
    CElementRecordWriter& writer;
    void Head(const CDev& element) { writer.WriteHead(element); }
    void Face(const CDev& element, int face) {
      writer.m_archive.WriteByte(static_cast<std::uint8_t>(element.GetFreeFace(face)));
    }
    void Linked(bool nested) { writer.m_archive.WriteByte(nested ? 1 : 0); }
    void Tail(const CDev& element) { writer.WriteTail(element); }
  } writing{*this};
  m_nesting.Walk(root, alone, writing);
}

void CElementRecordWriter::WriteHead(const CDev& element) {
  // With the style property, the variant travels as a STYLE property on a temporary copy of the
  // properties, and the low byte of both style words is masked off below.
  const bool styleProperty = ElementRecordForm::StoresStyleProperty(element);
  if (styleProperty) {
    CObjWithProp props(element);
    props.SetPropValue("STYLE", std::to_string(element.GetVariant()));
    props.CObjWithProp::Serialize(m_archive);
  } else {
    element.CObjWithProp::Serialize(m_archive);
  }
  // For example a style of 0x12345678 is written as 0x12345600 when the STYLE property carries the
  // variant, and unchanged otherwise.
  const std::uint32_t variantMask = styleProperty ? ~0xFFu : ~0u;
  m_archive.WriteWord(static_cast<std::uint16_t>(element.GetKind()));
  m_archive.WriteDword(element.GetStyle() & variantMask);
  std::uint32_t style2 = element.GetStyle2() & variantMask;
  // A tap-off unit's second style word is replaced by the chain index of the element it is
  // attached to; -1 (not found) is written as 0xFFFFFFFF.
  if (element.GetKind() == CDev::kTapOff)
    style2 = static_cast<std::uint32_t>(ChainIndex(element.GetAttached()));
  m_archive.WriteDword(style2);
  // A manual record's reference is the user's text, so its placeholder never stands for it.
  const bool generic = m_run != nullptr && !element.IsManualRecord() &&
                       element.GetReference() == KindText(element.GetKind(), element.GetVariant());
  // The placeholder is written only when the reference equals the run's kind text for this kind
  // and variant; the null check on the run comes first because KindText reads the run.
  m_archive.WriteString(generic ? std::string(CDev::kGenericRef) : element.GetReference());
  // The cast through int8 keeps the low byte of a negative active value.
  m_archive.WriteByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(element.GetActive())));
  m_archive.WriteByte(static_cast<std::uint8_t>(element.GetEdited()));
  m_archive.WriteByte(static_cast<std::uint8_t>(element.GetBooked()));
  m_archive.WriteString(element.GetComment());
  m_archive.WriteLong(element.GetBookedLength());
  m_archive.WriteLong(element.GetDrawnLength());
  m_archive.WriteLong(element.GetOffset());
  std::string calibre = element.GetCalibre();
  // A calibre "50" with suffix 3 is written as "50Z3"; a zero suffix adds nothing.
  if (element.GetCalibreSuffix() != 0) calibre += "Z" + std::to_string(element.GetCalibreSuffix());
  m_archive.WriteString(calibre);
  element.GetPosition().Serialize(m_archive);
  m_archive.WriteWord(static_cast<std::uint16_t>(element.GetDirection()));
  m_archive.WriteWord(static_cast<std::uint16_t>(element.GetRotation()));
  for (std::int32_t value : element.GetBackOffsets()) m_archive.WriteLong(value);
  for (std::int32_t value : element.GetFrontOffsets()) m_archive.WriteLong(value);
  WriteBoxes(element);
}

void CElementRecordWriter::WriteBoxes(const CDev& element) {
  const auto& slots = element.GetBoxSlots();
  for (int slot = 0; slot < CDev::kStoredBoxCount; ++slot) {
    const CBox* box = slots.Get(slot);
    m_archive.WriteByte(box != nullptr ? 1 : 0);
    if (box != nullptr) box->Serialize(m_archive);
  }
  // The six equipment values are written only when a style equipment bit is set; without a
  // document or stored values they are six zeros.
  if ((element.GetStyle() & ElementRecordForm::kEquipmentBits) == 0) return;
  std::array<std::int32_t, 6> values{};
  if (const CRunDocument* document = element.GetDocument()) {
    if (auto stored = document->GetEquipmentValues(element)) values = *stored;
  }
  for (std::int32_t value : values) m_archive.WriteLong(value);
}

void CElementRecordWriter::WriteTail(const CDev& element) {
  const bool current = m_run != nullptr && m_run->GetCurrentElement() == &element;
  m_archive.WriteByte(current ? 1 : 0);
  if (const CRunDocument* document = element.GetDocument()) {
    document->SerializeElementAnnotations(m_archive, element);
  } else {
    // Without a document, a zero dword is written where the annotations would go.
    m_archive.WriteDword(0);
  }
}

// The result is -1 for a null element, a missing run or an element in neither index.
int CElementRecordWriter::ChainIndex(const CDev* element) {
  if (element == nullptr || m_run == nullptr) return -1;
  if (!m_chainIndexBuilt) {
    m_chainIndexBuilt = true;
    const CDev* start = m_chainStartKnown ? m_chainStart : m_run->GetFirstElement();
    // The built flag is already set, so a null start leaves both maps empty with length 0, and
    // every later call returns -1 at the length check.
    if (start == nullptr) return -1;  // a run without a start orders nothing
    const std::vector<CDev*> walk = m_run->GetChainWalk(*start);
    m_chainLength = static_cast<int>(walk.size());
    for (std::size_t i = 0; i < walk.size(); ++i)
      m_chainIndex.emplace(walk[i], static_cast<int>(i));
  }
  if (const auto it = m_chainIndex.find(element); it != m_chainIndex.end()) return it->second;
  if (m_chainLength == 0) return -1;
  // Devices outside the chain are numbered after it, accessories and tap-offs in the run's device
  // order: with a chain of 5, the first such device gets 5.
  if (!m_outsideIndexBuilt) {
    m_outsideIndexBuilt = true;
    int index = m_chainLength;
    for (const CDev* device : m_run->GetDevices()) {
      if (device->GetKind() == CDev::kAccessory || device->GetKind() == CDev::kTapOff)
        m_outsideIndex.emplace(device, index++);
    }
  }
  const auto it = m_outsideIndex.find(element);
  return it == m_outsideIndex.end() ? -1 : it->second;
}

const std::string& CElementRecordWriter::KindText(int kind, int variant) {
  // The kind fills the high 32 bits and the variant the low 32, so kind 2 with variant 7 gives
  // 0x0000000200000007.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32) |
                            static_cast<std::uint32_t>(variant);
  auto found = m_kindTexts.find(key);
  // Only the first look-up of a pair asks the run, which must not be null here.
  if (found == m_kindTexts.end())
    found = m_kindTexts.emplace(key, m_run->GetKindText(kind, variant)).first;
  return found->second;
}
