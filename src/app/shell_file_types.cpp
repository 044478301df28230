/*
 * Keeps the program's desktop files current below a data folder and refreshes the desktop's
 * caches. Register makes the folder when needed and picks the files whose bytes differ. WriteAll
 * stages them all and renames them into place only when each one could be staged. Register then
 * runs the updaters whose listed file was written or whose cache is older, and polls them until
 * they end or the wait runs out. Every problem becomes a line in the result;
 * RegisterShellFileTypes builds the Exec program from the running program's path and logs each
 * line.
 */
#include "app/shell_file_types.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>

#include "app/child_process.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

// At start-up, all updaters share this wait.
constexpr std::chrono::milliseconds kStartUpUpdaterWait{3000};
// With the 3000 ms wait, this polls about 300 times at most.
constexpr std::chrono::milliseconds kPollInterval{10};

// True when the file holds exactly these bytes; a longer file is not read through.
bool HoldsExactly(const std::string& path, const std::string& content) {
  std::error_code error;
  // The size is compared first, so a file of another length is rejected without being read. The
  // error is checked after file_size, because a failed call does not give a usable size.
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != content.size() || error)
    return false;
  std::ifstream file(path, std::ios::binary);
  std::string bytes(content.size(), '\0');
  // The read fails when the file is shorter than its reported size.
  return file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) && bytes == content;
}

// A cache that is missing or was written before the file it lists is stale.
bool IsOlder(const std::string& cache, const std::string& file) {
  // A cache whose time cannot be read counts as older. A listed file whose time cannot be read
  // makes the cache not older.
  std::error_code error;
  fs::file_time_type cacheTime = fs::last_write_time(cache, error);
  if (error) return true;
  fs::file_time_type fileTime = fs::last_write_time(file, error);
  return !error && cacheTime < fileTime;
}

// Appends the system's text for the given errno value.
std::string SystemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Writes the bytes into a new file beside the target; its path, or empty with the
// reason in problems.
std::string StageFile(const std::string& target, const std::string& content,
                      std::vector<std::string>& problems) {
  std::error_code error;
  // Makes any missing parent folders first, so that the staged file can be created beside the
  // target.
  fs::create_directories(fs::path(target).parent_path(), error);
  if (error) {
    problems.push_back("cannot make the folder of " + target + ": " + error.message());
    return {};
  }
  // A folder at the target could not be replaced by a rename.
  if (fs::is_directory(target, error)) {
    problems.push_back(target + " is a folder");
    return {};
  }
  // mkstemp replaces the six X characters with a unique suffix and creates the file with
  // owner-only permissions.
  std::string staged = target + ".XXXXXX";
  int fd = ::mkstemp(staged.data());
  if (fd < 0) {
    problems.push_back(SystemError("cannot write beside " + target, errno));
    return {};
  }
  // fchmod opens the file to reading by everyone. A short write counts as a failure.
  bool ok = ::fchmod(fd, 0644) == 0 &&
            ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  // errno is saved before close can change it.
  int writeError = errno;
  // close always runs, and its failure also fails the staging.
  ok = ::close(fd) == 0 && ok;
  if (ok) return staged;
  problems.push_back(SystemError("cannot write " + staged, writeError));
  ::unlink(staged.c_str());
  return {};
}

}  // namespace

// The trailing slash lets Path join the folder and a relative path by plain concatenation.
CShellFileTypes::CShellFileTypes(std::string dataFolder, std::vector<CDesktopFile> files)
    : m_dataFolder(tvr::platform::WithTrailingSlash(std::move(dataFolder))),
      m_files(std::move(files)) {}

std::vector<CDesktopFile> CShellFileTypes::OutOfDate() const {
  std::vector<CDesktopFile> stale;
  for (const CDesktopFile& file : m_files)
    if (!HoldsExactly(Path(file.path), file.content)) stale.push_back(file);
  return stale;
}

CShellRegistration CShellFileTypes::Register(std::chrono::milliseconds updaterWait) {
  CShellRegistration result;
  if (!tvr::platform::IsFolder(m_dataFolder)) {
    std::error_code error;
    // Permissions are narrowed only when this call made the folder.
    if (fs::create_directories(m_dataFolder, error))
      fs::permissions(m_dataFolder, fs::perms::owner_all, error);
    // Checked again, since creating the folder can fail.
    if (!tvr::platform::IsFolder(m_dataFolder)) {
      result.problems.push_back("the data folder " + m_dataFolder +
                                " cannot be made: " + error.message());
      return result;
    }
  }
  std::vector<CDesktopFile> stale = OutOfDate();
  // On a write failure, registered stays false and no updater runs.
  if (!WriteAll(stale, result.problems)) return result;
  result.registered = true;
  result.written = !stale.empty();
  // Updaters may run even when nothing was written, because a cache can be older than the file it
  // lists.
  RunUpdaters(UpdatersToRun(stale), updaterWait, result.problems);
  return result;
}

bool CShellFileTypes::WriteAll(const std::vector<CDesktopFile>& files,
                               std::vector<std::string>& problems) const {
  std::vector<std::string> staged;
  for (const CDesktopFile& file : files) {
    std::string path = StageFile(Path(file.path), file.content, problems);
    // Staging stops at the first failure, and the files staged so far are removed below.
    if (path.empty()) break;
    staged.push_back(std::move(path));
  }
  bool ok = staged.size() == files.size();
  // Renames happen only when every file was staged. After a rename fails, the files already
  // renamed stay in place, and the failed file and every later one are removed.
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (ok && ::rename(staged[i].c_str(), Path(files[i].path).c_str()) != 0) {
      problems.push_back(SystemError("cannot replace " + Path(files[i].path), errno));
      ok = false;
    }
    if (!ok) ::unlink(staged[i].c_str());
  }
  return ok;
}

std::vector<const CShellFileTypes::CUpdater*> CShellFileTypes::UpdatersToRun(
    const std::vector<CDesktopFile>& written) const {
  // Each row names a program, the folder it is given, the cache it writes and the file of ours
  // that it lists.
  static const CUpdater kUpdaters[] = {
      {"update-mime-database", "mime", "mime/mime.cache", kMimePackagePath},
      {"update-desktop-database", "applications", "applications/mimeinfo.cache", kDesktopEntryPath},
  };
  std::vector<const CUpdater*> chosen;
  for (const CUpdater& updater : kUpdaters) {
    bool changed = false;
    // An updater is chosen when one of the written files is the file it lists.
    for (const CDesktopFile& file : written) changed = changed || file.path == updater.listedFile;
    if (changed || IsOlder(Path(updater.cache), Path(updater.listedFile)))
      chosen.push_back(&updater);
  }
  return chosen;
}

void CShellFileTypes::RunUpdaters(const std::vector<const CUpdater*>& updaters,
                                  std::chrono::milliseconds wait,
                                  std::vector<std::string>& problems) const {
  struct CRunning {
    const CUpdater* updater;
    std::unique_ptr<CChildProcess> process;
  };
  std::vector<CRunning> running;
  for (const CUpdater* updater : updaters) {
    std::string program = FindProgram(updater->program, {});
    // An updater not found along PATH is skipped without a problem line.
    if (program.empty()) continue;  // the desktop then reads the files without its cache
    auto process = std::make_unique<CChildProcess>();
    // Start returns a nonzero error number when the process cannot start.
    if (int error = process->Start(program, {Path(updater->folder)}))
      problems.push_back(SystemError("cannot start " + program, error));
    else running.push_back({updater, std::move(process)});
  }
  // One deadline covers all running updaters together.
  auto deadline = std::chrono::steady_clock::now() + wait;
  while (!running.empty()) {
    // TryWait gives a code once the process has ended; ended processes leave the list, and a
    // nonzero code is recorded.
    std::erase_if(running, [&problems](CRunning& entry) {
      std::optional<int> code = entry.process->TryWait();
      if (code && *code != 0)
        problems.push_back(std::string(entry.updater->program) + " ended with code " +
                           std::to_string(*code));
      return code.has_value();
    });
    // The deadline is checked only after a poll, so even a zero wait polls once.
    if (running.empty() || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  // Still running: left to end on their own (the process list reaps them later).
  for (const CRunning& entry : running)
    problems.push_back(std::string(entry.updater->program) + " did not end within " +
                       std::to_string(wait.count()) + " ms; it goes on alone");
}

std::string ShellExecProgram(const std::string& programPath) {
  fs::path program(programPath);
  std::string name = program.filename().string();
  std::string found = FindProgram(name, {});
  std::error_code error;
  // fs::equivalent compares file identity, so a PATH entry that links to this program still gives
  // the bare name.
  if (!found.empty() && fs::equivalent(found, program, error)) return DesktopExecProgram(name);
  return DesktopExecProgram(programPath);
}

CShellRegistration RegisterShellFileTypes(std::ostream& log) {
  std::error_code error;
  // The link's target is the running program's path; when it cannot be read, exec stays empty and
  // only a problem is recorded.
  std::string program = fs::read_symlink("/proc/self/exe", error).string();
  std::string exec = error ? std::string() : ShellExecProgram(program);
  CShellRegistration result;
  if (exec.empty()) {
    result.problems.push_back("the program's path " + program +
                              " cannot be named in a desktop entry");
  } else {
    CShellFileTypes fileTypes(tvr::platform::DataHomeFolder(), DesktopFiles(exec));
    result = fileTypes.Register(kStartUpUpdaterWait);
  }
  for (const std::string& problem : result.problems)
    log << "tvr: desktop file types" << (result.registered ? ": " : " not registered: ") << problem
        << '\n';
  return result;
}
