#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPartRecord;

// What few elements of a document carry: a comment, a calibre with its suffix, a part
// record, and the pages of the property window while it shows the element. A document
// holds tens of thousands of elements, most with none of these, so an element keeps them
// behind one pointer, null while all are empty.
class CElementExtras {
 public:
  CElementExtras() = default;
  // Copies the texts and the suffix; the pages belong to the window showing the element.
  CElementExtras(const CElementExtras& other) {
    if (!other.m_fields) return;
    m_fields = std::make_unique<CFields>();
    m_fields->comment = other.m_fields->comment;
    m_fields->calibre = other.m_fields->calibre;
    m_fields->calibreSuffix = other.m_fields->calibreSuffix;
    m_fields->partRecord = other.m_fields->partRecord;
  }
  CElementExtras& operator=(const CElementExtras&) = delete;

  const std::string& Comment() const { return m_fields ? m_fields->comment : Empty(); }
  const std::string& Calibre() const { return m_fields ? m_fields->calibre : Empty(); }
  std::int32_t CalibreSuffix() const { return m_fields ? m_fields->calibreSuffix : 0; }
  const CPartRecord* PartRecord() const { return m_fields ? m_fields->partRecord : nullptr; }
  // Null while the property window does not show the element.
  const std::vector<int>* Pages() const { return m_fields ? m_fields->pages.get() : nullptr; }

  // Setting an empty text, a zero suffix or no pages makes no room for them.
  void SetComment(std::string_view comment) { Store(&CFields::comment, comment); }
  void SetCalibre(std::string_view calibre) { Store(&CFields::calibre, calibre); }
  void SetCalibreSuffix(std::int32_t suffix) {
    if (suffix != 0 || m_fields) Fields().calibreSuffix = suffix;
  }
  void SetPartRecord(const CPartRecord* record) {
    if (record != nullptr || m_fields) Fields().partRecord = record;
  }
  void SetPages(std::unique_ptr<std::vector<int>> pages) {
    if (pages || m_fields) Fields().pages = std::move(pages);
  }

 private:
  struct CFields {
    std::string comment;
    std::string calibre;
    std::unique_ptr<std::vector<int>> pages;
    const CPartRecord* partRecord = nullptr;
    std::int32_t calibreSuffix = 0;
  };

  static const std::string& Empty() {
    static const std::string kEmpty;
    return kEmpty;
  }
  CFields& Fields() {
    if (!m_fields) m_fields = std::make_unique<CFields>();
    return *m_fields;
  }
  void Store(std::string CFields::*field, std::string_view text) {
    if (!text.empty() || m_fields) Fields().*field = text;
  }

  std::unique_ptr<CFields> m_fields;
};
