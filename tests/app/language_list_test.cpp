/*
 * Tests, on temporary folders, which language files get listed and with what details, and how the
 * entries are ordered and keyed. It also checks how listing behaves while the start-up read runs
 * on another thread, and how the projects folder is chosen. LanguageText builds the files' text.
 * ProjectsFolderTest fixes the documents folder and the application name that SettleProjectsFolder
 * puts in place of %APP.
 */
#include "app/language_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/current_language.h"
#include "app/language_file.h"
#include "language_test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds a language file with CRLF line ends: CHARS under [LANG] gives the character set, key
// 00000 gives the language's name, and key 00014 under [MSG] gives the projects folder name.
std::string LanguageText(const char* name, const char* chars, const char* projects) {
  return std::string("[LANG]\r\nCHARS=") + chars + "\r\n00000=" + name +
         "\r\n[MSG]\r\n00014=" + projects + "\r\n";
}

TEST(LanguageListTest, ListsTheUsableLanguageFiles) {
  CLanguageTestFolder folder;
  folder.WriteFile("TVR_044.TXT", LanguageText("English", "LATIN", "%APP Projects"));
  folder.WriteFile("tvr_033.txt", Utf16Le(LanguageText("Fran\xC3\xA7"
                                                       "ais",
                                                       "LATIN", "P")));
  folder.WriteFile("TVR_030.TXT", LanguageText("Greek", "GREEK", ""));
  // Only three of these files are listed: TVR_ABC has no number, TVR_012 has no name, TVR_1234 has
  // four digits, OTHER.TXT has the wrong prefix, and TVR_099.TXT is a folder.
  folder.WriteFile("TVR_ABC.TXT", LanguageText("Number 0", "LATIN", ""));
  folder.WriteFile("TVR_012.TXT", "[LANG]\nCHARS=LATIN\n");  // no name
  folder.WriteFile("TVR_1234.TXT", LanguageText("Four digits", "LATIN", ""));
  folder.WriteFile("OTHER.TXT", LanguageText("Other", "LATIN", ""));
  fs::create_directory(folder.Path() + "TVR_099.TXT");
  const std::vector<CLanguageFileInfo> files = ListLanguageFiles(folder.Path());
  ASSERT_EQ(files.size(), 3u);
  // The expected order, 030, 044, then the lower-case tvr_033, matches the byte order of the file
  // names rather than the numbers; CHARS=GREEK reads as charset 161.
  EXPECT_EQ(files[0].path, folder.Path() + "TVR_030.TXT");
  EXPECT_EQ(files[0].number, 30);
  EXPECT_EQ(files[0].charset, 161);
  EXPECT_EQ(files[1].path, folder.Path() + "TVR_044.TXT");
  EXPECT_EQ(files[1].projectsName, "%APP Projects");
  EXPECT_EQ(files[2].path, folder.Path() + "tvr_033.txt");
  EXPECT_EQ(files[2].number, 33);
  EXPECT_EQ(files[2].name,
            "Fran\xC3\xA7"
            "ais");
}

TEST(LanguageListTest, MissingFolderGivesNoLanguage) {
  CLanguageTestFolder folder;
  EXPECT_TRUE(ListLanguageFiles(folder.Path() + "missing/").empty());
}

// Read aside on a thread while the list is made, as at a start: the same list, and the
// language's own file read once, listed or not, readable or not.
TEST(LanguageListTest, FilesReadAsideGiveTheSameList) {
  for (const char* name : {"TVR_033.TXT", "TVR_044.TXT", "TVR_012.TXT", "TVR_099.TXT"}) {
    CLanguageTestFolder folder;
    folder.WriteFile("TVR_044.TXT", LanguageText("English", "LATIN", "%APP Projects"));
    folder.WriteFile("TVR_033.TXT", LanguageText("Francais", "LATIN", "P"));
    folder.WriteFile("TVR_012.TXT", "[LANG]\nCHARS=LATIN\n");  // no name: not listed
    const std::vector<CLanguageFileInfo> alone = ListLanguageFiles(folder.Path());
    // The shared current-language state is cleared in each round, so a file read in an earlier
    // round cannot answer for this one.
    CCurrentLanguage::Instance().Reset();
    const std::string languageFile = folder.Path() + name;
    std::thread aside(ReadStartLanguageFiles, folder.Path(), languageFile);
    const std::vector<CLanguageFileInfo> files = ListLanguageFiles(folder.Path());
    aside.join();
    ASSERT_EQ(files.size(), alone.size()) << name;
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].path, alone[i].path) << name;
      EXPECT_EQ(files[i].name, alone[i].name) << name;
    }
    const std::shared_ptr<const CLanguageFile> read =
        CCurrentLanguage::Instance().File(languageFile);
    // Only TVR_099, which is never written, reads as null; the unnamed TVR_012 is held even though
    // it is not listed.
    EXPECT_EQ(read == nullptr, std::string(name) == "TVR_099.TXT") << name;
    // A second start read must give the very same held object, which shows that the file is not
    // read again.
    ReadStartLanguageFiles(folder.Path(), languageFile);
    EXPECT_EQ(CCurrentLanguage::Instance().File(languageFile), read) << name;
  }
}

TEST(LanguageListTest, OrdersByNumberAndKeepsFileOrderOfEqualNumbers) {
  const std::vector<CLanguageFileInfo> files = {
      {"a", 44, 0, "English A", ""}, {"b", 33, 0, "French", ""},  {"c", 44, 0, "English C", ""},
      {"d", 1, 0, "US", ""},         {"e", 30, 161, "Greek", ""}, {"f", 44, 1, "English F", ""}};
  const std::vector<CLanguageEntry> list = BuildLanguageList(files);
  // A key is the number in three digits, two dashes and the charset (30 and 161 give 030--161).
  // Sorting is by number only, so the three entries of 44 stay in input order a, c, f whatever
  // their charset.
  ASSERT_EQ(list.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"001--0", "US"},        {"030--161", "Greek"},   {"033--0", "French"},
      {"044--0", "English A"}, {"044--0", "English C"}, {"044--1", "English F"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list[i].key, expected[i].first) << i;
    EXPECT_EQ(list[i].name, expected[i].second) << i;
  }
}

class ProjectsFolderTest : public testing::Test {
 protected:
  std::string Documents() const { return m_folder.Path() + "docs/"; }
  void SetUp() override { fs::create_directories(Documents()); }

  std::string Settle(const std::vector<CLanguageFileInfo>& files, int current,
                     const std::string& setting = "") const {
    // Passes the documents folder, Tavrilon as the %APP name, the current language number and the
    // folder setting.
    return SettleProjectsFolder(files, {Documents(), "Tavrilon", current, setting});
  }

  CLanguageTestFolder m_folder;
};

TEST_F(ProjectsFolderTest, TakesTheFirstExistingFolderInListingOrder) {
  fs::create_directory(Documents() + "Projets Tavrilon");
  fs::create_directory(Documents() + "Tavrilon Projects");
  const std::vector<CLanguageFileInfo> files = {{"", 44, 0, "English", "%APP Projects"},
                                                {"", 33, 0, "French", "Projets %APP"}};
  // English is listed first, so its existing folder wins even though French is current and its
  // folder also exists.
  EXPECT_EQ(Settle(files, 33), Documents() + "Tavrilon Projects/");
}

TEST_F(ProjectsFolderTest, CreatesTheFolderOfTheCurrentLanguage) {
  const std::vector<CLanguageFileInfo> files = {{"", 44, 0, "English", "%APP Projects"},
                                                {"", 33, 0, "French", "Projets %APP %APP"}};
  EXPECT_EQ(Settle(files, 33), Documents() + "Projets Tavrilon %APP/") << "first %APP only";
  EXPECT_TRUE(fs::is_directory(Documents() + "Projets Tavrilon %APP"));
}

TEST_F(ProjectsFolderTest, KeepsTheDocumentsFolderWhenNoNameFolderCanBeHad) {
  fs::create_directory(m_folder.Path() + "outside");
  m_folder.WriteFile("docs/Projets Tavrilon", "a file in the way");
  // The outside folder exists, and ../outside and .. both name existing folders, yet neither is
  // taken; a name reaching out of the documents folder is skipped even in the search for an
  // existing folder.
  const std::vector<CLanguageFileInfo> files = {{"", 44, 0, "English", "%APP Projects"},
                                                {"", 45, 0, "Up", "../outside"},
                                                {"", 46, 0, "Dot", ".."},
                                                {"", 33, 0, "French", "a/b"},
                                                {"", 30, 0, "Greek", ""},
                                                {"", 31, 0, "Dutch", "Projets %APP"}};
  EXPECT_EQ(Settle(files, 30), Documents()) << "the current language has no name";
  EXPECT_EQ(Settle(files, 49), Documents()) << "the current language is not listed";
  EXPECT_EQ(Settle(files, 33), Documents()) << "names that leave the documents folder";
  EXPECT_EQ(Settle(files, 31), Documents()) << "the folder cannot be made";
  // No fallback to another language's folder is made, and a/b is not created in part.
  EXPECT_FALSE(fs::exists(Documents() + "Tavrilon Projects"));
  EXPECT_FALSE(fs::exists(Documents() + "a"));
}

TEST_F(ProjectsFolderTest, TheSettingComesFirstWhenItExists) {
  fs::create_directory(m_folder.Path() + "mine");
  const std::vector<CLanguageFileInfo> files = {{"", 33, 0, "French", "Projets %APP"}};
  EXPECT_EQ(Settle(files, 33, m_folder.Path() + "mine"), m_folder.Path() + "mine/");
  // A setting that names a missing folder is passed over, and the current language's folder is
  // made instead.
  EXPECT_EQ(Settle(files, 33, m_folder.Path() + "gone"), Documents() + "Projets Tavrilon/");
}

}  // namespace
