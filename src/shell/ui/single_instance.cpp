#include "shell/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  // A live copy keeps its name. The check comes first because a server for its user only
  // is put in place by renaming, which would take the name from a live copy.
  const std::string path = SocketPath(m_serverName);
  if (tvr::platform::CLocalConnection::Connect(path, kAliveProbeMs).IsOpen()) return false;
  QFile::remove(QFile::decodeName(path.c_str()));  // left behind by a copy that is gone
  m_server = new CLocalLineServer([](const std::string&) { return std::string("OK\n"); },
                                  kMaxMessage, this);
  connect(m_server, &CLocalLineServer::Answered, this,
          [this](const QString& file) { emit Activated(file.trimmed()); });
  if (m_server->Listen(path, true)) return true;
  delete m_server;
  m_server = nullptr;
  return false;
}

void CSingleInstance::StopListening() {
  if (!m_server) return;
  m_server->Close();
  delete m_server;
  m_server = nullptr;
}

bool CSingleInstance::IsListening() const { return m_server && m_server->IsListening(); }
