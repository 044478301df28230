/*
 * Tests reading, bulk reading and saving of price list names. The names are kept in ARTICLE.DBU as
 * records keyed PRICE_LIST_n, with the first name in DESIGN_1 and the second in DESIGN_2.
 * PriceListsTest writes a table whose records are out of key order and include padded, empty and
 * deleted ones. It reads single names through GetPriceListName, with Texts supplying the default
 * template. SavePriceListsTest lays out a page of up to 15 positions for SavePriceListNames.
 */
#include "app/price_lists.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/article_table.h"
#include "app/profile.h"
#include "catalogue_test_support.h"
#include "platform/dbf_table.h"
#include "support/case_table.h"

using tvr::platform::CDbfTable;
using tvr::platform::DbfFieldInfo;

namespace {

// Only the default price list name has a text; any other message number gives an empty string.
std::string Texts(int number) {
  return number == kMsgDefaultPriceListName ? "Price list %1" : std::string();
}

// DESIGN_1 is 30 characters wide, which is the length a saved first name is cut to.
const std::vector<DbfFieldInfo> kArticleFields = {{"REFERENCE", 'C', 22, 0},
                                                  {"DESIGN_1", 'C', 30, 0},
                                                  {"DESIGN_2", 'C', 12, 0},
                                                  {"PRIX_1", 'N', 12, 2}};

class PriceListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // List 1 is padded and reads back trimmed, list 5's only record is flagged deleted, and list
    // 2's names are empty.
    ASSERT_TRUE(WriteTestTable(m_folder.File("ARTICLE.DBU"), kArticleFields,
                               {{{"QMA2500ED430", "Élément droit 3 m", "", "410.50"}},
                                {{"PRICE_LIST_10", "Ten", "X"}},
                                {{"PRICE_LIST_1", "  Public  ", " EUR "}},
                                {{"PRICE_LIST_2", "", ""}},
                                {{"PRICE_LIST_5", "Old five", ""}, true},
                                {{"PRICE_LIST_12", "Douze", "CHF"}}}));
  }

  std::string Name(int n, bool second = false) const {
    return GetPriceListName(m_folder.Folder(), m_profile, n, second, Texts);
  }

  CTempFolder m_folder{"catalogue"};
  CProfile m_profile{m_folder.File("TVR.INI")};
};

TEST_F(PriceListsTest, NamesComeFromThePriceListRecords) {
  // Each row of the case table holds the list number, the second-name flag, the expected name, and
  // a description used only in the trace.
  for (const CCaseRow& row : ReadCaseTable("app/price_list_names.tsv", 4)) {
    SCOPED_TRACE(row.where + " " + row[3]);
    EXPECT_EQ(Name(static_cast<int>(row.Int(0)), row.Flag(1)), row[2]);
  }
}

TEST_F(PriceListsTest, ALongerKeyIsNotTakenForAMissingList) {
  ASSERT_TRUE(WriteTestTable(m_folder.File("ARTICLE.DBU"), kArticleFields,
                             {{{"PRICE_LIST_10", "Ten", "X"}}}));
  // With only PRICE_LIST_10 present, list 1 must not match it by prefix. The first name falls back
  // to the default, while a second name has no default.
  EXPECT_EQ(Name(1), "Price list 1");
  EXPECT_EQ(Name(1, true), "");
}

TEST_F(PriceListsTest, CurrentCatalogueOneTo15IsTheListOfNumberZero) {
  EXPECT_EQ(Name(0), "Price list 0") << "no current catalogue setting";
  int current = 3;
  // Only 1 to 15 are accepted; each refused value leaves current and the profile untouched.
  for (int n : {0, 16, -1}) {
    EXPECT_FALSE(SetCurrentCatalogue(n, current, m_profile)) << n;
    EXPECT_EQ(current, 3);
  }
  EXPECT_FALSE(std::filesystem::exists(m_profile.Path())) << "out of range writes nothing";
  EXPECT_TRUE(SetCurrentCatalogue(12, current, m_profile));
  EXPECT_EQ(current, 12);
  EXPECT_EQ(m_profile.ReadProfileText("Database", "CurrentCat", ""), "12");
  // Once the setting is made, 0 stands for list 12, and so does a negative number, as -3 shows.
  EXPECT_EQ(Name(0), "Douze");
  EXPECT_EQ(Name(-3, true), "CHF");
  EXPECT_TRUE(SetCurrentCatalogue(15, current, m_profile));
  EXPECT_EQ(m_profile.ReadProfileInt("Database", "CurrentCat", 0), 15);
}

TEST(PriceListsNoTableTest, MissingArticleTableGivesEmptyNamesWithoutDefaults) {
  CTempFolder folder{"catalogue"};
  CProfile profile(folder.File("TVR.INI"));
  // Without the table no default is filled in either, unlike a table that only lacks the record.
  EXPECT_EQ(GetPriceListName(folder.Folder(), profile, 1, false, Texts), "");
  CPriceListNames names = ReadPriceListNames(folder.Folder(), Texts);
  EXPECT_NE(names.error.find("ARTICLE.DBU"), std::string::npos) << names.error;
  for (const std::string& name : names.first) EXPECT_EQ(name, "");
}

TEST_F(PriceListsTest, ReadAllNamesAtOnce) {
  CPriceListNames names = ReadPriceListNames(m_folder.Folder(), Texts);
  EXPECT_EQ(names.error, "");
  for (int n = 1; n <= kPriceListCount; ++n) {
    EXPECT_EQ(names.first[n - 1], Name(n)) << n;
    EXPECT_EQ(names.second[n - 1], Name(n, true)) << n;
  }
}

// Names read again follow the table as it is then, even one written with its time set
// back as a copied catalogue keeps it, and the defaults follow the texts of each reading.
TEST(PriceListsReadAgainTest, NamesFollowTheTableAndTheTexts) {
  CTempFolder one{"catalogue"}, other{"catalogue"};
  const auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const TextLookup tarif = [](int) { return std::string("Tarif %1"); };
  const struct {
    CTempFolder* folder;
    std::vector<std::string> names;  // written first when not empty, one record each
    const TextLookup* texts;
    std::string first, secondDefault;
  } steps[] = {
      {&one, {"Public"}, nullptr, "Public", "Price list 2"},
      {&one, {}, nullptr, "Public", "Price list 2"},
      {&one, {}, &tarif, "Public", "Tarif 2"},
      {&other, {"Négoce"}, nullptr, "Négoce", "Price list 2"},
      {&one, {}, nullptr, "Public", "Price list 2"},
      {&one, {"Revendeur", "x"}, nullptr, "Revendeur", "Price list 2"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto& step = steps[i];
    if (!step.names.empty()) {
      const std::string path = step.folder->File("ARTICLE.DBU");
      std::vector<CTestRecord> records;
      for (std::size_t n = 0; n < step.names.size(); ++n)
        records.push_back({{"PRICE_LIST_" + std::to_string(n + 1), step.names[n], ""}});
      ASSERT_TRUE(WriteTestTable(path, kArticleFields, records));
      // Every write gets the same time, an hour back. Step 5 therefore changes the first folder's
      // table without changing its time, and the new name must still be read.
      std::filesystem::last_write_time(path, settled);
    }
    const CPriceListNames names =
        ReadPriceListNames(step.folder->Folder(), step.texts ? *step.texts : Texts);
    EXPECT_EQ(names.first[0], step.first) << "step " << i;
    // With two names written, list 2 has its own name, so there is no default to check.
    if (step.names.size() < 2) {
      EXPECT_EQ(names.first[1], step.secondDefault) << "step " << i;
    }
  }
}

TEST(DefaultPriceListNameTest, EveryFirstParameterIsReplaced) {
  auto text = [](std::string t) { return [t](int) { return t; }; };
  EXPECT_EQ(DefaultPriceListName(3, text("Tarif %1")), "Tarif 3");
  EXPECT_EQ(DefaultPriceListName(4, text("%1/%1 %2")), "4/4 %2");
  // The result matches plain replacement: the %1 inside %%1 becomes the number, leaving the first
  // percent sign before it.
  EXPECT_EQ(DefaultPriceListName(1, text("%%1")), "%1");
  EXPECT_EQ(DefaultPriceListName(2, text("")), "");
  EXPECT_EQ(DefaultPriceListName(2, TextLookup()), "");
}

TEST(CatalogueCommandIdTest, FifteenCommandsInMenuOrder) {
  // The ids run in three blocks: indexes 0 to 5 from 32883, 6 to 8 from 32689, and 9 to 14 from
  // 32978. Outside 0..14 the result is 0.
  const std::pair<int, int> cases[] = {{-1, 0},    {0, 32883}, {5, 32888},  {6, 32689},
                                       {8, 32691}, {9, 32978}, {14, 32983}, {15, 0}};
  for (auto [index, id] : cases) EXPECT_EQ(CatalogueCommandId(index), id) << index;
}

// One position of the price list page: its list number and its two names.
struct CListNames {
  int number;
  std::string first, second;
};

class SavePriceListsTest : public PriceListsTest {
 protected:
  // First names go to positions 0..14 and second names to 15..29 of the names array. Positions not
  // given keep number 0, which the save skips.
  CPriceListSave Save(const std::vector<CListNames>& lists, bool withSecond = true) {
    std::array<std::string, 30> names{};
    std::array<int, 15> numbers{};
    for (std::size_t i = 0; i < lists.size(); ++i) {
      numbers[i] = lists[i].number;
      names[i] = lists[i].first;
      names[i + 15] = lists[i].second;
    }
    return SavePriceListNames(m_folder.Folder(), names, numbers, withSecond);
  }

  // A save of list 1 and of a new list 9 must fail with a message holding that text and
  // leave the table (or its absence) as it was.
  void ExpectRefusedSave(const std::string& error) {
    const bool existed = std::filesystem::exists(m_folder.File("ARTICLE.DBU"));
    // Presence and bytes are both taken before the save, so the check can confirm that a refusal
    // touches nothing, including not creating a missing table.
    const std::string before = m_folder.ReadFile("ARTICLE.DBU");
    CPriceListSave result = Save({{1, "Changed", ""}, {9, "New", ""}});
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.error.empty());
    EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
    EXPECT_EQ(std::filesystem::exists(m_folder.File("ARTICLE.DBU")), existed);
    EXPECT_EQ(m_folder.ReadFile("ARTICLE.DBU"), before);
  }
};

TEST_F(SavePriceListsTest, SavedNamesReadBack) {
  CPriceListSave result = Save(
      {{1, "Public 2027", "EUR"}, {2, "Revendeur", ""}, {0, "Ignored", ""}, {12, "Twelve", "CHF"}});
  EXPECT_TRUE(result.saved) << result.error;
  // Every listed number has a record, so none is appended, and position 0 is ignored.
  EXPECT_TRUE(result.appended.empty());
  EXPECT_EQ(Name(1), "Public 2027");
  EXPECT_EQ(Name(2), "Revendeur");
  EXPECT_EQ(Name(12), "Twelve");
  EXPECT_EQ(Name(10), "Ten");  // untouched
}

TEST_F(SavePriceListsTest, EmptyFirstNameKeepsTheOldOneButSecondNamesAreWritten) {
  EXPECT_TRUE(Save({{1, "", ""}, {12, "Douze bis", ""}}).saved);
  EXPECT_EQ(Name(1), "Public");
  // The empty second name is written over list 1's old one, and over list 12's CHF.
  EXPECT_EQ(Name(1, true), "");
  EXPECT_EQ(Name(12, true), "");
  EXPECT_TRUE(Save({{1, "", ""}, {12, "Douze bis", "ignored"}}, false).saved);
  EXPECT_EQ(Name(12, true), "");  // second names left alone without the switch
}

TEST_F(SavePriceListsTest, MissingRecordIsAppendedInsteadOfLosingTheName) {
  // 8: nothing to keep, no record; 5: its only record is deleted.
  CPriceListSave result = Save({{7, "Sept", "EUR"}, {8, "", ""}, {5, "Cinq", ""}});
  EXPECT_TRUE(result.saved) << result.error;
  // Appended numbers follow page order. 8 gets no record, since its first name is empty and it has
  // none to keep.
  EXPECT_EQ(result.appended, (std::vector<int>{7, 5}));
  EXPECT_EQ(Name(7), "Sept");
  EXPECT_EQ(Name(7, true), "EUR");
  EXPECT_EQ(Name(5), "Cinq");
  CDbfTable table;
  ASSERT_TRUE(OpenArticleTable(table, m_folder.Folder(), CDbfTable::Mode::ReadOnly));
  // The six records from the setup, the deleted one included, plus the two appended give 8.
  EXPECT_EQ(table.RecordCount(), 8u);
  EXPECT_FALSE(SeekArticle(table, PriceListKey(8)));
}

TEST_F(SavePriceListsTest, LongNameIsStoredCutAndReported) {
  CPriceListSave result = Save({{1, std::string(40, 'n'), ""}});
  EXPECT_TRUE(result.saved);
  // The report holds the list number of each cut name.
  EXPECT_EQ(result.cut, (std::vector<int>{1}));
  EXPECT_EQ(Name(1), std::string(30, 'n'));
}

TEST_F(SavePriceListsTest, ReadOnlyTableIsLeftAsItWas) {
  namespace fs = std::filesystem;
  fs::permissions(m_folder.File("ARTICLE.DBU"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  ExpectRefusedSave("read-only");
}

TEST_F(SavePriceListsTest, DamagedTableIsLeftAsItWas) {
  m_folder.WriteFile("ARTICLE.DBU", m_folder.ReadFile("ARTICLE.DBU").substr(0, 40));
  // The table cut to 40 bytes may fail with any message. An empty text matches every error, so
  // only a non-empty error is required.
  ExpectRefusedSave("");
}

TEST_F(SavePriceListsTest, MissingTableIsReportedAndNotMade) {
  std::filesystem::remove(m_folder.File("ARTICLE.DBU"));
  ExpectRefusedSave("ARTICLE.DBU");
}

TEST_F(SavePriceListsTest, TableWithoutSecondNameFieldTakesOnlyFirstNames) {
  ASSERT_TRUE(WriteTestTable(m_folder.File("ARTICLE.DBU"),
                             {{"REFERENCE", 'C', 22, 0}, {"DESIGN_1", 'C', 30, 0}},
                             {{{"PRICE_LIST_1", "Public"}}}));
  // With second names switched on, the missing DESIGN_2 field refuses the whole save; switched
  // off, first names are still saved.
  ExpectRefusedSave("DESIGN_2");
  EXPECT_TRUE(Save({{1, "Changed", ""}}, false).saved);
  EXPECT_EQ(Name(1), "Changed");
}

TEST_F(SavePriceListsTest, ANameTheTableCannotHoldIsRefusedAndNothingChanges) {
  // The table is in the OEM code page, which has no euro, no œ and no typographic quotes.
  for (const char* name : {"Tarif 1 €", "Cœur de ville", "“Revendeur”"}) {
    SCOPED_TRACE(name);
    const std::string before = m_folder.ReadFile("ARTICLE.DBU");
    for (bool second : {false, true}) {
      CPriceListSave result = second ? Save({{1, "Changed", ""}, {2, "Deux", name}})
                                     : Save({{1, "Changed", ""}, {2, name, ""}});
      EXPECT_FALSE(result.saved);
      EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
      // The file stays the same byte for byte, so list 1's change is refused along with the bad
      // name, whether that name sits in a first or a second name.
      EXPECT_EQ(m_folder.ReadFile("ARTICLE.DBU"), before);
    }
  }
  // A name at a position without a list is not saved, so it is not refused either.
  EXPECT_TRUE(Save({{1, "Changed", ""}, {0, "Tarif €", ""}}).saved);
  EXPECT_EQ(Name(1), "Changed");
}

}  // namespace
