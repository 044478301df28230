/*
 * Sets up a QD run whose catalogue code is "QD" plus the first character of the variant, "QDA"
 * without one. Its tables go into a cache set, and the variant-independent ones are taken from a
 * live sibling variant when there is one. Device and part rows are looked up through the row
 * index.
 */
#include "ranges/qd/run_qd.h"

#include "ranges/qd/part_builder_qd.h"
#include "ranges/range_pages.h"
#include "ranges/range_table_reader.h"

#include "platform/text_conversions.h"

CRunQD::CRunQD(std::string_view variant, CRunDocument* document) : CRangeRun(document) {
  LoadCatalog(variant);
}

void CRunQD::LoadCatalog(std::string_view variant) {
  SetRangePages({kPageRunIP, kPageRunLengths, kPageRunSupport}, {kPageRiser, kPageMounting});
  std::string code = "QDA";
  // Only the first character of the variant counts; one starting with 'T' gives "QDT", the only
  // code that sets m_qdt to 1.
  if (!variant.empty()) code[2] = variant[0];
  SetCatalog(code);
  m_qdt = code == "QDT" ? 1 : 0;
  AttachCacheSet(code, [&code](CRangeTables& tables, const CRangeTableReader& reader) {
    const std::string query = CRangeTableReader::RunQuery("QD", code);
    // The variants differ by their ratings and sizes only: the rest is taken from a
    // variant in use (a design of both reads the tables once).
    const CRangeTables* sibling = CRangeTableCache::Instance().FindLiveSibling("QD", code);
    // Ratings and housing references are always read with this variant's query; patterns,
    // neutrals, housings, codes and price formulas come from the sibling when one exists.
    tables.patterns = sibling != nullptr ? sibling->patterns : reader.ReadParts();
    tables.ratings = reader.ReadRatings(query);
    if (sibling != nullptr) tables.neutrals = sibling->neutrals;
    else reader.ReadOptions("_L_OPTIONS", {{"OPTION = 'NEUTRAL'", "ID", &tables.neutrals}}, " ");
    tables.references = reader.ReadHousings(query, false);
    tables.housings = sibling != nullptr ? sibling->housings : reader.ReadDevHousings();
    tables.codes = sibling != nullptr ? sibling->codes : reader.ReadDevices();
    tables.priceFormulas = sibling != nullptr ? sibling->priceFormulas : reader.ReadLinear();
  });
  FinishLoad({{"Neutral", "4"}, {"IP", " "}, {"DroitParDefaut", "1"}, {"COTE_NEUTRE", "2"}});
}

std::unique_ptr<CPartBuilder> CRunQD::CreatePartBuilder() {
  return std::make_unique<CPartBuilderQD>(*this);
}

const CCodeRow* CRunQD::FindDeviceRow(int code, int variant) const {
  return m_index.FindDeviceRow(GetRangeTables(), code, variant);
}

CPatternRow CRunQD::FindPartRow(std::string_view reference) const {
  return m_index.FindPartRow(*this, reference);
}
