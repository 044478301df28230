#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvr::platform {

// A connection of a local (Unix domain) stream socket, closed with its object. Running
// copies of the program talk through these in lines of text: a start hands its file to
// the copy that runs, and the end-to-end tests ask the program what it shows.
class CLocalConnection {
 public:
  CLocalConnection() = default;
  explicit CLocalConnection(int descriptor) : m_descriptor(descriptor) {}
  ~CLocalConnection();
  CLocalConnection(CLocalConnection&& other) noexcept;
  CLocalConnection& operator=(CLocalConnection&& other) noexcept;
  CLocalConnection(const CLocalConnection&) = delete;
  CLocalConnection& operator=(const CLocalConnection&) = delete;

  // A connection to the socket at the path; none (not IsOpen) when no one listens there,
  // or none takes the connection within the milliseconds.
  static CLocalConnection Connect(const std::string& path, int timeoutMs);

  bool IsOpen() const { return m_descriptor >= 0; }
  int Descriptor() const { return m_descriptor; }
  // Writes all the bytes, waiting at most the milliseconds for room each time.
  bool Send(std::string_view bytes, int timeoutMs) const;
  // The bytes up to the next line feed (without it), waiting at most the milliseconds for
  // each piece; none when the other side closes first, is silent too long, or sends more
  // than the most bytes without a line feed.
  std::optional<std::string> ReceiveLine(int timeoutMs, std::size_t mostBytes) const;
  // Appends what has arrived, without waiting; false once the other side has closed.
  bool ReceiveAvailable(std::string& into) const;
  void Close();

 private:
  int m_descriptor = -1;
};

// A listening local socket at a path, whose socket file is removed when it closes.
class CLocalListener {
 public:
  CLocalListener() = default;
  ~CLocalListener();
  CLocalListener(const CLocalListener&) = delete;
  CLocalListener& operator=(const CLocalListener&) = delete;

  // Listens at the path, which must be free. A socket for its user only is made in a
  // folder of its own and moved into place once its access is set, so that no one else
  // can connect to it meanwhile.
  bool Listen(const std::string& path, bool userOnly);
  // The next waiting connection, which never blocks its reader; none when none waits, or
  // when the accept failed (failed set): then, out of descriptors or memory, the connection
  // stays waiting and the listener ready to read.
  CLocalConnection Accept(bool* failed = nullptr) const;
  void Close();

  bool IsListening() const { return m_descriptor >= 0; }
  int Descriptor() const { return m_descriptor; }

 private:
  int m_descriptor = -1;
  std::string m_path;
};

// An exclusive lock on a file (made when missing), held while the object lives, so that
// starts claiming one socket path take turns. It holds nothing when the file cannot be
// opened: the claim then goes on unguarded rather than not at all.
class CPathLock {
 public:
  explicit CPathLock(const std::string& path);
  ~CPathLock();
  CPathLock(const CPathLock&) = delete;
  CPathLock& operator=(const CPathLock&) = delete;

 private:
  int m_descriptor = -1;
};

}  // namespace tvr::platform
