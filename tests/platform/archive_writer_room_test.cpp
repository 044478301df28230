#include "platform/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stream as a plain byte list, one value after the other: what the writer must give
// however its room grows, whatever is reserved and whenever its bytes are looked at.
class CPlainStream {
 public:
  void Put(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // Texts of ASCII only here: one UTF-16 unit per character.
  void PutText(const std::string& text) {
    Put(0xFF, 1);
    Put(0xFFFE, 2);
    if (text.size() < 0xFF) {
      Put(text.size(), 1);
    } else if (text.size() < 0xFFFE) {
      Put(0xFF, 1);
      Put(text.size(), 2);
    } else {
      Put(0xFF, 1);
      Put(0xFFFF, 2);
      Put(text.size(), 4);
    }
    for (const char c : text) Put(static_cast<std::uint8_t>(c), 2);
  }
  std::vector<std::uint8_t> bytes;
};

struct RoomCase {
  const char* name;
  unsigned seed;
  int operations;
  std::size_t reserve;    // at the start; 0: none
  bool lookBetween;       // Bytes() and Size() asked for now and then
  std::size_t given = 0;  // the size of an older stream whose buffer the writer takes
};

void WriteRandom(std::mt19937& random, CArchiveWriter& writer, CPlainStream& plain) {
  const auto value = (static_cast<std::uint64_t>(random()) << 32) | random();
  switch (random() % 9) {
    case 0:
      writer.WriteByte(static_cast<std::uint8_t>(value));
      plain.Put(value, 1);
      break;
    case 1:
      writer.WriteWord(static_cast<std::uint16_t>(value));
      plain.Put(value, 2);
      break;
    case 2:
      writer.WriteDword(static_cast<std::uint32_t>(value));
      plain.Put(value, 4);
      break;
    case 3:
      writer.WriteLong(static_cast<std::int32_t>(value));
      plain.Put(value, 4);
      break;
    case 4:
      writer.WriteFloat(std::bit_cast<float>(static_cast<std::uint32_t>(value)));
      plain.Put(value & 0xFFFFFFFF, 4);
      break;
    case 5:
      writer.WriteDouble(std::bit_cast<double>(value));
      plain.Put(value, 8);
      break;
    case 6: {
      // Lengths about each form of the count: short, one byte, a word and a dword.
      static constexpr std::size_t kLengths[] = {0, 1, 254, 255, 256, 65533, 65534, 70000};
      const std::string text(kLengths[random() % 8], static_cast<char>('a' + random() % 26));
      writer.WriteString(text);
      plain.PutText(text);
      break;
    }
    case 7: {
      // Another writer's stream, grown in its own room (or empty), appended whole.
      CArchiveWriter other;
      CPlainStream otherPlain;
      const int count = static_cast<int>(random() % 4);
      for (int i = 0; i < count; ++i) WriteRandom(random, other, otherPlain);
      writer.Append(other);
      plain.bytes.insert(plain.bytes.end(), otherPlain.bytes.begin(), otherPlain.bytes.end());
      break;
    }
    default: {
      std::vector<std::uint8_t> block(random() % 600);
      for (auto& byte : block) byte = static_cast<std::uint8_t>(random());
      writer.WriteBytes(block.data(), block.size());
      plain.bytes.insert(plain.bytes.end(), block.begin(), block.end());
    }
  }
}

TEST(ArchiveWriterRoom, RandomStreamsAreTheValuesOneAfterTheOther) {
  const RoomCase cases[] = {
      {"no reserve", 1, 400, 0, false},
      {"no reserve, looked at", 2, 400, 0, true},
      {"a small reserve", 3, 400, 7, true},
      {"a large reserve", 4, 400, 1 << 22, false},
      {"a large reserve, looked at", 5, 400, 1 << 22, true},
      {"a single value", 6, 1, 0, true},
      {"nothing written", 7, 0, 100, true},
      {"an older stream's buffer, longer than the new one", 8, 40, 0, true, 1 << 16},
      {"an older stream's buffer, shorter than the new one", 9, 400, 0, true, 300},
      {"an older stream's buffer and a reserve beyond it", 10, 400, 1 << 20, false, 5000},
      {"an older stream's buffer, nothing written", 11, 0, 0, true, 64},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    CArchiveWriter writer =
        c.given != 0 ? CArchiveWriter(std::vector<std::uint8_t>(c.given, 0xAB)) : CArchiveWriter();
    CPlainStream plain;
    if (c.reserve != 0) writer.Reserve(c.reserve);
    for (int i = 0; i < c.operations; ++i) {
      WriteRandom(random, writer, plain);
      if (c.lookBetween && random() % 5 == 0) {
        ASSERT_EQ(writer.Bytes(), plain.bytes);
        // A reserve in the middle keeps what was written.
        if (random() % 3 == 0) writer.Reserve(writer.Size() + random() % 5000);
      }
      ASSERT_EQ(writer.Size(), plain.bytes.size());
    }
    EXPECT_EQ(writer.Bytes(), plain.bytes);
    EXPECT_EQ(writer.TakeBytes(), plain.bytes);
    // Taken, the writer starts a new stream.
    EXPECT_EQ(writer.Size(), 0u);
    writer.WriteWord(0x1234);
    EXPECT_EQ(writer.Bytes(), (std::vector<std::uint8_t>{0x34, 0x12}));
  }
}

TEST(ArchiveWriterRoom, AStreamWrittenIntoAGivenBufferKeepsItsMemory) {
  const struct {
    const char* guards;
    std::size_t given;
    std::size_t written;
    bool sameMemory;
  } rows[] = {
      {"a buffer with room for the stream is written in place", 1 << 20, 1000, true},
      {"a buffer exactly the stream's size is written in place", 4096, 4096, true},
      {"a buffer too small for the stream is let go for a larger one", 16, 1 << 20, false},
  };
  for (const auto& row : rows) {
    std::vector<std::uint8_t> buffer(row.given, 0xAB);
    const std::uint8_t* memory = buffer.data();
    CArchiveWriter writer(std::move(buffer));
    const std::vector<std::uint8_t> block(row.written, 0x5C);
    writer.WriteBytes(block.data(), block.size());
    const std::vector<std::uint8_t> bytes = writer.TakeBytes();
    EXPECT_EQ(bytes, block) << row.guards;
    EXPECT_EQ(bytes.data() == memory, row.sameMemory) << row.guards;
  }
}

// A buffer given again for a stream a little longer than the last one (an edit's next
// snapshot) keeps its memory while it holds what is asked; once made anew, it gets the
// room asked for beside.
TEST(ArchiveWriterRoom, ReservingKeepsABufferThatHoldsWhatIsAsked) {
  const struct {
    const char* guards;
    std::size_t given;
    std::size_t size;
    std::size_t roomy;
    bool sameMemory;
    std::size_t leastRoom;
  } rows[] = {
      {"a stream a few bytes longer made the whole buffer anew", 1125, 1040, 1127, true, 1125},
      {"a buffer too small is made with the room asked for", 1000, 1040, 1130, false, 1130},
      {"no room asked beside: the size alone", 16, 1040, 0, false, 1040},
  };
  for (const auto& row : rows) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(row.given);
    const std::uint8_t* memory = buffer.data();
    CArchiveWriter writer(std::move(buffer));
    writer.Reserve(row.size, row.roomy);
    const std::vector<std::uint8_t> block(row.size, 0x5C);
    writer.WriteBytes(block.data(), block.size());
    const std::vector<std::uint8_t> bytes = writer.TakeBytes();
    EXPECT_EQ(bytes, block) << row.guards;
    EXPECT_EQ(bytes.data() == memory, row.sameMemory) << row.guards;
    EXPECT_GE(bytes.capacity(), row.leastRoom) << row.guards;
  }
}

TEST(ArchiveWriterRoom, AStretchWrittenIntoAWindowNeverWritesPastIt) {
  const struct {
    const char* guards;
    std::size_t window;
    int operations;
    bool staysInWindow;
  } rows[] = {
      {"a stretch smaller than its window stays in it", 1 << 24, 40, true},
      {"a stretch larger than its window goes on in memory of its own", 256, 400, false},
      {"an empty window", 0, 5, false},
  };
  for (const auto& row : rows) {
    std::mt19937 random(12);
    constexpr std::size_t kFence = 64;
    std::vector<std::uint8_t> memory(row.window + kFence, 0xEE);
    CArchiveWriter writer = CArchiveWriter::IntoWindow({memory.data(), row.window});
    CPlainStream plain;
    for (int i = 0; i < row.operations; ++i) WriteRandom(random, writer, plain);
    EXPECT_EQ(writer.InWindow(), row.staysInWindow) << row.guards;
    const std::span<const std::uint8_t> written = writer.Written();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), plain.bytes.begin(), plain.bytes.end()))
        << row.guards;
    EXPECT_EQ(
        std::count(memory.begin() + static_cast<std::ptrdiff_t>(row.window), memory.end(), 0xEE),
        static_cast<std::ptrdiff_t>(kFence))
        << row.guards;
    EXPECT_EQ(writer.TakeBytes(), plain.bytes) << row.guards;
  }
}

TEST(ArchiveWriterRoom, StretchesWrittenInTheRoomFollowTheStreamOnceMovedDown) {
  CArchiveWriter stream;
  stream.WriteWord(0x0201);
  std::uint8_t* room = stream.MakeRoom(100);
  CArchiveWriter first = CArchiveWriter::IntoWindow({room, 50});
  CArchiveWriter second = CArchiveWriter::IntoWindow({room + 50, 50});
  second.WriteDword(0x06050403);  // the windows are written in any order
  first.WriteByte(0xAA);
  EXPECT_EQ(stream.Size(), 2u) << "the room counted as written before its bytes were moved";
  stream.MoveFromRoom(first.Written().data(), first.Written().size());
  stream.MoveFromRoom(second.Written().data(), second.Written().size());
  stream.WriteByte(0xBB);
  EXPECT_EQ(stream.Bytes(), (std::vector<std::uint8_t>{1, 2, 0xAA, 3, 4, 5, 6, 0xBB}));
  // Bytes already in the stream are not room.
  EXPECT_THROW(stream.MoveFromRoom(room, 1), std::logic_error);
}

}  // namespace

// A writer done with a megabyte or more of its own memory leaves it to the next writer that
// needs as much, old bytes and all: the next stream must still be its own bytes alone.
TEST(ArchiveWriterRoom, AStreamInTheRoomAnEarlierOneLeftIsItsOwnBytes) {
  enum class Way { Grown, Reserved, Sunk, InRoom };
  const struct {
    const char* guards;
    std::size_t earlier;
    Way way;
    std::size_t size;
    bool oldRoom;  // the room past the stream holds the earlier stream's bytes
  } rows[] = {
      {"grown into the room of a longer stream", 3 << 20, Way::Grown, 2 << 20, true},
      {"grown past the room of a shorter stream", 3 << 19, Way::Grown, 3 << 20, false},
      {"reserved within the room", 3 << 20, Way::Reserved, 3 << 20, true},
      {"a stream below a megabyte leaves no room", 1 << 19, Way::Reserved, 1 << 19, false},
      {"flushed to a sink", 3 << 20, Way::Sunk, 2 << 20, false},
      {"written into a room made for windows", 3 << 20, Way::InRoom, 2 << 20, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.guards);
    {
      CArchiveWriter earlier;
      const std::vector<std::uint8_t> old(row.earlier, 0xEE);
      earlier.WriteBytes(old.data(), old.size());
    }
    std::vector<std::uint8_t> sunk;
    CArchiveWriter writer =
        row.way != Way::Sunk ? CArchiveWriter() : CArchiveWriter::IntoSink([&](auto written) {
          sunk.insert(sunk.end(), written.begin(), written.end());
          return written;
        });
    if (row.way == Way::Reserved) writer.Reserve(row.size);
    CArchiveWriter window = CArchiveWriter::IntoWindow(
        row.way == Way::InRoom ? std::span(writer.MakeRoom(row.size), row.size)
                               : std::span<std::uint8_t>());
    CArchiveWriter& written = row.way == Way::InRoom ? window : writer;
    std::mt19937 random(21);
    CPlainStream plain;
    // Short of the size by more than the longest value written.
    while (plain.bytes.size() + 150000 < row.size) WriteRandom(random, written, plain);
    if (row.way == Way::InRoom) writer.MoveFromRoom(window.Written().data(), window.Size());
    writer.Flush();
    EXPECT_EQ(*writer.MakeRoom(1) == 0xEE, row.oldRoom);
    EXPECT_EQ(row.way == Way::Sunk ? sunk : writer.Bytes(), plain.bytes);
  }
}
