/*
 * Wraps local stream sockets for exchanging lines of text between processes, together with a file
 * lock that makes claims on one socket path take turns. Every socket made here is non-blocking and
 * close-on-exec, so Send and ReceiveLine wait with poll before each system call and a timeout
 * bounds each wait. CLocalConnection and CLocalListener each own one descriptor and close it in
 * Close or their destructor. The listener also keeps its path and removes the socket file when it
 * closes.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace tvr::platform {

namespace {

constexpr int kBacklog = 50;

// The address of the path; none when the path does not fit in one.
std::optional<sockaddr_un> AddressOf(const std::string& path) {
  // The address is zeroed, so the copied path is followed by a NUL; the size test keeps room for
  // it.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

// After a signal, poll starts again with the full timeout; false on timeout or error.
bool WaitFor(int descriptor, short events, int timeoutMs) {
  pollfd ready{descriptor, events, 0};
  int result;
  do {
    result = poll(&ready, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  return result > 0;
}

int BoundSocket(const std::string& path) {
  const std::optional<sockaddr_un> address = AddressOf(path);
  if (!address) return -1;
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return -1;
  // bind fails when a file already stands at the path, which is why Listen needs the path free.
  if (bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(descriptor, kBacklog) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Bound in a folder that only the user can enter, given the user's access only, then moved
// to the path.
int BoundSocketForUser(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The temporary folder sits beside the target so the final rename stays in one file system:
  // "dir/sock" gives "dir/.tvr-socket-XXXXXX".
  std::string pattern = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                        ".tvr-socket-XXXXXX";
  // mkdtemp rewrites the X's in place, so it gets a writable copy with a terminating NUL.
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  if (mkdtemp(folder.data()) == nullptr) return -1;
  const std::string inside = std::string(folder.data()) + "/s";
  int descriptor = BoundSocket(inside);
  // Access is cut to the owner before the rename, so the socket never stands at the path with
  // wider access; until then it lies in mkdtemp's owner-only folder.
  if (descriptor >= 0 &&
      (chmod(inside.c_str(), S_IRWXU) != 0 || std::rename(inside.c_str(), path.c_str()) != 0)) {
    close(descriptor);
    unlink(inside.c_str());
    descriptor = -1;
  }
  // The folder is removed once the socket file has left it, by rename or unlink.
  rmdir(folder.data());
  return descriptor;
}

}  // namespace

CLocalConnection::~CLocalConnection() { Close(); }

CLocalConnection::CLocalConnection(CLocalConnection&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

CLocalConnection& CLocalConnection::operator=(CLocalConnection&& other) noexcept {
  if (this != &other) {
    Close();
    // Its own descriptor is closed first, then the other's taken, leaving other at -1 so its
    // destructor closes nothing.
    m_descriptor = std::exchange(other.m_descriptor, -1);
  }
  return *this;
}

CLocalConnection CLocalConnection::Connect(const std::string& path, int timeoutMs) {
  const std::optional<sockaddr_un> address = AddressOf(path);
  if (!address) return {};
  // Being non-blocking, connect returns EAGAIN instead of waiting when the listener's queue is
  // full.
  CLocalConnection connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!connection.IsOpen()) return {};
  // A server whose queue of connections is full is tried again until the time is up.
  constexpr int kRetryMs = 10;
  for (int waited = 0;; waited += kRetryMs) {
    if (connect(connection.m_descriptor, reinterpret_cast<const sockaddr*>(&*address),
                sizeof *address) == 0)
      return connection;
    // EINTR is tried again at once but still adds kRetryMs; with timeoutMs 25 and EAGAIN each
    // time, attempts are made at waited 0, 10, 20 and 30, and the one at 30 gives up.
    if ((errno != EAGAIN && errno != EINTR) || waited >= timeoutMs) return {};
    if (errno == EAGAIN) poll(nullptr, 0, kRetryMs);
  }
}

bool CLocalConnection::Send(std::string_view bytes, int timeoutMs) const {
  while (!bytes.empty()) {
    if (!WaitFor(m_descriptor, POLLOUT, timeoutMs)) return false;
    // MSG_NOSIGNAL makes a closed peer give an error instead of raising SIGPIPE.
    const ssize_t sent = send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // EAGAIN after POLLOUT means the room is gone again, so the loop waits once more.
    if (sent < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::optional<std::string> CLocalConnection::ReceiveLine(int timeoutMs,
                                                         std::size_t mostBytes) const {
  std::string received;
  for (;;) {
    if (const std::size_t feed = received.find('\n'); feed != std::string::npos) {
      received.resize(feed);
      return received;
    }
    // The limit is checked between pieces, so up to one more 4096-byte piece may be read past
    // mostBytes; bytes after the first line feed are dropped with the string.
    if (received.size() > mostBytes || !WaitFor(m_descriptor, POLLIN, timeoutMs)) break;
    char piece[4096];
    const ssize_t length = recv(m_descriptor, piece, sizeof piece, 0);
    if (length == 0 || (length < 0 && errno != EINTR && errno != EAGAIN)) break;
    if (length > 0) received.append(piece, static_cast<std::size_t>(length));
  }
  return std::nullopt;
}

bool CLocalConnection::ReceiveAvailable(std::string& into) const {
  for (;;) {
    char piece[4096];
    const ssize_t length = recv(m_descriptor, piece, sizeof piece, MSG_DONTWAIT);
    if (length > 0) {
      into.append(piece, static_cast<std::size_t>(length));
      continue;
    }
    if (length < 0 && errno == EINTR) continue;
    // True only once recv would block, the connection still open; recv returning 0 (peer closed)
    // or any other error gives false.
    return length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

void CLocalConnection::Close() {
  if (m_descriptor >= 0) close(std::exchange(m_descriptor, -1));
}

CLocalListener::~CLocalListener() { Close(); }

bool CLocalListener::Listen(const std::string& path, bool userOnly) {
  Close();
  m_descriptor = userOnly ? BoundSocketForUser(path) : BoundSocket(path);
  if (m_descriptor < 0) return false;
  m_path = path;
  return true;
}

CLocalConnection CLocalListener::Accept(bool* failed) const {
  int descriptor;
  do {
    descriptor = accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // A connection closed while it waited is gone: the next one is looked at.
  } while (descriptor < 0 && (errno == EINTR || errno == ECONNABORTED));
  // No waiting connection (EAGAIN) is not a failure; the returned connection is not open in either
  // case.
  if (failed != nullptr) *failed = descriptor < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
  return CLocalConnection(descriptor);
}

void CLocalListener::Close() {
  if (m_descriptor < 0) return;
  close(std::exchange(m_descriptor, -1));
  // The socket file at the path is removed with the listener, so the next Listen there can bind.
  unlink(m_path.c_str());
  m_path.clear();
}

CPathLock::CPathLock(const std::string& path)
    : m_descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR)) {
  if (m_descriptor < 0) return;
  int result;
  do {
    result = flock(m_descriptor, LOCK_EX);
  } while (result != 0 && errno == EINTR);
}

CPathLock::~CPathLock() {
  if (m_descriptor >= 0) close(m_descriptor);  // which lets the lock go
}

}  // namespace tvr::platform
