#include "shell/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>
#include <string>

#include "app/startup.h"
#include "platform/local_socket.h"
#include "shell/ui/local_line_server.h"

namespace {

constexpr std::size_t kMaxMessage = 64 * 1024;
constexpr int kAliveProbeMs = 500;

// Where the socket of a server name lies: a bare name in the temporary folder.
std::string SocketPath(const QString& serverName) {
  const QString path = QDir::isAbsolutePath(serverName)
                           ? serverName
                           : QDir::tempPath() + QLatin1Char('/') + serverName;
  return QFile::encodeName(path).toStdString();
}

}  // namespace

QString CSingleInstance::DefaultServerName() {
  QString name = QString::fromStdString(SingleInstanceName());
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
  return name;
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {}

CSingleInstance::~CSingleInstance() { StopListening(); }

bool CSingleInstance::HandOver(const QString& file, int timeoutMs) {
  const tvr::platform::CLocalConnection connection =
      tvr::platform::CLocalConnection::Connect(SocketPath(m_serverName), timeoutMs);
  if (!connection.IsOpen()) return false;
  if (!connection.Send((file.toUtf8() + '\n').toStdString(), timeoutMs)) return false;
  const std::optional<std::string> answer = connection.ReceiveLine(timeoutMs, kMaxMessage);
  return answer && QByteArray::fromStdString(*answer).trimmed() == "OK";
}

bool CSingleInstance::Listen() {
  if (IsListening()) return true;
  const std::string path = SocketPath(m_serverName);
  // Without turns, two starts at once could each find the name free, and the later one
  // remove the earlier one's socket as left behind.
  const tvr::platform::CPathLock turn(path + ".lock");
  // A live copy keeps its name. The check comes first because a server for its user only
  // is put in place by renaming, which would take the name from a live copy.
  if (tvr::platform::CLocalConnection::Connect(path, kAliveProbeMs).IsOpen()) return false;
  QFile::remove(QFile::decodeName(path.c_str()));  // left behind by a copy that is gone
  m_thread = std::make_unique<QThread>();
  m_server =
      new CLocalLineServer([](const std::string&) { return std::string("OK\n"); }, {kMaxMessage});
  m_server->moveToThread(m_thread.get());
  // Told on this object's thread, in turn with its events.
  connect(m_server, &CLocalLineServer::Answered, this,
          [this](const QString& file) { emit Activated(file.trimmed()); });
  m_thread->start();
  bool listening = false;
  QMetaObject::invokeMethod(
      m_server, [&] { listening = m_server->Listen(path, true); }, Qt::BlockingQueuedConnection);
  if (!listening) StopListening();
  return listening;
}

bool CSingleInstance::HandOverOrListen(const QString& file) {
  if (HandOver(file)) return true;
  return !Listen() && HandOver(file);
}

void CSingleInstance::StopListening() {
  if (!m_server) return;
  // Closed on its thread before this returns: a new copy may take the name at once.
  QMetaObject::invokeMethod(
      m_server, [this] { m_server->Close(); }, Qt::BlockingQueuedConnection);
  m_server->deleteLater();  // on its thread, as that ends
  m_thread->quit();
  m_thread->wait();
  m_thread.reset();
  m_server = nullptr;
}

bool CSingleInstance::IsListening() const { return m_server && m_server->IsListening(); }
