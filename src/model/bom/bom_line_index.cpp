#include "model/bom/bom_line_index.h"

#include <algorithm>

#include "model/bom/bom_group.h"

std::string_view CBOMLineIndex::CKeys::Of(std::string_view reference) const {
  if (cutsGroupSuffix) reference = CutGroupSuffix(reference);
  return TrimBOMBlanks(reference);
}

CBOMLineIndex::CLines CBOMLineIndex::MakeLines() const {
  const CKeys keys{m_cutsGroupSuffix};
  return CLines(0, CKeyHash{keys}, CKeyEqual{keys});
}

void CBOMLineIndex::SetCutsGroupSuffix(bool cut) {
  m_cutsGroupSuffix = cut;
  m_lines = MakeLines();
}

std::string CBOMLineIndex::KeyOf(std::string_view reference) const {
  return std::string(CKeys{m_cutsGroupSuffix}.Of(reference));
}

void CBOMLineIndex::Insert(CBOMLine& line) {
  const auto [from, to] = m_lines.equal_range(&line);
  if (std::find(from, to, &line) == to) m_lines.insert(&line);
}

void CBOMLineIndex::InsertNew(CBOMLine& line) { m_lines.insert(&line); }

void CBOMLineIndex::Erase(const CBOMLine& line) {
  CBOMLine* const key = const_cast<CBOMLine*>(&line);
  const auto [from, to] = m_lines.equal_range(key);
  const auto at = std::find(from, to, key);
  if (at != to) m_lines.erase(at);
}

CBOMLine* CBOMLineIndex::Find(std::string_view text, int first, int last) const {
  const auto [from, to] = m_lines.equal_range(text);
  CBOMLine* best = nullptr;
  for (auto entry = from; entry != to; ++entry) {
    CBOMLine* line = *entry;
    if (line->row < first || line->row > last) continue;
    if (best == nullptr || line->row < best->row) best = line;
  }
  return best;
}

void CBOMLineIndex::AppendRowsOf(std::string_view reference, int first, int last,
                                 std::vector<int>& rows) const {
  const auto [from, to] = m_lines.equal_range(reference);
  for (auto entry = from; entry != to; ++entry) {
    const CBOMLine* line = *entry;
    if (line->row >= first && line->row <= last && line->reference == reference)
      rows.push_back(line->row);
  }
}
