#include "model/undo/snapshot_writer.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  return {text.begin(), text.end()};
}

// The bytes given as a snapshot is, in two stretches; false when the file cannot be begun.
bool Stream(CSnapshotWriter& writer, const std::string& path, std::vector<std::uint8_t> bytes) {
  if (!writer.Begin(path)) return false;
  const auto half = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2);
  writer.Append({bytes.begin(), half});
  writer.End(true, {half, bytes.end()});
  return true;
}

// A disk that fills up half way through every file.
class CCuttingStreamWriter : public CSnapshotWriter {
 public:
  ~CCuttingStreamWriter() override { Stop(); }

 protected:
  bool AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes) override {
    CSnapshotWriter::AppendToFile(file, {bytes.begin(), bytes.begin() + bytes.size() / 2});
    return false;
  }
};

// A disk slower than the edits for files streamed a stretch at a time.
class CSlowStreamWriter : public CSnapshotWriter {
 public:
  ~CSlowStreamWriter() override { Stop(); }

 protected:
  bool AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return CSnapshotWriter::AppendToFile(file, bytes);
  }
};

TEST(SnapshotWriterTest, EndingFinishesEveryFileGiven) {
  const struct {
    const char* guards;
    std::vector<std::size_t> sizes;
  } rows[] = {
      {"an empty snapshot", {0}},
      {"one large snapshot", {3 << 20}},
      {"several queued behind one another", {1 << 20, 17, 2 << 20, 1}},
  };
  for (const auto& row : rows) {
    const CTempFolder folder("writer");
    std::vector<std::vector<std::uint8_t>> given;
    {
      CSnapshotWriter writer;
      for (std::size_t i = 0; i < row.sizes.size(); ++i) {
        given.push_back(Pattern(row.sizes[i], static_cast<std::uint8_t>(i)));
        ASSERT_TRUE(Stream(writer, folder.File(std::to_string(i)), given.back())) << row.guards;
      }
    }  // gone at once: nothing waited for
    for (std::size_t i = 0; i < given.size(); ++i)
      EXPECT_EQ(FileBytes(folder.File(std::to_string(i))), given[i]) << row.guards << " " << i;
  }
}

TEST(SnapshotWriterTest, AFileIsWholeOnceWaitedFor) {
  const CTempFolder folder("writer");
  CSnapshotWriter writer;
  const std::string path = folder.File("slot");
  for (std::uint8_t round = 0; round < 3; ++round) {
    // The same file given again, shorter each time: no byte of the older one remains.
    const std::vector<std::uint8_t> bytes = Pattern((3u - round) << 19, round);
    ASSERT_TRUE(Stream(writer, path, bytes));
    writer.WaitFor(path);
    EXPECT_EQ(FileBytes(path), bytes) << static_cast<int>(round);
  }
}

TEST(SnapshotWriterTest, AFolderThatCannotTakeTheFileIsToldAtOnce) {
  const CTempFolder folder("writer");
  CSnapshotWriter writer;
  const std::string path = folder.File("missing/slot");
  EXPECT_FALSE(Stream(writer, path, Pattern(100, 1)));
  writer.WaitFor(path);
  EXPECT_FALSE(fs::exists(path));
}

TEST(SnapshotWriterTest, ACutWriteLeavesNoFile) {
  const CTempFolder folder("writer");
  const std::string path = folder.File("slot");
  {
    CCuttingStreamWriter writer;
    ASSERT_TRUE(Stream(writer, path, Pattern(1 << 20, 3)));  // failing comes later
    writer.WaitFor(path);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(Stream(writer, path, Pattern(1 << 20, 4)));
  }  // nor when the writer ends with the cut file still being written
  EXPECT_FALSE(fs::exists(path));
}

// A file streamed a stretch at a time holds the stretches in order, once whole; a writing
// told failed, or a disk that fails, leaves no file; the same few buffers go round.
TEST(SnapshotWriterTest, AStreamedFileHoldsItsStretchesOnceWhole) {
  const struct {
    const char* guards;
    std::vector<std::size_t> sizes;
    bool toldWhole;
    bool diskCuts;
    bool fileKept;
  } rows[] = {
      {"stretches lost or out of order", {1 << 20, 17, 0, 3 << 18, 1, 1 << 19}, true, false, true},
      {"a file with no stretch", {}, true, false, true},
      {"a snapshot whose making failed restored half made",
       {1 << 16, 1 << 16},
       false,
       false,
       false},
      {"a file the disk cut", {1 << 16, 1 << 16, 1 << 16}, true, true, false},
  };
  for (const auto& row : rows) {
    const CTempFolder folder("writer");
    const std::string path = folder.File("slot");
    const std::unique_ptr<CSnapshotWriter> writer = row.diskCuts
                                                        ? std::make_unique<CCuttingStreamWriter>()
                                                        : std::make_unique<CSnapshotWriter>();
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(writer->Begin(path)) << row.guards;
    for (std::size_t i = 0; i < row.sizes.size(); ++i) {
      std::vector<std::uint8_t> stretch = Pattern(row.sizes[i], static_cast<std::uint8_t>(i));
      whole.insert(whole.end(), stretch.begin(), stretch.end());
      writer->Append(std::move(stretch));
    }
    writer->End(row.toldWhole);
    writer->WaitFor(path);
    EXPECT_EQ(fs::exists(path), row.fileKept) << row.guards;
    if (row.fileKept) {
      EXPECT_EQ(FileBytes(path), whole) << row.guards;
    }
  }
}

// Stretches copied from another file land between the stretches handed over, in order; a
// copy beyond that file's end, or from a file gone, leaves no file.
TEST(SnapshotWriterTest, CopiedStretchesLandInOrderOrFailTheFile) {
  struct Copy {
    std::size_t offset;
    std::size_t size;
  };
  const struct {
    const char* guards;
    std::vector<Copy> copies;  // each after a stretch of its own
    bool sourceThere;
    bool fileKept;
  } rows[] = {
      {"copies out of place or order", {{0, 100}, {3 << 18, 1 << 18}, {17, 1}}, true, true},
      {"a copy of nothing", {{5, 0}}, true, true},
      {"a copy past the source's end kept short", {{(1 << 20) - 10, 20}}, true, false},
      {"a copy from a file deleted", {{0, 10}}, false, false},
  };
  for (const auto& row : rows) {
    const CTempFolder folder("writer-copies");
    const std::string source = folder.File("source");
    const std::vector<std::uint8_t> sourceBytes = Pattern(1 << 20, 3);
    CSnapshotWriter writer;
    ASSERT_TRUE(Stream(writer, source, sourceBytes)) << row.guards;
    writer.WaitFor(source);
    if (!row.sourceThere) fs::remove(source);
    const std::string path = folder.File("slot");
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(writer.Begin(path)) << row.guards;
    for (std::size_t i = 0; i < row.copies.size(); ++i) {
      std::vector<std::uint8_t> stretch = Pattern(1000 + i, static_cast<std::uint8_t>(i));
      whole.insert(whole.end(), stretch.begin(), stretch.end());
      writer.Append(std::move(stretch));
      const Copy& copy = row.copies[i];
      writer.AppendCopy(source, copy.offset, copy.size);
      if (copy.offset + copy.size > sourceBytes.size()) continue;
      const auto from = sourceBytes.begin() + static_cast<std::ptrdiff_t>(copy.offset);
      whole.insert(whole.end(), from, from + static_cast<std::ptrdiff_t>(copy.size));
    }
    writer.End(true, Pattern(7, 9));
    const std::vector<std::uint8_t> last = Pattern(7, 9);
    whole.insert(whole.end(), last.begin(), last.end());
    writer.WaitFor(path);
    EXPECT_EQ(fs::exists(path), row.fileKept) << row.guards;
    if (row.fileKept) {
      EXPECT_EQ(FileBytes(path), whole) << row.guards;
    }
  }
}

TEST(SnapshotWriterTest, StreamedFilesReuseTheBuffersOfTheStretchesWritten) {
  const CTempFolder folder("writer");
  CSnapshotWriter writer;
  std::vector<std::uint8_t> room;
  std::vector<const std::uint8_t*> seen;
  for (int file = 0; file < 3; ++file) {
    const std::string path = folder.File(std::to_string(file));
    ASSERT_TRUE(writer.Begin(path));
    room = writer.Room();
    // As the undo does: the last stretch goes with the end, so no buffer is dropped
    // between files and none is counted twice because the allocator moved it.
    for (int stretch = 0; stretch < 8; ++stretch) {
      if (room.empty()) room = Pattern(1 << 16, static_cast<std::uint8_t>(stretch));
      if (std::find(seen.begin(), seen.end(), room.data()) == seen.end())
        seen.push_back(room.data());
      if (stretch < 7) room = writer.Append(std::move(room));
    }
    writer.End(true, std::move(room));
    writer.WaitFor(path);
    EXPECT_EQ(fs::file_size(path), 8u << 16) << file;
  }
  // One being made and those waiting to be written, the one being written among them.
  EXPECT_LE(seen.size(), 3u);
}

// Files streamed and deleted, one after the other on a slow disk, end as
// given: a file begun while the one before is still being written, or deleted before it
// is written, waits its turn; a file given again before its deletion is done is written
// over and holds the new bytes alone.
TEST(SnapshotWriterTest, FilesAndDeletionsFollowTheOrderGiven) {
  enum EOp { kStream, kRemove };
  struct Op {
    EOp op;
    const char* file;
    std::size_t size = 3 << 16;
  };
  const struct {
    const char* guards;
    std::vector<Op> ops;
    std::vector<const char*> gone;
  } rows[] = {
      {"stretches of two files mixed up", {{kStream, "a"}, {kStream, "b"}, {kStream, "c"}}, {}},
      {"a file deleted before it is written", {{kStream, "a"}, {kRemove, "a"}}, {"a"}},
      {"a slot's file given again after its deletion left with the old bytes, or deleted",
       {{kStream, "a"}, {kRemove, "a"}, {kStream, "a", 1 << 16}, {kRemove, "a"}, {kStream, "a", 5}},
       {}},
  };
  for (const auto& row : rows) {
    const CTempFolder folder("writer");
    std::map<std::string, std::vector<std::uint8_t>> expected;
    CSlowStreamWriter writer;
    std::uint8_t seed = 0;
    for (const Op& op : row.ops) {
      const std::string path = folder.File(op.file);
      if (op.op == kRemove) {
        writer.Remove(path);
        continue;
      }
      std::vector<std::uint8_t>& bytes = expected[op.file];
      bytes = Pattern(op.size, ++seed);
      ASSERT_TRUE(writer.Begin(path)) << row.guards;
      for (auto at = bytes.begin(); at != bytes.end();) {
        const auto end = at + std::min<std::ptrdiff_t>(bytes.end() - at, 1 << 16);
        writer.Append({at, end});
        at = end;
      }
      writer.End(true);
    }
    writer.WaitForAll();
    for (const char* gone : row.gone) expected.erase(gone);
    for (const auto& [file, bytes] : expected)
      EXPECT_EQ(FileBytes(folder.File(file)), bytes) << row.guards << " " << file;
    for (const char* gone : row.gone)
      EXPECT_FALSE(fs::exists(folder.File(gone))) << row.guards << " " << gone;
  }
}

}  // namespace
