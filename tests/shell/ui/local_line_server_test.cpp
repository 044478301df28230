#include "shell/ui/local_line_server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_socket.h"
#include "shell_test_support.h"
#include "support/temp_folder.h"

namespace {

using tvr::platform::CLocalConnection;

struct CServeCase {
  const char* fault;  // what a wrong result would mean
  std::string sent;
  bool closedAfter;
  std::optional<std::string> reply;
  QStringList answered;
};

// Sends from another thread while this one runs the server's event loop; the reply, none
// when the server closed the connection unanswered or the client closed it first.
std::optional<std::string> Exchange(const std::string& path, const CServeCase& row) {
  std::future<std::optional<std::string>> reply = std::async(std::launch::async, [&] {
    CLocalConnection client = CLocalConnection::Connect(path, 5000);
    if (!client.Send(row.sent, 5000) || row.closedAfter) return std::optional<std::string>();
    return client.ReceiveLine(5000, 1024);
  });
  QElapsedTimer waited;
  waited.start();
  while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
         waited.elapsed() < 10000)
    ProcessEvents();
  ProcessEvents();
  return reply.get();
}

TEST(LocalLineServerTest, EachLineIsAnsweredAndToldOnceItsConnectionIsClosed) {
  const CServeCase cases[] = {
      {"the line is answered with another text", "dump\n", false, "answer to dump", {"dump"}},
      {"a line cut short by its client is told", "du", true, std::nullopt, {}},
      {"a line past the most bytes is answered",
       std::string(100, 'x') + "\n",
       false,
       std::nullopt,
       {}},
  };
  const CTempFolder folder("line-server");
  for (const CServeCase& row : cases) {
    CLocalLineServer server([](const std::string& line) { return "answer to " + line + "\n"; },
                            {64});
    ASSERT_TRUE(server.Listen(folder.File("s"), true)) << row.fault;
    QStringList answered;
    QObject::connect(&server, &CLocalLineServer::Answered,
                     [&answered](const QString& line) { answered << line; });
    EXPECT_EQ(Exchange(folder.File("s"), row), row.reply) << row.fault;
    EXPECT_EQ(answered, row.answered) << row.fault;
  }
}

std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Connections that never speak take no more than the server's few places, go when silent
// too long, and never keep a later line from its answer.
TEST(LocalLineServerTest, SilentConnectionsAreFewAndGoWhileLinesAreStillAnswered) {
  const CTempFolder folder("line-server");
  const std::string path = folder.File("s");
  CLocalLineServer server([](const std::string& line) { return line + "\n"; }, {64, 8, 300});
  ASSERT_TRUE(server.Listen(path, false));
  const std::size_t before = OpenDescriptors();
  constexpr std::size_t kSilent = 100;
  std::vector<CLocalConnection> silent;
  for (std::size_t i = 0; i < kSilent; ++i) {
    silent.push_back(CLocalConnection::Connect(path, 5000));
    ProcessEvents();  // the queue of waiting connections is short
  }
  // Connections are taken in turn: once the line after them is answered, all were taken.
  EXPECT_EQ(Exchange(path, {"answered", "ping\n", false, "ping", {"ping"}}), "ping");
  EXPECT_LE(OpenDescriptors(), before + kSilent + 8) << "the server keeps at most 8";
  QElapsedTimer waited;
  waited.start();
  while (OpenDescriptors() > before + kSilent && waited.elapsed() < 10000) ProcessEvents();
  EXPECT_EQ(OpenDescriptors(), before + kSilent) << "the silent connections go";
}

}  // namespace
