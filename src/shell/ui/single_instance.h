#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CLocalLineServer;
class QThread;

// One running copy per user. The first copy listens on a local server named after
// "TVR73Class" and the user; a later start hands its file (possibly none) over to it
// and ends, and the first copy comes to the front and opens the file. The server answers
// on a thread of its own, so that a start is answered at once even while the running copy
// is busy (starting itself, for one); the file is opened when its window thread is free.
class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The server name of the running user: in the user's runtime folder when there is
  // one, so that no other user can take it.
  static QString DefaultServerName();

  explicit CSingleInstance(QString serverName = DefaultServerName(), QObject* parent = nullptr);
  ~CSingleInstance() override;

  // True when a running copy answered and took the file (an absolute path or empty).
  bool HandOver(const QString& file, int timeoutMs = 3000);
  // Starts listening for later starts. A name left behind by a copy that is gone is
  // taken over; a name that a live copy holds is left to it (false). Starts that listen
  // at once take turns, so that one only listens.
  bool Listen();
  // A start's claim: true when a running copy took the file. Otherwise this copy listens,
  // unless another start took the name meanwhile: that one is handed the file after all.
  bool HandOverOrListen(const QString& file);
  // Stops listening (before a restart hands the name to the new copy).
  void StopListening();
  bool IsListening() const;

 signals:
  // A later start handed over its file (empty for none).
  void Activated(const QString& file);

 private:
  QString m_serverName;
  std::unique_ptr<QThread> m_thread;  // where m_server answers
  CLocalLineServer* m_server = nullptr;
};
