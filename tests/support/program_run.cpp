#include "support/program_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>

namespace {

// A virtual X server on a display of its own. Xvfb picks a free display number itself and
// writes it out (-displayfd): runs started side by side never race for one number, which
// could leave a run waiting for a server that never came.
class CVirtualScreen {
 public:
  explicit CVirtualScreen(const QString& screen) {
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(
        "Xvfb", {"-displayfd", "1", "-screen", "0",
                 screen.isEmpty() ? QStringLiteral("1280x1024x24") : screen, "-nolisten", "tcp"});
    QByteArray number;
    while (!number.endsWith('\n') && m_server.waitForReadyRead(30000))
      number += m_server.readAllStandardOutput();
    if (number.endsWith('\n')) m_display = ":" + QString::fromLatin1(number.trimmed());
  }
  ~CVirtualScreen() {
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) m_server.kill();
    m_server.waitForFinished(5000);
  }
  CVirtualScreen(const CVirtualScreen&) = delete;
  CVirtualScreen& operator=(const CVirtualScreen&) = delete;
  // Empty when the server did not start.
  const QString& Display() const { return m_display; }

 private:
  QProcess m_server;
  QString m_display;
};

}  // namespace

bool CanRunProgram() { return !QStandardPaths::findExecutable("Xvfb").isEmpty(); }

CProgramRun RunProgram(const std::string& folder, const QStringList& arguments,
                       const std::string& script, const QString& screen) {
  namespace fs = std::filesystem;
  CProgramRun run;
  const QString dumpPath = QString::fromStdString(folder + "/dump.txt");
  fs::create_directories(folder + "/runtime");
  fs::permissions(folder + "/runtime", fs::perms::owner_all);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "/settings"));
  environment.insert("XDG_DOCUMENTS_DIR", QString::fromStdString(folder + "/documents"));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder + "/runtime"));
  environment.insert("TVR_DUMP_WINDOW_FILE", dumpPath);
  if (!script.empty()) {
    std::ofstream(folder + "/script.txt", std::ios::binary) << script;
    environment.insert("TVR_SCRIPT_FILE", QString::fromStdString(folder + "/script.txt"));
  }
  const CVirtualScreen virtualScreen(screen);
  if (virtualScreen.Display().isEmpty()) {
    run.output = "Xvfb did not start";
    return run;
  }
  environment.insert("DISPLAY", virtualScreen.Display());
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TVR_PROGRAM_DIR "/tvr"), arguments);
  run.finished = process.waitForFinished(90000);
  if (!run.finished) process.kill();
  run.exitCode = process.exitCode();
  run.output = QString::fromLocal8Bit(process.readAll());
  QFile file(dumpPath);
  if (!file.open(QIODevice::ReadOnly)) return run;
  run.dump = QString::fromUtf8(file.readAll());
  for (const QString& line : run.dump.split('\n', Qt::SkipEmptyParts))
    run.values.insert(line.section('=', 0, 0), line.section('=', 1));
  return run;
}
