/*
 * Tests for the local socket pair: CLocalListener listens on a file path, and CLocalConnection
 * connects to it. The tests check how ReceiveLine splits, limits and gives up on incoming bytes,
 * and how a listener opened for its user alone places its socket file, protects it and removes it
 * on Close.
 */
#include "platform/local_socket.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace {

using tvr::platform::CLocalConnection;
using tvr::platform::CLocalListener;

// One case: a fault message printed on failure, the bytes the client sends, whether the client
// closes afterwards, the byte limit passed to ReceiveLine, and the expected line, or nothing.
struct CLineCase {
  const char* fault;  // what a wrong answer would mean
  std::string sent;
  bool closedAfter;
  std::size_t mostBytes;
  std::optional<std::string> line;
};

TEST(LocalSocketTest, ALineIsTheBytesBeforeItsFeedOrNoneWhenItCannotEnd) {
  // A 5000-byte line against a limit of 16 gives no line. Bytes cut off by a close without a line
  // feed give no line either.
  const CLineCase cases[] = {
      {"the feed is kept", "a b.run\n", false, 64, "a b.run"},
      {"a second line is read with the first", "first\nsecond\n", false, 64, "first"},
      {"an empty line is taken for none", "\n", false, 64, ""},
      {"a line cut short by a close is a line", "cut", true, 64, std::nullopt},
      {"a line past the most bytes is read to its end", std::string(5000, 'x') + "\n", false, 16,
       std::nullopt},
  };
  const CTempFolder folder("socket");
  for (const CLineCase& row : cases) {
    // A new listener on the same path must succeed in every case, after the previous case's
    // listener has gone out of scope.
    CLocalListener listener;
    ASSERT_TRUE(listener.Listen(folder.File("s"), false)) << row.fault;
    CLocalConnection client = CLocalConnection::Connect(folder.File("s"), 1000);
    CLocalConnection served = listener.Accept();
    ASSERT_TRUE(client.IsOpen() && served.IsOpen()) << row.fault;
    ASSERT_TRUE(client.Send(row.sent, 1000)) << row.fault;
    if (row.closedAfter) client.Close();
    EXPECT_EQ(served.ReceiveLine(100, row.mostBytes), row.line) << row.fault;
  }
}

TEST(LocalSocketTest, ASocketForItsUserAloneIsMovedIntoPlaceAndRemovedWhenItCloses) {
  const CTempFolder folder("socket");
  const std::string path = folder.File("server");
  EXPECT_FALSE(CLocalConnection::Connect(path, 0).IsOpen());  // no one listens yet
  CLocalListener listener;
  ASSERT_TRUE(listener.Listen(path, true));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  // Only the permission bits are compared: read, write and execute for the owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // Nothing of its making is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // A second listener on the path already in use must fail.
  EXPECT_FALSE(CLocalListener().Listen(path, false));  // the path is taken
  listener.Close();
  // Close removes the socket file, so a later Connect finds nothing to connect to.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(CLocalConnection::Connect(path, 0).IsOpen());
}

}  // namespace
