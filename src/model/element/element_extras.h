#pragma once

#include "model/element/shared_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDev;
class CPartRecord;

// What few elements of a document carry: a comment, a calibre with its suffix, a part
// record, a flag word, the element a tap-off unit is attached to, and the pages of the
// property window while it shows the element. A document
// holds tens of thousands of elements, most with none of these, so an element keeps them
// behind one pointer, null while all are empty.
class CElementExtras {
 public:
  CElementExtras() = default;
  // Copies the texts, the suffix, the part record and the flag word; the pages belong to
  // the window showing the element, and the copy is attached to nothing.
  CElementExtras(const CElementExtras& other) {
    if (!other.m_fields) return;
    if (other.m_fields->comment.str().empty() && other.m_fields->calibre.str().empty() &&
        other.m_fields->calibreSuffix == 0 && other.m_fields->partRecord == nullptr &&
        other.m_fields->flagWord == 0)
      return;
    m_fields = std::make_unique<CFields>();
    m_fields->comment = other.m_fields->comment;
    m_fields->calibre = other.m_fields->calibre;
    m_fields->calibreSuffix = other.m_fields->calibreSuffix;
    m_fields->partRecord = other.m_fields->partRecord;
    m_fields->flagWord = other.m_fields->flagWord;
  }
  CElementExtras& operator=(const CElementExtras&) = delete;

  const std::string& Comment() const { return m_fields ? m_fields->comment.str() : Empty(); }
  const std::string& Calibre() const { return m_fields ? m_fields->calibre.str() : Empty(); }
  std::int32_t CalibreSuffix() const { return m_fields ? m_fields->calibreSuffix : 0; }
  std::uint32_t FlagWord() const { return m_fields ? m_fields->flagWord : 0; }
  const CPartRecord* PartRecord() const { return m_fields ? m_fields->partRecord : nullptr; }
  CDev* Attached() const { return m_fields ? m_fields->attached : nullptr; }
  // Null while the property window does not show the element.
  const std::vector<int>* Pages() const { return m_fields ? m_fields->pages.get() : nullptr; }

  // Setting an empty text, a zero suffix or no pages makes no room for them.
  void SetComment(std::string_view comment) { Store(&CFields::comment, comment); }
  void SetCalibre(std::string_view calibre) { Store(&CFields::calibre, calibre); }
  void SetCalibreSuffix(std::int32_t suffix) {
    if (suffix != 0 || m_fields) Fields().calibreSuffix = suffix;
  }
  void SetFlagWord(std::uint32_t word) {
    if (word != 0 || m_fields) Fields().flagWord = word;
  }
  void SetPartRecord(const CPartRecord* record) {
    if (record != nullptr || m_fields) Fields().partRecord = record;
  }
  void SetAttached(CDev* element) {
    if (element != nullptr || m_fields) Fields().attached = element;
  }
  void SetPages(std::unique_ptr<std::vector<int>> pages) {
    if (pages || m_fields) Fields().pages = std::move(pages);
  }

 private:
  // The texts are shared by the copies of an element (a pasted run, an undo step).
  struct CFields {
    CSharedText comment;
    CSharedText calibre;
    std::unique_ptr<std::vector<int>> pages;
    const CPartRecord* partRecord = nullptr;
    CDev* attached = nullptr;
    std::int32_t calibreSuffix = 0;
    std::uint32_t flagWord = 0;
  };

  static const std::string& Empty() {
    static const std::string kEmpty;
    return kEmpty;
  }
  CFields& Fields() {
    if (!m_fields) m_fields = std::make_unique<CFields>();
    return *m_fields;
  }
  // Inline up to the test: most elements read have neither text.
  void Store(CSharedText CFields::*field, std::string_view text) {
    if (!text.empty() || m_fields) StoreText(field, text);
  }
  void StoreText(CSharedText CFields::*field, std::string_view text);

  std::unique_ptr<CFields> m_fields;
};
