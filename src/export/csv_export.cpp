#include "export/csv_export.h"

#include "app/message_text.h"
#include "grid/grid_cell_format.h"
#include "model/bom/bom_column.h"
#include "model/bom/bom_column_kind.h"
#include "model/bom/bom_grid.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

constexpr int kMsgOptionsTitle = 31485;
constexpr char kSeparator = ';';

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsWholeNumber(std::string_view text) {
  std::size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) digits = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

constexpr std::uint64_t kEveryByteOne = 0x0101010101010101;
constexpr std::uint64_t kEveryByteHigh = 0x8080808080808080;

// Whether one of the eight bytes of the word is the byte that the pattern repeats.
bool HoldsByte(std::uint64_t word, std::uint64_t pattern) {
  const std::uint64_t x = word ^ pattern;  // a zero byte where they are equal
  return ((x - kEveryByteOne) & ~x & kEveryByteHigh) != 0;
}

// Whether one of the eight bytes of the word is below the bound (at most 128).
bool HoldsByteBelow(std::uint64_t word, unsigned bound) {
  return ((word - kEveryByteOne * bound) & ~word & kEveryByteHigh) != 0;
}

// Copies a text of four to seven bytes (the options of a reference, a quantity) to out
// when `clean` finds none of its bytes to change; false, with nothing written, otherwise.
// Its bytes are read as two halves of a word that overlap, tested together.
template <typename Clean>
bool PutShortCleanText(char* out, std::string_view text, const Clean& clean) {
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  std::memcpy(&head, text.data(), sizeof head);
  std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
  if (!clean(head | std::uint64_t{tail} << 32)) return false;
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + text.size() - sizeof tail, &tail, sizeof tail);
  return true;
}

// Writes the text cleaned (see CleanCellText) at out, which has room for the whole text;
// returns the end. Most cells hold no CR, LF nor separator, so the text is searched and
// copied eight bytes at a time while it holds none.
[[gnu::always_inline]] inline char* PutCleanText(char* out, std::string_view text, char separator) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  // CR and LF are both below 14: a word without such a byte (as text is) holds neither,
  // one test for the two. A word with another control byte takes the byte loop.
  static_assert('\r' < 14 && '\n' < 14);
  const std::uint64_t mark = kEveryByteOne * static_cast<unsigned char>(separator);
  const auto clean = [&](std::uint64_t word) {
    return !HoldsByteBelow(word, 14) && !HoldsByte(word, mark);
  };
  const char* in = text.data();
  const char* const end = in + text.size();
  if (text.size() >= sizeof(std::uint32_t) && text.size() < kWord &&
      PutShortCleanText(out, text, clean))
    return out + text.size();
  std::uint64_t word = 0;
  for (; static_cast<std::size_t>(end - in) >= kWord; in += kWord, out += kWord) {
    std::memcpy(&word, in, kWord);
    if (!clean(word)) break;
    std::memcpy(out, &word, kWord);
  }
  // The rest of a clean start of a word or more, shorter than a word, goes as the text's
  // last word, which overlaps bytes already copied.
  if (in != end && static_cast<std::size_t>(end - in) < kWord && text.size() >= kWord) {
    std::memcpy(&word, end - kWord, kWord);
    if (clean(word)) {
      std::memcpy(out + (end - in) - kWord, &word, kWord);
      return out + (end - in);
    }
  }
  for (; in != end; ++in) {
    const char c = *in;
    if (c == '\r') continue;
    *out++ = c == '\n' ? ' ' : c == separator ? '.' : c;
  }
  return out;
}

void AppendCleanCellText(std::string& out, std::string_view text, char separator) {
  const std::size_t from = out.size();
  out.resize(from + text.size());
  out.resize(
      static_cast<std::size_t>(PutCleanText(out.data() + from, text, separator) - out.data()));
}

bool MayBeNumber(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '-' || c == '+';
}

// The decimal mark in [from, end), which begins as a number may, when that is a whole
// number.
void LocalizeNumberIn(char* from, char* end, char decimalMark) {
  if (!IsWholeNumber(Trim(std::string_view(from, static_cast<std::size_t>(end - from))))) return;
  std::replace(from, end, '.', decimalMark);
}

// The decimal mark in [from, end) when that is a whole number. Most fields begin with a
// letter, which settles it where the field is written.
inline void LocalizeDecimalIn(char* from, char* end, char decimalMark) {
  if (from != end && MayBeNumber(*from)) LocalizeNumberIn(from, end, decimalMark);
}

// The decimal mark in out[from..] when that is a whole number.
void LocalizeDecimalFrom(std::string& out, std::size_t from, char decimalMark) {
  LocalizeDecimalIn(out.data() + from, out.data() + out.size(), decimalMark);
}

// The text of a cell where it stands; empty for a cell without text.
[[gnu::always_inline]] inline std::string_view CellText(const CBOMGrid& grid, int row, int column) {
  const CGridCellFormat* cell = grid.GetTextCell(row, column);
  return cell != nullptr ? std::string_view(cell->GetText()) : std::string_view();
}

inline std::pair<std::string_view, std::string_view> SplitOptionView(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {text, {}};
  const std::size_t blank = text.rfind(' ', equals);
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), Trim(text.substr(blank))};
}

// The lines of the list, laid out in room that grows as they come: each field is cleaned
// straight into its place, with no string grown byte by byte, and the list's file takes
// the room over at the end, so that no line is copied there.
class CLineRoom {
 public:
  // Where `count` more bytes may be written; Take then says where they end.
  char* Room(std::size_t count) {
    if (m_used + count > m_room.size())
      m_room.resize(std::max({2 * m_room.size(), m_used + count, kFirstRoom}));
    return m_room.data() + m_used;
  }
  void Take(const char* end) { m_used = static_cast<std::size_t>(end - m_room.data()); }
  CLineRoom() { m_ends.reserve(kFirstEnds); }
  // Ends the line with a line feed.
  void EndLine() {
    *Room(1) = '\n';
    m_ends.push_back(m_used++);
  }
  // Lines written before, each ended by a line feed (which none of them holds).
  void AddLines(std::string_view lines) {
    const std::size_t from = m_used;
    std::memcpy(Room(lines.size()), lines.data(), lines.size());
    m_used += lines.size();
    const std::string_view added(m_room.data() + from, lines.size());
    for (std::size_t end = added.find('\n'); end != std::string_view::npos;
         end = added.find('\n', end + 1)) {
      m_ends.push_back(from + end);
    }
  }
  std::size_t Size() const { return m_used; }
  // The text written from `from` on.
  std::string_view ViewFrom(std::size_t from) const {
    return {m_room.data() + from, m_used - from};
  }
  // Hands the lines to the file.
  void MoveInto(CXlExportFile& file) {
    m_room.resize(m_used);
    file.AddLines(std::move(m_room), std::move(m_ends));
  }

 private:
  // A few bills' lines: the room does not grow from a handful of bytes by doubling.
  static constexpr std::size_t kFirstRoom = 1024;
  static constexpr std::size_t kFirstEnds = 64;

  std::string m_room;
  std::size_t m_used = 0;
  std::vector<std::size_t> m_ends;
};

// What the writing keeps from bill to bill: the columns of the bill at hand and the lines
// laid out so far.
struct CCsvWriting {
  struct Column {
    int index;
    bool text;
  };
  char decimalMark;
  std::string optionsTitle;
  std::vector<Column> columns;
  CLineRoom lines;
};

// The key under which a bill keeps the text of its lines: what the export makes of
// fresh cells differs by the decimal mark alone.
std::uint32_t KeptTextKey(char decimalMark) {
  return 0x43535600U | static_cast<unsigned char>(decimalMark);  // "CSV" and the mark
}

void CollectColumns(const CBOMGrid& grid, CCsvWriting& writing) {
  writing.columns.clear();
  for (int column = 2; column < grid.GetColumnCount(); ++column) {
    if (IsCsvColumn(grid, column))
      writing.columns.push_back({column, grid.GetColumn(column)->kind == kBOMKindRef});
  }
}

// References stand padded with blanks to their width: they are dropped a word at a time,
// the last word's blanks counted at once.
std::string_view TrimEnd(std::string_view text) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t size = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint64_t word = 0; size >= kWord; size -= kWord) {
      std::memcpy(&word, text.data() + size - kWord, kWord);
      const std::uint64_t other = word ^ (kEveryByteOne * ' ');  // zero bytes: blanks
      if (other != 0) return text.substr(0, size - std::countl_zero(other) / 8);
    }
  }
  while (size > 0 && text[size - 1] == ' ') --size;
  return text.substr(0, size);
}

// Writes a field after its separator: the value cleaned, trimmed at its end and localized
// (as CleanCellText, a right trim and LocalizeDecimal one after the other would give it),
// then for a text column its options cleaned, after a separator of their own.
void PutField(CLineRoom& lines, std::string_view value, const std::string_view* options,
              char decimalMark) {
  const std::size_t room = 2 + value.size() + (options != nullptr ? options->size() : 0);
  char* out = lines.Room(room);
  *out++ = kSeparator;
  char* const from = out;
  out = PutCleanText(out, value, kSeparator);
  while (out != from && out[-1] == ' ') --out;
  LocalizeDecimalIn(from, out, decimalMark);
  if (options != nullptr) {
    *out++ = kSeparator;
    out = PutCleanText(out, *options, kSeparator);
  }
  lines.Take(out);
}

// Appends the row's line, ended by a line feed (which no cleaned field holds).
void AppendLine(const CBOMGrid& grid, int row, CCsvWriting& writing) {
  const std::string_view item = CellText(grid, row, 1);
  writing.lines.Take(PutCleanText(writing.lines.Room(item.size()), item, kSeparator));
  for (const CCsvWriting::Column& column : writing.columns) {
    const std::string_view text = CellText(grid, row, column.index);
    std::string_view value = text;
    std::string_view options;
    if (column.text && row > 0) std::tie(value, options) = SplitOptionView(text);
    if (column.text && row == 0) options = writing.optionsTitle;
    // Blanks at its end are trimmed once cleaned, and cleaning leaves blanks as they are:
    // they are dropped first, since references stand padded with them to their width.
    PutField(writing.lines, TrimEnd(value), column.text ? &options : nullptr, writing.decimalMark);
  }
  writing.lines.EndLine();
}

// The lines of a bill whose cells have not changed since its last export are the text it
// kept then; the title line is never kept (only the first bill writes it).
void WriteGrid(CBOMGrid& grid, bool withTitle, CCsvWriting& writing) {
  if (!grid.AreCellsFresh()) grid.NumberLines(1);
  const std::uint32_t key = KeptTextKey(writing.decimalMark);
  const std::optional<std::string_view> kept = grid.GetFreshExportText(key);
  if (!kept || withTitle) CollectColumns(grid, writing);
  if (withTitle) {
    writing.optionsTitle = StringText(kMsgOptionsTitle);
    AppendLine(grid, 0, writing);
  }
  if (kept) {
    writing.lines.AddLines(*kept);
    return;
  }
  const std::size_t from = writing.lines.Size();
  for (int row = 1; row < grid.GetLineCount(); ++row) AppendLine(grid, row, writing);
  grid.KeepExportText(key, writing.lines.ViewFrom(from));
}

// Asks the processor for what writing the bill reads: its kept text when it has one.
void PrefetchGrid(const CBOMGrid& grid, char decimalMark) {
  if (const std::optional<std::string_view> kept =
          grid.GetFreshExportText(KeptTextKey(decimalMark))) {
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t k = 0; k < kept->size(); k += kCacheLine) __builtin_prefetch(kept->data() + k);
  } else {
    grid.PrefetchRecords();
  }
}

}  // namespace

std::string CleanCellText(std::string_view text, char separator) {
  std::string clean;
  clean.reserve(text.size());
  AppendCleanCellText(clean, text, separator);
  return clean;
}

std::string LocalizeDecimal(std::string_view text, char decimalMark) {
  std::string result(text);
  LocalizeDecimalFrom(result, 0, decimalMark);
  return result;
}

std::pair<std::string, std::string> SplitOptionPart(std::string_view text) {
  const auto [item, options] = SplitOptionView(text);
  return {std::string(item), std::string(options)};
}

bool IsCsvColumn(const CBOMGrid& grid, int column) {
  const CBOMColumn* record = grid.GetColumn(column);
  return column > 0 && record != nullptr && record->exportWidth > 0 && record->excelFlag >= 0 &&
         record->kind != kBOMKindPicture;
}

CXlExportFile WriteCsvList(CDorneDoc& document, bool allRuns, char decimalMark) {
  CCsvWriting writing{decimalMark, {}, {}, {}};
  CXlExportFile file;
  CRun* current = document.GetCurrentRun();
  if (!allRuns && current != nullptr && document.GetBomPage() == 0) {
    if (CBOMGrid* totals = current->GetBOM().GetTotalPage()) {
      WriteGrid(*totals, true, writing);
      writing.lines.MoveInto(file);
      return file;
    }
  }
  std::vector<CBOMGrid*> grids;
  grids.reserve(document.GetRuns().size());
  for (CRun* run : document.GetRuns()) {
    if (allRuns || run == current) grids.push_back(&run->GetBOM());
  }
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (i + 2 < grids.size()) grids[i + 2]->PrefetchHead();
    if (i + 1 < grids.size()) PrefetchGrid(*grids[i + 1], decimalMark);
    WriteGrid(*grids[i], i == 0, writing);
  }
  writing.lines.MoveInto(file);
  return file;
}

std::string CsvFileName(std::string_view title) {
  std::string name(title);
  if (name.size() >= 4) {
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (end == ".run") name.resize(name.size() - 4);
  }
  return name + ".csv";
}
