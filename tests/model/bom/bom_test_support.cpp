/*
 * Test doubles and helpers for the BOM grid tests. CFakeBOMSource keeps each reference's
 * properties in maps keyed by the trimmed reference, and records what the grid tells it:
 * quantities, modifications and view updates. CFakeBOMPrompter replays scripted answers in order.
 * The free helpers build a one-bit picture, build a run page, and flatten a grid into string lists
 * that tests can compare. BOMTestBase resets the language and item-numbering singletons around
 * every test so that no state carries from one test to the next.
 */
#include "model/bom/bom_test_support.h"

#include "app/current_language.h"
#include "grid/grid_cell_format.h"
#include "model/bom/bom_line.h"
#include "model/bom/bom_group.h"
#include "model/bom/item_numbering.h"

namespace {

// Trims through TrimBOMBlanks, so " R1 " and "R1" reach the same record. Every records, counts and
// pictures lookup goes through this key; the quantities map does not.
std::string Key(std::string_view reference) { return std::string(TrimBOMBlanks(reference)); }

}  // namespace

// Returns nullopt both for an unknown reference and for a known record that lacks the field, so a
// caller cannot tell these two cases apart.
std::optional<std::string> CFakeBOMSource::GetDevicePropByRef(std::string_view reference,
                                                              std::string_view field) const {
  const auto record = records.find(Key(reference));
  if (record == records.end()) return std::nullopt;
  const auto value = record->second.find(std::string(field));
  if (value == record->second.end()) return std::nullopt;
  return value->second;
}

// For an unknown reference nothing is stored and false is returned, unlike Put, which creates the
// record.
bool CFakeBOMSource::SetDevicePropByRef(std::string_view reference, std::string_view field,
                                        std::string_view value) {
  const auto record = records.find(Key(reference));
  if (record == records.end()) return false;
  if (field == "Ref") {
    // The properties are moved out before the erase, because erase destroys the node they live in.
    // Assigning to the new key replaces any record already stored under it.
    auto moved = std::move(record->second);
    records.erase(record);
    records[Key(value)] = std::move(moved);
    return true;
  }
  record->second[std::string(field)] = std::string(value);
  return true;
}

// A reference that was never counted reads as 0.
std::int64_t CFakeBOMSource::CountByRef(std::string_view reference) const {
  const auto count = counts.find(Key(reference));
  return count == counts.end() ? 0 : count->second;
}

// The quantities map uses the untrimmed reference and keeps only the last value. The told list
// keeps every call in order, repeats included.
void CFakeBOMSource::SetRefQuantity(std::string_view reference, std::int64_t quantity) {
  quantities[std::string(reference)] = quantity;
  told.emplace_back(std::string(reference), quantity);
  // operator[] creates an empty record only when none exists, so existing properties survive. A
  // quantity of 0 or less removes nothing.
  if (quantity > 0) records[Key(reference)];  // manual records appear for a quantity
}

// Returns a pointer into the map node, which stays valid until that entry is erased.
const CBitmapDesc* CFakeBOMSource::GetPartRecordFieldByRef(std::string_view reference) const {
  const auto picture = pictures.find(Key(reference));
  return picture == pictures.end() ? nullptr : &picture->second;
}

// The cursor walks the codes in order. With codes {"a","b"}: restart gives "a", then "b", then
// nullopt until the next restart.
std::optional<std::string> CFakeBOMSource::GetNextCode(bool restart) {
  if (restart) codeCursor = 0;
  if (codeCursor >= codes.size()) return std::nullopt;
  return codes[codeCursor++];
}

void CFakeBOMSource::Put(std::string_view reference, std::string_view field,
                         std::string_view value) {
  records[Key(reference)][std::string(field)] = std::string(value);
}

bool CFakeBOMPrompter::ShowMessage(const std::string& text, const std::string& caption,
                                   bool cancel) {
  // The answer is chosen by how many questions were already asked, so the question must be
  // recorded after the answer is picked. Once the scripted answers run out, every question returns
  // true.
  const bool answer = questions.size() < answers.size() ? answers[questions.size()] : true;
  questions.push_back({text, caption, cancel});
  return answer;
}

CBitmapDesc MakeBOMPicture(int width, int height) {
  CBitmapDesc picture;
  picture.width = width;
  picture.height = height;
  // Each row is rounded up to whole 16-bit words. Width 17 gives (32/16)*2 = 4 bytes; width 16
  // gives 2.
  picture.widthBytes = ((width + 15) / 16) * 2;
  picture.planes = 1;
  picture.bitsPixel = 1;
  picture.bits.assign(static_cast<std::size_t>(picture.widthBytes) * height, 0xFF);
  return picture;
}

std::unique_ptr<CBOMGrid> MakeBOMPage(CBOMSource& source,
                                      const std::vector<std::string>& references) {
  auto grid = std::make_unique<CBOMGrid>();
  grid->SetSource(&source);
  grid->SetItemPrefix("A");
  // Each reference is added with quantity 1, after the source and the "A" prefix are set.
  for (const std::string& reference : references) grid->AddRefQuantity(reference, 1);
  return grid;
}

std::vector<std::string> BOMReferences(const CBOMGrid& grid) {
  std::vector<std::string> references;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    // Every row is checked, the first and last included, before the first and last rows are left
    // out of the list. A grid of two rows or fewer yields no references.
    EXPECT_EQ(grid.GetLine(row)->row, row);
    if (row > 0 && row < grid.GetRowCount() - 1) references.push_back(grid.GetLine(row)->reference);
  }
  return references;
}

void BOMTestBase::SetUp() {
  // Both singletons are reset before the test runs. TearDown resets numbering again so that the
  // next test starts from it cleared.
  CCurrentLanguage::Instance().Reset();
  CItemNumbering::Instance().Reset();
}

void BOMTestBase::TearDown() { CItemNumbering::Instance().Reset(); }

// Lists the column widths first. Then, for each row, it gives one header string followed by one
// entry per column: "-" where no text cell exists, otherwise the text and item data joined by "|".
std::vector<std::string> BOMGridState(const CBOMGrid& grid) {
  std::vector<std::string> state;
  for (int column = 0; column < grid.GetColumnCount(); ++column)
    state.push_back("width " + std::to_string(grid.GetColumnWidth(column)));
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    const CBOMLine* line = grid.GetLine(row);
    state.push_back("row " + std::to_string(row) + " height " +
                    std::to_string(grid.GetRowHeight(row)) + " line " + line->reference + " x" +
                    std::to_string(line->quantity) + " at " + std::to_string(line->row));
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
      const CGridCellFormat* cell = grid.GetTextCell(row, column);
      state.push_back(cell == nullptr ? "-"
                                      : std::string(cell->GetText()) + "|" +
                                            std::to_string(cell->GetItemData()));
    }
  }
  return state;
}
