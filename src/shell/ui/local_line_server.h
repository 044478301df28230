#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/local_socket.h"

class QSocketNotifier;

// A local socket server on its thread's event loop that reads one line from each
// connection, writes the answer to it and closes the connection. Running copies of the
// program hand files over through one; the end-to-end tests ask the program through another.
// Anyone may connect and say nothing: the connections kept are few, and a silent one goes.
class CLocalLineServer : public QObject {
  Q_OBJECT

 public:
  // The bytes that answer a line (given without its line feed).
  using Answer = std::function<std::string(const std::string& line)>;

  struct CLimits {
    // A connection that sends more than the most bytes is closed unanswered.
    std::size_t mostBytes;
    // Past this many connections waiting for their line, the one silent longest goes.
    std::size_t mostConnections = 16;
    // A connection silent this long is closed unanswered.
    int silentMs = 5000;
  };

  CLocalLineServer(Answer answer, CLimits limits, QObject* parent = nullptr);
  ~CLocalLineServer() override;

  // Listens at the path, which must be free (see CLocalListener::Listen).
  bool Listen(const std::string& path, bool userOnly);
  // Stops listening and removes the socket file; lines not yet read go unanswered.
  void Close();
  bool IsListening() const { return m_listener.IsListening(); }

 signals:
  // A line was answered and its connection closed.
  void Answered(const QString& line);

 private:
  // Disabled and let go once it has told: it may be the one telling.
  struct CNotifierRelease {
    void operator()(QSocketNotifier* notifier) const;
  };
  using CNotifier = std::unique_ptr<QSocketNotifier, CNotifierRelease>;
  struct CPending;

  void AcceptWaiting();
  void Keep(tvr::platform::CLocalConnection connection);
  void ReadFrom(CPending* pending);
  void Drop(CPending* pending);
  void DropSilent();

  Answer m_answer;
  CLimits m_limits;
  tvr::platform::CLocalListener m_listener;
  CNotifier m_listening;
  std::vector<std::unique_ptr<CPending>> m_pending;
  QTimer m_silenceCheck;  // runs while connections wait
  QTimer m_acceptAgain;   // after an accept that failed
};
