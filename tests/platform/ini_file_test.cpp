/*
 * Tests for CIniFile. Its text tests feed parsed strings from case tables to Find and Set and
 * compare the resulting Text. Its disk tests run against a fresh CTempFolder and check Load
 * results, the size limit, and atomic replacement. Atomic replacement is checked by its content,
 * permissions, symbolic links and failure cases, and by counting folder entries to show no
 * temporary file is left beside the target.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "support/case_table.h"
#include "support/temp_folder.h"

namespace tvr::platform {
namespace {

namespace fs = std::filesystem;

// Builds a CIniFile from in-memory text alone, so the text cases never touch the disk.
CIniFile Parsed(std::string_view content) {
  CIniFile file;
  file.Parse(content);
  return file;
}

// Each row gives the content, a section, a key, the expected value (the word "missing" means Find
// returns nothing) and a label that is traced with the row's location.
TEST(IniFile, FindReadsWhatThePlatformRead) {
  for (const CCaseRow& row : ReadCaseTable("platform/ini_find.tsv", 5)) {
    SCOPED_TRACE(row.where + " " + row[4]);
    const std::optional<std::string> expected =
        row[3] == "missing" ? std::nullopt : std::optional(row[3]);
    EXPECT_EQ(Parsed(row[0]).Find(row[1], row[2]), expected);
  }
}

// Set must succeed, the whole text must match the expected column exactly, and Find must return
// the value just written.
TEST(IniFile, SetKeepsEveryOtherLine) {
  for (const CCaseRow& row : ReadCaseTable("platform/ini_set.tsv", 6)) {
    SCOPED_TRACE(row.where + " " + row[5]);
    CIniFile file = Parsed(row[0]);
    ASSERT_TRUE(file.Set(row[1], row[2], row[3]));
    EXPECT_EQ(file.Text(), row[4]);
    EXPECT_EQ(file.Find(row[1], row[2]), row[3]);
  }
}

// Every refused row starts from the same two-line text; a false result must leave that text
// unchanged byte for byte.
TEST(IniFile, SetRefusesWhatCouldNotBeReadBack) {
  for (const CCaseRow& row : ReadCaseTable("platform/ini_set_refused.tsv", 4)) {
    SCOPED_TRACE(row.where + " " + row[3]);
    CIniFile file = Parsed("[User]\nName=Ann\n");
    EXPECT_FALSE(file.Set(row[0], row[1], row[2]));
    EXPECT_EQ(file.Text(), "[User]\nName=Ann\n");
  }
}

class IniFileOnDisk : public ::testing::Test {
 protected:
  // Each disk test gets a folder of its own, so the entry counts below see only what that test
  // made.
  CTempFolder m_folder{"ini"};
};

TEST_F(IniFileOnDisk, LoadTellsMissingFromUnreadable) {
  CIniFile file;
  EXPECT_EQ(file.Load(m_folder.File("none.ini")), CIniFile::LoadResult::Missing);
  // Passing the folder's own path shows that an existing but unreadable path is reported as
  // Failed, not Missing.
  EXPECT_EQ(file.Load(m_folder.Path()), CIniFile::LoadResult::Failed);  // a folder
  const std::string path = m_folder.WriteFile("a.ini", "[S]\nK=V\n");
  EXPECT_EQ(file.Load(path), CIniFile::LoadResult::Loaded);
  // Section "S" and key "K" are found by the lower-case names "s" and "k".
  EXPECT_EQ(file.Find("s", "k"), "V");
}

TEST_F(IniFileOnDisk, AFileLargerThanTheLimitIsRefused) {
  const std::string big = m_folder.WriteFile("big.ini", "");
  // The file is one byte over the limit, so Load must refuse it and keep no text at all.
  fs::resize_file(big, CIniFile::kMaxFileSize + 1);
  CIniFile file;
  EXPECT_EQ(file.Load(big), CIniFile::LoadResult::Failed);
  EXPECT_EQ(file.Text(), "");
}

TEST_F(IniFileOnDisk, WriteAtomicallyReplacesTheFileAndLeavesNoTemporary) {
  const std::string path = m_folder.WriteFile("TVR.INI", "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(CIniFile::WriteAtomically(path, "[S]\nK=V\n"));
  EXPECT_EQ(m_folder.ReadFile("TVR.INI"), "[S]\nK=V\n");
  // The 0640 mode set before the write must survive the replacement: owner read and write, plus
  // group read.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry means the temporary file used for the replacement is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileOnDisk, WriteAtomicallyKeepsASymbolicLinkAndWritesItsTarget) {
  const std::string target = m_folder.WriteFile("real.ini", "old");
  const std::string link = m_folder.File("TVR.INI");
  fs::create_symlink(target, link);
  ASSERT_TRUE(CIniFile::WriteAtomically(link, "new"));
  // The write goes through the link rather than replacing the link with a plain file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(m_folder.ReadFile("real.ini"), "new");
}

// A file written a stretch at a time holds the stretches in order; a filling that gives up
// or throws leaves the old file whole and no temporary beside it.
TEST_F(IniFileOnDisk, WriteByStretchesReplacesTheFileOnlyWhenFilledWhole) {
  using Fill = std::function<bool(const CIniFile::CStretchWrite&)>;
  // Each case has a label, a filling callback, the expected result, and the content the file must
  // hold afterwards.
  const struct {
    const char* name;
    Fill fill;
    CIniFile::WriteResult result;
    std::string content;
  } cases[] = {
      {"three stretches, one empty",
       [](const auto& write) { return write("head ") && write("") && write("runs tail"); },
       CIniFile::WriteResult::Written, "head runs tail"},
      {"no stretch at all", [](const auto&) { return true; }, CIniFile::WriteResult::Written, ""},
      {"given up after a stretch", [](const auto& write) { return write("half") && false; },
       CIniFile::WriteResult::WriteFailed, "old"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = m_folder.WriteFile("design.run", "old");
    // Starts at -1 so that a zero proves the call actually set it.
    int cause = -1;
    EXPECT_EQ(CIniFile::WriteAtomicallyByStretches(path, row.fill, &cause), row.result);
    // The cause is zero only when the file was written.
    EXPECT_EQ(cause == 0, row.result == CIniFile::WriteResult::Written);
    EXPECT_EQ(m_folder.ReadFile("design.run"), row.content);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
  }
  const std::string path = m_folder.WriteFile("design.run", "old");
  // The exception thrown in the middle of filling must pass out of the call unchanged, with the
  // old file still intact.
  const Fill throwing = [](const auto& write) -> bool {
    if (write("half")) throw std::runtime_error("writing the design failed");
    return true;
  };
  EXPECT_THROW((void)CIniFile::WriteAtomicallyByStretches(path, throwing), std::runtime_error);
  EXPECT_EQ(m_folder.ReadFile("design.run"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileOnDisk, WriteAtomicallyFailsInAMissingFolderAndCreatesNothing) {
  // The parent folder is missing, so the write fails and must not create that folder.
  EXPECT_FALSE(CIniFile::WriteAtomically(m_folder.File("missing/TVR.INI"), "x"));
  EXPECT_FALSE(fs::exists(m_folder.File("missing")));
}

TEST_F(IniFileOnDisk, WriteAtomicallyFailsInAReadOnlyFolderAndKeepsTheOldFile) {
  // The superuser can write into a read-only folder, so the test could not fail as meant.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string path = m_folder.WriteFile("TVR.INI", "old");
  // Without write permission on the folder, no temporary file can be created next to the target.
  fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(CIniFile::WriteAtomically(path, "new"));
  // Write permission is restored first so the file can be read and the folder cleaned up.
  fs::permissions(m_folder.Path(), fs::perms::owner_all);
  EXPECT_EQ(m_folder.ReadFile("TVR.INI"), "old");
}

// The text covers a comment, a line that is not a key, an empty line and sections out of any
// order; Load followed by Text must reproduce it exactly.
TEST_F(IniFileOnDisk, RoundTripKeepsCommentsUnknownLinesAndOrder) {
  std::string original =
      "; settings of Tavrilon\n[Zooms]\nAll=0.9\nunknown "
      "line\n\n[Private]\nx=1\n[User]\nName=Ann\n";
  const std::string path = m_folder.WriteFile("TVR.INI", original);
  CIniFile file;
  ASSERT_EQ(file.Load(path), CIniFile::LoadResult::Loaded);
  ASSERT_TRUE(CIniFile::WriteAtomically(path, file.Text()));
  EXPECT_EQ(m_folder.ReadFile("TVR.INI"), original);
}

}  // namespace
}  // namespace tvr::platform
