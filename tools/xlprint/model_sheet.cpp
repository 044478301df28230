#include "xlprint/model_sheet.h"

#include <charconv>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tvr::tools {
namespace {

// The tags <name .../> or <name ...> of the text, in order.
std::vector<std::string_view> Tags(std::string_view xml, std::string_view name) {
  std::vector<std::string_view> tags;
  const std::string open = "<" + std::string(name);
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
    const char after = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    const std::size_t end = xml.find('>', at);
    if ((after == ' ' || after == '/' || after == '>') && end != std::string_view::npos)
      tags.push_back(xml.substr(at, end - at + 1));
  }
  return tags;
}

std::string Unescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities)
      if (text.substr(i).starts_with(entity)) {
        out += c, i += entity.size() - 1, replaced = true;
        break;
      }
    if (!replaced) out += text[i];
  }
  return out;
}

std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size(), end = tag.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return Unescaped(tag.substr(start, end - start));
}

// "$B$6" or "B6": the place; nothing for any other text.
std::optional<CSheetPlace> ParseCell(std::string_view text) {
  if (text.starts_with('$')) text.remove_prefix(1);
  unsigned column = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && i < 3; ++i)
    column = column * 26 + static_cast<unsigned>(text[i] - 'A' + 1);
  if (i < text.size() && text[i] == '$') ++i;
  unsigned row = 0;
  const auto [end, fault] = std::from_chars(text.data() + i, text.data() + text.size(), row);
  if (column == 0 || row == 0 || fault != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return CSheetPlace{row - 1, column - 1};
}

// The most rows and columns a sheet holds.
constexpr unsigned kMaxRows = 1048576;
constexpr unsigned kMaxColumns = 16384;

// The tag without the attributes named (each written ` name="value"`).
std::string WithoutAttributes(std::string_view tag, std::initializer_list<std::string_view> names) {
  std::string out(tag);
  for (std::string_view name : names) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = out.find(key);
    if (at == std::string::npos) continue;
    const std::size_t end = out.find('"', at + key.size());
    if (end != std::string::npos) out.erase(at, end + 1 - at);
  }
  return out;
}

// The element from its opening tag to its closing one (the tag alone when it closes
// itself), within `text`; nothing when it is not closed.
std::optional<std::string_view> Element(std::string_view text, std::string_view tag,
                                        std::string_view close) {
  const std::size_t start = static_cast<std::size_t>(tag.data() - text.data());
  if (tag.ends_with("/>")) return tag;
  const std::size_t end = text.find(close, start + tag.size());
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(start, end + close.size() - start);
}

// The cells of a row by column, each with its place written out: a cell without one
// follows the cell before it. Nothing, with why set, for cells out of order or of
// another row.
std::optional<std::map<unsigned, std::string>> RowCells(std::string_view row, unsigned number,
                                                        std::string& why) {
  std::map<unsigned, std::string> cells;
  unsigned next = 0;
  for (std::string_view tag : Tags(row, "c")) {
    const std::optional<std::string_view> cell = Element(row, tag, "</c>");
    const std::optional<std::string> place = Attribute(tag, "r");
    const std::optional<CSheetPlace> parsed = place ? ParseCell(*place) : std::nullopt;
    const unsigned column = parsed ? parsed->column : next;
    if (!cell || (place && (!parsed || parsed->row + 1 != number)) || column < next ||
        column >= kMaxColumns) {
      why = "the cells of its row " + std::to_string(number) + " are out of order";
      return std::nullopt;
    }
    const std::string open = WithoutAttributes(tag, {"r"});
    cells[column] = "<c r=\"" + CellName(column, number - 1) + "\"" + open.substr(2) +
                    std::string(cell->substr(tag.size()));
    next = column + 1;
  }
  return cells;
}

// A row of a sheet's data: its number (from 1), its attributes but its number, and its
// cells by column.
struct CSheetRow {
  unsigned number = 0;
  std::string attributes;
  std::map<unsigned, std::string> cells;
};

// The rows of a sheet's data (what lies inside its sheetData), numbered as the format
// says: a row without its number follows the row before it. Nothing, with why set, when
// a row is not closed or the rows or cells are out of order, which a spreadsheet program
// would have to repair.
std::optional<std::vector<CSheetRow>> SheetRows(std::string_view data, std::string& why) {
  std::vector<CSheetRow> rows;
  unsigned next = 1;
  for (std::string_view tag : Tags(data, "row")) {
    const std::optional<std::string_view> row = Element(data, tag, "</row>");
    unsigned number = next;
    if (const std::optional<std::string> text = Attribute(tag, "r")) {
      const auto [end, fault] = std::from_chars(text->data(), text->data() + text->size(), number);
      if (fault != std::errc() || end != text->data() + text->size()) number = 0;
    }
    if (!row || number < next || number > kMaxRows) {
      why = "its rows are out of order after row " + std::to_string(next - 1);
      return std::nullopt;
    }
    std::optional<std::map<unsigned, std::string>> cells =
        RowCells(row->substr(tag.size()), number, why);
    if (!cells) return std::nullopt;
    // The attributes but the number and the span of columns, which the cells say.
    const std::string open = WithoutAttributes(tag, {"r", "spans"});
    const std::size_t end = open.ends_with("/>") ? open.size() - 2 : open.size() - 1;
    rows.push_back({number, open.substr(4, end - 4), std::move(*cells)});
    next = number + 1;
  }
  return rows;
}

// Where the sheet's data lie (inside its sheetData); nothing when it has none.
std::optional<std::pair<std::size_t, std::size_t>> DataSpan(std::string_view sheet) {
  const std::vector<std::string_view> data = Tags(sheet, "sheetData");
  if (data.empty()) return std::nullopt;
  const std::size_t body =
      static_cast<std::size_t>(data.front().data() - sheet.data()) + data.front().size();
  if (data.front().ends_with("/>")) return std::make_pair(body, body);
  const std::size_t close = sheet.find("</sheetData>", body);
  if (close == std::string_view::npos) return std::nullopt;
  return std::make_pair(body, close);
}

}  // namespace

std::optional<CDefinedCell> FindDefinedCell(std::string_view workbook, std::string_view name) {
  for (std::string_view tag : Tags(workbook, "definedName")) {
    if (Attribute(tag, "name") != std::string(name) || tag.ends_with("/>")) continue;
    const std::size_t start = static_cast<std::size_t>(tag.data() - workbook.data()) + tag.size();
    const std::size_t end = workbook.find('<', start);
    const std::string reference = Unescaped(workbook.substr(start, end - start));
    const std::size_t bang = reference.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string sheet = reference.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
      sheet = sheet.substr(1, sheet.size() - 2);
    const std::string cell = reference.substr(bang + 1, reference.find(':', bang) - bang - 1);
    const std::optional<CSheetPlace> place = ParseCell(cell);
    if (!place || sheet.empty()) return std::nullopt;
    return CDefinedCell{sheet, *place};
  }
  return std::nullopt;
}

std::optional<std::string> WorksheetPath(std::string_view workbook, std::string_view rels,
                                         const std::string& sheetName) {
  std::optional<std::string> id;
  for (std::string_view tag : Tags(workbook, "sheet"))
    if (sheetName.empty() || Attribute(tag, "name") == sheetName) {
      id = Attribute(tag, "r:id");
      break;
    }
  if (!id) return std::nullopt;
  for (std::string_view tag : Tags(rels, "Relationship")) {
    if (Attribute(tag, "Id") != *id) continue;
    const std::string target = Attribute(tag, "Target").value_or("");
    if (target.empty()) return std::nullopt;
    return target.front() == '/' ? target.substr(1) : "xl/" + target;
  }
  return std::nullopt;
}

std::optional<CSheetPlace> PlaceBelow(std::string_view sheet, std::string& why) {
  const auto span = DataSpan(sheet);
  if (!span) return CSheetPlace{};
  const auto rows = SheetRows(sheet.substr(span->first, span->second - span->first), why);
  if (!rows) return std::nullopt;
  return CSheetPlace{rows->empty() ? 0 : rows->back().number, 0};
}

std::string CellName(unsigned column, unsigned row) {
  std::string letters;
  for (unsigned n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  }
  return out;
}

bool SpliceRows(std::string& sheet, const std::map<unsigned, std::string>& rows, std::string& why) {
  if (const std::vector<std::string_view> dims = Tags(sheet, "dimension"); !dims.empty())
    sheet.erase(sheet.find(dims.front()), dims.front().size());
  const std::vector<std::string_view> data = Tags(sheet, "sheetData");
  if (!data.empty() && data.front().ends_with("/>"))
    sheet.replace(sheet.find(data.front()), data.front().size(), "<sheetData></sheetData>");
  const auto span = DataSpan(sheet);
  if (!span) {
    why = "it holds no sheet data";
    return false;
  }
  const std::string_view old =
      std::string_view(sheet).substr(span->first, span->second - span->first);
  std::optional<std::vector<CSheetRow>> model = SheetRows(old, why);
  if (!model) return false;
  // The model's rows by number; a new row takes the place of the model's row there.
  std::map<unsigned, CSheetRow> merged;
  for (CSheetRow& row : *model) merged[row.number] = std::move(row);
  for (const auto& [index, xml] : rows) {
    std::optional<std::map<unsigned, std::string>> cells = RowCells(xml, index + 1, why);
    if (!cells || index >= kMaxRows) return false;
    merged[index + 1] = CSheetRow{index + 1, {}, std::move(*cells)};
  }
  std::string text;
  for (const auto& [number, row] : merged) {
    text += "<row r=\"" + std::to_string(number) + "\"" + row.attributes + ">";
    for (const auto& [column, cell] : row.cells) text += cell;
    text += "</row>";
  }
  sheet.replace(span->first, span->second - span->first, text);
  return true;
}

}  // namespace tvr::tools
