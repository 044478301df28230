#include "app/price_lists.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "app/article_table.h"
#include "app/profile.h"
#include "app/settings_keys.h"
#include "platform/dbf_table.h"

using tvr::platform::CDbfTable;

namespace {

constexpr std::string_view kFirstNameField = "DESIGN_1";
constexpr std::string_view kSecondNameField = "DESIGN_2";

std::string Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string();
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// The name of list n in an open article table, without the default.
std::string ReadName(CDbfTable& table, int n, bool second) {
  if (!SeekArticle(table, PriceListKey(n))) return std::string();
  const int field = table.FieldIndex(second ? kSecondNameField : kFirstNameField);
  return field < 0 ? std::string() : Trim(table.FieldRawText(field));
}

std::string WithDefault(std::string name, int n, bool second, const TextLookup& lookupText) {
  if (name.empty() && !second && n <= 4) return DefaultPriceListName(n, lookupText);
  return name;
}

}  // namespace

std::string PriceListKey(int n) { return "PRICE_LIST_" + std::to_string(n); }

std::string DefaultPriceListName(int n, const TextLookup& lookupText) {
  std::string text = lookupText ? lookupText(kMsgDefaultPriceListName) : std::string();
  const std::string value = std::to_string(n);
  // Left to right, so that the inserted number is never scanned again.
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at)) {
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

std::string GetPriceListName(const std::string& articleFolder, const CProfile& profile, int n,
                             bool second, const TextLookup& lookupText) {
  CDbfTable table;
  if (!OpenArticleTable(table, articleFolder, CDbfTable::Mode::ReadOnly)) return std::string();
  if (n < 1) n = ReadSettingInt(profile, settings_key::kCurrentCatalogue);
  return WithDefault(ReadName(table, n, second), n, second, lookupText);
}

namespace {

// The names as the article table holds them, without defaults.
struct CStoredNames {
  std::array<std::string, kPriceListCount> first;
  std::array<std::string, kPriceListCount> second;
};

// What tells one state of a file from another: any write changes its change time,
// which no one can set back.
struct CFileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t changedNs = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const CFileState&) const = default;
};

std::optional<CFileState> StateOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  auto ns = [](const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; };
  return CFileState{status.st_dev, status.st_ino, status.st_size, ns(status.st_ctim),
                    ns(status.st_mtim)};
}

// The names are read when the start lists them and again when a layout opens, and each
// reading of the article table sorts all its references first. A table that has not
// changed gives the names it gave before. A file written within the last seconds is read
// again every time: the system's clock for file times is coarse, and a second write in
// the same tick would leave its times as they were.
class CStoredNamesMemo {
 public:
  std::optional<CStoredNames> Find(const std::string& path, const CFileState& state) {
    const std::lock_guard lock(m_mutex);
    if (!m_names || path != m_path || state != m_state) return std::nullopt;
    return m_names;
  }
  void Keep(const std::string& path, const CFileState& state, const CStoredNames& names) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t settled =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - std::chrono::seconds(2)).count();
    const std::lock_guard lock(m_mutex);
    if (state.modifiedNs >= settled) {
      m_names.reset();
      return;
    }
    m_path = path;
    m_state = state;
    m_names = names;
  }

 private:
  std::mutex m_mutex;
  std::string m_path;
  CFileState m_state;
  std::optional<CStoredNames> m_names;
};

CStoredNamesMemo& StoredNamesMemo() {
  static CStoredNamesMemo memo;
  return memo;
}

// The stored names, from the memo when the table is as it was; error says why the table
// could not be read.
std::optional<CStoredNames> ReadStoredNames(const std::string& articleFolder, std::string& error) {
  const std::string path = ArticleTablePath(articleFolder);
  const std::optional<CFileState> before = StateOf(path);
  if (before)
    if (std::optional<CStoredNames> names = StoredNamesMemo().Find(path, *before)) return names;
  CDbfTable table;
  if (!OpenArticleTable(table, articleFolder, CDbfTable::Mode::ReadOnly, &error))
    return std::nullopt;
  CStoredNames names;
  for (int n = 1; n <= kPriceListCount; ++n) {
    names.first[n - 1] = ReadName(table, n, false);
    names.second[n - 1] = ReadName(table, n, true);
  }
  // Kept only when the file read is the one whose state was taken.
  if (before && StateOf(path) == before) StoredNamesMemo().Keep(path, *before, names);
  return names;
}

}  // namespace

CPriceListNames ReadPriceListNames(const std::string& articleFolder, const TextLookup& lookupText) {
  CPriceListNames names;
  std::optional<CStoredNames> stored = ReadStoredNames(articleFolder, names.error);
  if (!stored) return names;
  for (int n = 1; n <= kPriceListCount; ++n) {
    names.first[n - 1] = WithDefault(std::move(stored->first[n - 1]), n, false, lookupText);
    names.second[n - 1] = std::move(stored->second[n - 1]);
  }
  return names;
}

bool SetCurrentCatalogue(int n, int& current, CProfile& profile) {
  if (n < 1 || n > kPriceListCount) return false;
  current = n;
  return WriteSettingInt(profile, settings_key::kCurrentCatalogue, n);
}

int CatalogueCommandId(int index) {
  static constexpr int kIds[kPriceListCount] = {32883, 32884, 32885, 32886, 32887,
                                                32888, 32689, 32690, 32691, 32978,
                                                32979, 32980, 32981, 32982, 32983};
  return index >= 0 && index < kPriceListCount ? kIds[index] : 0;
}

namespace {

// Mode bits first, so that a file marked read-only stays untouched even for a user
// (such as root) whom the system would let write it.
bool IsReadOnlyFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;  // the open reports it
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

// Every check that could refuse a write is made before the first change, so that a
// refusal leaves the table as it was.
std::string CheckNameFields(const CDbfTable& table, bool withSecond) {
  const int key = table.FieldIndex(kArticleKeyField);
  if (table.Field(key).type != 'C' ||
      table.Field(key).length < static_cast<int>(PriceListKey(kPriceListCount).size())) {
    return "The field REFERENCE of the article table " + table.Path() + " cannot hold " +
           PriceListKey(kPriceListCount);
  }
  for (std::string_view name : {kFirstNameField, kSecondNameField}) {
    if (name == kSecondNameField && !withSecond) continue;
    const int field = table.FieldIndex(name);
    if (field < 0 || table.Field(field).type != 'C') {
      return "The article table " + table.Path() + " has no text field " + std::string(name);
    }
  }
  return std::string();
}

// Writes the names of list n; false when the table refused a change.
[[nodiscard]] bool SaveList(CDbfTable& table, int n, const std::string& first,
                            const std::string* second, CPriceListSave& result) {
  if (!SeekArticle(table, PriceListKey(n))) {
    // A list named in the options but without a record would otherwise lose its name.
    if (first.empty() && (second == nullptr || second->empty())) return true;
    if (!table.Append() || table.Assign(table.FieldIndex(kArticleKeyField), PriceListKey(n)) !=
                               CDbfTable::kAssignDone) {
      return false;
    }
    result.appended.push_back(n);
  }
  bool cut = false;
  for (auto [name, text] : {std::pair{kFirstNameField, first.empty() ? nullptr : &first},
                            std::pair{kSecondNameField, second}}) {
    if (text == nullptr) continue;
    const int done = table.Assign(table.FieldIndex(name), *text);
    if (done == CDbfTable::kAssignRefused) return false;
    cut = cut || done == CDbfTable::kAssignCut;
  }
  if (cut) result.cut.push_back(n);
  return true;
}

// Opens the article table for writing names; an empty result means it is ready.
std::string OpenForNames(CDbfTable& table, const std::string& articleFolder, bool withSecond) {
  const std::string path = ArticleTablePath(articleFolder);
  if (IsReadOnlyFile(path)) {
    return "The article table " + path + " is read-only: the price-list names were not saved";
  }
  std::string error;
  if (!OpenArticleTable(table, articleFolder, CDbfTable::Mode::ReadWrite, &error)) return error;
  if (table.IsReadOnly()) {
    return "The article table " + path + " cannot be written: the price-list names were not saved";
  }
  return CheckNameFields(table, withSecond);
}

// A name the table's code page cannot hold would be refused half-way through the lists.
std::string CheckNamesFit(const CDbfTable& table,
                          const std::array<std::string, 2 * kPriceListCount>& names,
                          const std::array<int, kPriceListCount>& numbers, bool withSecond) {
  for (std::size_t i = 0; i < kPriceListCount; ++i) {
    if (numbers[i] < 1 || numbers[i] > kPriceListCount) continue;
    for (const std::string* name :
         {&names[i], withSecond ? &names[kPriceListCount + i] : nullptr}) {
      if (name == nullptr || table.CanHoldText(*name)) continue;
      return "The price-list name \"" + *name + "\" holds characters that the article table " +
             table.Path() + " cannot hold";
    }
  }
  return std::string();
}

std::string WriteError(const CDbfTable& table) {
  return table.Error().empty() ? "Cannot write the article table " + table.Path() : table.Error();
}

}  // namespace

CPriceListSave SavePriceListNames(const std::string& articleFolder,
                                  const std::array<std::string, 2 * kPriceListCount>& names,
                                  const std::array<int, kPriceListCount>& numbers,
                                  bool withSecond) {
  CPriceListSave result;
  CDbfTable table;
  result.error = OpenForNames(table, articleFolder, withSecond);
  if (result.error.empty()) result.error = CheckNamesFit(table, names, numbers, withSecond);
  if (!result.error.empty()) return result;
  for (int i = 0; i < kPriceListCount; ++i) {
    if (numbers[i] < 1 || numbers[i] > kPriceListCount) continue;
    const std::string* second = withSecond ? &names[kPriceListCount + i] : nullptr;
    if (!SaveList(table, numbers[i], names[i], second, result)) {
      result.error = WriteError(table);
      return result;
    }
  }
  if (!table.Flush()) {
    result.error = WriteError(table);
    return result;
  }
  result.saved = true;
  return result;
}
