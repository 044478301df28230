/*
 * Answers one-line requests on a local socket from the Qt event loop. A notifier on the listener
 * triggers AcceptWaiting, which keeps each new connection as a CPending with its own read
 * notifier. ReadFrom gathers bytes until a line feed, sends the Answer callback's reply and drops
 * the connection before emitting Answered. Connections are limited by byte count, by a cap that
 * evicts the longest-silent one, and by a silence check that runs only while any wait.
 */
#include "shell/ui/local_line_server.h"

#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr int kAnswerTimeoutMs = 10000;
// An accept that failed for want of descriptors or memory leaves its connection waiting,
// and the listener ready to read: it is tried again after a pause rather than at once.
constexpr int kAcceptPauseMs = 200;

using CClock = std::chrono::steady_clock;

}  // namespace

// A connection whose line has not all arrived, with the notifier that tells of more bytes.
struct CLocalLineServer::CPending {
  tvr::platform::CLocalConnection connection;
  std::string received;
  CNotifier notifier;
  CClock::time_point lastHeard;
};

void CLocalLineServer::CNotifierRelease::operator()(QSocketNotifier* notifier) const {
  notifier->setEnabled(false);
  // Drop runs inside this notifier's own activated slot, so deleting it at once would destroy the
  // sender mid-signal. Disabling it first stops further activations until the event loop deletes
  // it.
  notifier->deleteLater();
}

CLocalLineServer::CLocalLineServer(Answer answer, CLimits limits, QObject* parent)
    : QObject(parent),
      m_answer(std::move(answer)),
      m_limits(limits),
      m_silenceCheck(this),  // children, to move with the server to another thread
      m_acceptAgain(this) {
  // With the default 5000 ms the check runs every 1250 ms, so a silent connection goes between
  // 5000 and 6250 ms after last heard. The max keeps a silentMs below 4 from giving a zero
  // interval.
  m_silenceCheck.setInterval(std::max(1, m_limits.silentMs / 4));
  connect(&m_silenceCheck, &QTimer::timeout, this, &CLocalLineServer::DropSilent);
  m_acceptAgain.setSingleShot(true);
  m_acceptAgain.setInterval(kAcceptPauseMs);
  connect(&m_acceptAgain, &QTimer::timeout, this, [this] {
    if (m_listening) m_listening->setEnabled(true);
  });
}

CLocalLineServer::~CLocalLineServer() { Close(); }

bool CLocalLineServer::Listen(const std::string& path, bool userOnly) {
  Close();
  if (!m_listener.Listen(path, userOnly)) return false;
  m_listening.reset(new QSocketNotifier(m_listener.Descriptor(), QSocketNotifier::Read));
  connect(m_listening.get(), &QSocketNotifier::activated, this, &CLocalLineServer::AcceptWaiting);
  return true;
}

void CLocalLineServer::Close() {
  m_pending.clear();
  m_silenceCheck.stop();
  m_acceptAgain.stop();
  m_listening.reset();
  m_listener.Close();
}

void CLocalLineServer::AcceptWaiting() {
  // One activation takes every waiting connection and stops at the first one that is not open.
  // After a failed accept, the listener stays disabled until m_acceptAgain fires 200 ms later.
  while (IsListening()) {
    bool failed = false;
    tvr::platform::CLocalConnection connection = m_listener.Accept(&failed);
    if (failed) {
      m_listening->setEnabled(false);
      m_acceptAgain.start();
    }
    if (!connection.IsOpen()) return;
    Keep(std::move(connection));
  }
}

void CLocalLineServer::Keep(tvr::platform::CLocalConnection connection) {
  // With the default 16, the seventeenth connection first evicts the one with the earliest
  // lastHeard.
  if (m_pending.size() >= m_limits.mostConnections) {
    Drop(std::min_element(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
           return a->lastHeard < b->lastHeard;
         })->get());
  }
  auto pending = std::make_unique<CPending>();
  // The descriptor is read before the connection is moved into pending.
  pending->notifier.reset(new QSocketNotifier(connection.Descriptor(), QSocketNotifier::Read));
  pending->connection = std::move(connection);
  pending->lastHeard = CClock::now();
  CPending* read = pending.get();
  connect(pending->notifier.get(), &QSocketNotifier::activated, this,
          [this, read] { ReadFrom(read); });
  m_pending.push_back(std::move(pending));
  if (!m_silenceCheck.isActive()) m_silenceCheck.start();
}

void CLocalLineServer::ReadFrom(CPending* pending) {
  const bool open = pending->connection.ReceiveAvailable(pending->received);
  pending->lastHeard = CClock::now();
  // The limit applies to all bytes so far, so with mostBytes 1024 a 1025-byte buffer is dropped
  // even if it holds a line feed.
  if (pending->received.size() > m_limits.mostBytes) {  // not one of ours
    Drop(pending);
    return;
  }
  const std::size_t feed = pending->received.find('\n');
  if (feed == std::string::npos) {
    if (!open) Drop(pending);
    return;
  }
  // Copied out because Drop below destroys pending and its buffer; anything after the first line
  // feed is discarded.
  const std::string line = pending->received.substr(0, feed);
  pending->connection.Send(m_answer(line), kAnswerTimeoutMs);
  Drop(pending);
  // Last: what is told of the line may run an event loop that serves other connections.
  emit Answered(QString::fromStdString(line));
}

void CLocalLineServer::Drop(CPending* pending) {
  const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                  [pending](const auto& kept) { return kept.get() == pending; });
  if (found != m_pending.end()) m_pending.erase(found);
  if (m_pending.empty()) m_silenceCheck.stop();
}

void CLocalLineServer::DropSilent() {
  const CClock::time_point heardSince =
      CClock::now() - std::chrono::milliseconds(m_limits.silentMs);
  std::erase_if(m_pending, [heardSince](const auto& kept) { return kept->lastHeard < heardSince; });
  if (m_pending.empty()) m_silenceCheck.stop();
}
