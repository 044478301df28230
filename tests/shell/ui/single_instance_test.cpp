#include "shell/ui/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <future>
#include <latch>
#include <thread>
#include <unistd.h>

#include "shell_test_support.h"

namespace {

QString UniqueName() {
  static int counter = 0;
  return QStringLiteral("tvr-test-%1-%2").arg(::getpid()).arg(++counter);
}

// Hands over from another thread while this one runs the first copy's event loop.
bool HandOverFromAnotherStart(const QString& name, const QString& file) {
  std::future<bool> result = std::async(std::launch::async, [name, file] {
    CSingleInstance second(name);
    return second.HandOver(file, 5000);
  });
  QElapsedTimer waited;
  waited.start();
  while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
         waited.elapsed() < 10000)
    ProcessEvents();
  return result.get();
}

TEST(SingleInstanceTest, WithoutARunningCopyNothingIsHandedOver) {
  CSingleInstance alone(UniqueName());
  EXPECT_FALSE(alone.HandOver("/a.run", 500));
}

TEST(SingleInstanceTest, ALiveNameIsLeftToItsCopyAndAStaleOneIsTaken) {
  QString name = UniqueName();
  CSingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  CSingleInstance second(name);  // a start with /nsplash while the first runs
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(first.IsListening());
  first.StopListening();
  EXPECT_TRUE(second.Listen());  // the name is free again
  second.StopListening();
}

TEST(SingleInstanceTest, ANameLeftBehindIsTakenOverAndLaterStartsHandTheirFilesToTheFirst) {
  QString name = UniqueName();
  QString path = QDir::tempPath() + QLatin1Char('/') + name;
  QFile stale(path);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // what a crashed copy leaves
  stale.close();
  CSingleInstance first(name);
  EXPECT_TRUE(first.Listen());
  QStringList received;
  QObject::connect(&first, &CSingleInstance::Activated,
                   [&received](const QString& file) { received << file; });
  EXPECT_TRUE(HandOverFromAnotherStart(name, "/home/u/a b.run"));
  EXPECT_TRUE(HandOverFromAnotherStart(name, ""));
  // Taken on the server's thread, a file reaches the window thread a moment later.
  QElapsedTimer waited;
  waited.start();
  while (received.size() < 2 && waited.elapsed() < 10000) ProcessEvents();
  EXPECT_EQ(received, (QStringList{"/home/u/a b.run", ""}));
}

// The first copy's window thread is busy (starting, say) and runs no events: the file is
// taken at once all the same, and handed on when the window thread is free.
TEST(SingleInstanceTest, ABusyCopyTakesTheFileAtOnceAndOpensItWhenFree) {
  const QString name = UniqueName();
  CSingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList received;
  QObject::connect(&first, &CSingleInstance::Activated,
                   [&received](const QString& file) { received << file; });
  EXPECT_TRUE(CSingleInstance(name).HandOver("/a.run", 2000));
  EXPECT_TRUE(received.isEmpty());
  QElapsedTimer waited;
  waited.start();
  while (received.isEmpty() && waited.elapsed() < 10000) ProcessEvents();
  EXPECT_EQ(received, QStringList{"/a.run"});
}

// Starts at once: one copy listens, and every other hands its file to it, the starts that
// found no copy at first included.
TEST(SingleInstanceTest, StartsAtOnceLeaveOneCopyAndHandTheRestOver) {
  constexpr int kStarts = 6;
  for (int round = 0; round < 5; ++round) {
    const QString name = UniqueName();
    std::latch ready(kStarts), done(kStarts);
    std::vector<std::future<std::pair<bool, bool>>> starts;
    for (int i = 0; i < kStarts; ++i) {
      starts.push_back(std::async(std::launch::async, [&] {
        CSingleInstance start(name);
        ready.arrive_and_wait();
        const bool handedOver = start.HandOverOrListen("/a.run");
        const bool listening = start.IsListening();
        done.arrive_and_wait();  // the copy listening stays until all have claimed
        return std::pair{handedOver, listening};
      }));
    }
    int handedOver = 0, listening = 0;
    for (auto& start : starts) {
      const auto [handed, listens] = start.get();
      handedOver += handed, listening += listens;
    }
    EXPECT_EQ(listening, 1) << "round " << round;
    EXPECT_EQ(handedOver, kStarts - 1) << "round " << round;
  }
}

}  // namespace
