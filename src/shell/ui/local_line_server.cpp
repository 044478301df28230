#include "shell/ui/local_line_server.h"

#include <QSocketNotifier>

#include <algorithm>
#include <utility>

namespace {

constexpr int kAnswerTimeoutMs = 10000;

}  // namespace

// A connection whose line has not all arrived, with the notifier that tells of more bytes.
struct CLocalLineServer::CPending {
  tvr::platform::CLocalConnection connection;
  std::string received;
  CNotifier notifier;
};

void CLocalLineServer::CNotifierRelease::operator()(QSocketNotifier* notifier) const {
  notifier->setEnabled(false);
  notifier->deleteLater();
}

CLocalLineServer::CLocalLineServer(Answer answer, std::size_t mostBytes, QObject* parent)
    : QObject(parent), m_answer(std::move(answer)), m_mostBytes(mostBytes) {}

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
  m_listening.reset();
  m_listener.Close();
}

void CLocalLineServer::AcceptWaiting() {
  while (IsListening()) {
    tvr::platform::CLocalConnection connection = m_listener.Accept();
    if (!connection.IsOpen()) return;
    auto pending = std::make_unique<CPending>();
    pending->notifier.reset(new QSocketNotifier(connection.Descriptor(), QSocketNotifier::Read));
    pending->connection = std::move(connection);
    CPending* read = pending.get();
    connect(pending->notifier.get(), &QSocketNotifier::activated, this,
            [this, read] { ReadFrom(read); });
    m_pending.push_back(std::move(pending));
  }
}

void CLocalLineServer::ReadFrom(CPending* pending) {
  const bool open = pending->connection.ReceiveAvailable(pending->received);
  if (pending->received.size() > m_mostBytes) {  // not one of ours
    Drop(pending);
    return;
  }
  const std::size_t feed = pending->received.find('\n');
  if (feed == std::string::npos) {
    if (!open) Drop(pending);
    return;
  }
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
}
