#include "model/undo/snapshot_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Stretches of a streamed file waiting to be written at most: the file's making goes no
// further ahead of the disk than that, and as many buffers go round.
constexpr std::size_t kMostStretchesWaiting = 2;
// A buffer larger than this is not kept for the stretches of the next file: a stretch
// that large was made when the stretches' sizes were not known yet.
constexpr std::size_t kMostSpareBytes = 8 * 1024 * 1024;

}  // namespace

CSnapshotWriter::CSnapshotWriter(std::size_t mostPending)
    : m_mostPending(std::max<std::size_t>(mostPending, 1)) {}

CSnapshotWriter::~CSnapshotWriter() { Stop(); }

void CSnapshotWriter::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool CSnapshotWriter::Start(const std::string& path, std::vector<std::uint8_t> bytes) {
  return Start(path, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

bool CSnapshotWriter::Start(const std::string& path,
                            std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  const std::shared_ptr<const std::vector<std::uint8_t>> kept = bytes;
  const EQueued queued = Queue({path, std::move(bytes)});
  if (queued != EQueued::kNoThread) return queued == EQueued::kQueued;
  // No thread to be had: written here and now.
  const bool whole = WriteFile(path, *kept);
  std::error_code error;
  if (!whole) std::filesystem::remove(path, error);
  return whole;
}

bool CSnapshotWriter::Begin(const std::string& path) {
  CJob job;
  job.path = path;
  job.streamed = true;
  const EQueued queued = Queue(std::move(job));
  if (queued == EQueued::kNoThread) {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  return queued == EQueued::kQueued;
}

CSnapshotWriter::EQueued CSnapshotWriter::Queue(CJob job) {
  WaitFor(job.path);  // a slot's file is only given again once the old one is done with
  {
    std::ofstream file(job.path, std::ios::binary | std::ios::trunc);
    if (!file) return EQueued::kCannotMake;
  }
  bool queued = false;
  {
    std::unique_lock lock(m_mutex);
    // The stretches waiting are those of one file: a file streamed waits for the one before.
    m_changed.wait(
        lock, [&] { return m_jobs.size() < m_mostPending && !(job.streamed && IsStreaming()); });
    if (!m_thread.joinable()) {
      try {
        m_thread = std::thread([this] { Work(); });
      } catch (const std::system_error&) {}
    }
    queued = m_thread.joinable();
    if (queued) m_jobs.push_back(std::move(job));
  }
  if (!queued) return EQueued::kNoThread;
  m_changed.notify_all();
  return EQueued::kQueued;
}

std::vector<std::uint8_t> CSnapshotWriter::Room() {
  const std::lock_guard lock(m_mutex);
  if (m_spare.empty()) return {};
  CStretch room = std::move(m_spare.back());
  m_spare.pop_back();
  return room;
}

std::vector<std::uint8_t> CSnapshotWriter::Append(std::vector<std::uint8_t> bytes) {
  CStretch room;
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stretches.size() < kMostStretchesWaiting; });
    m_stretches.push_back(std::move(bytes));
    if (!m_spare.empty()) {
      room = std::move(m_spare.back());
      m_spare.pop_back();
    }
  }
  m_changed.notify_all();
  return room;
}

void CSnapshotWriter::End(bool whole, std::vector<std::uint8_t> last) {
  {
    const std::lock_guard lock(m_mutex);
    // The last stretch goes without waiting: the making is over, and its buffer comes
    // back once written, as any stretch's does.
    if (whole && !last.empty()) m_stretches.push_back(std::move(last));
    for (CJob& job : m_jobs) {
      if (job.streamed && !job.ended) {
        job.ended = true;
        job.whole = whole;
      }
    }
  }
  m_changed.notify_all();
}

bool CSnapshotWriter::Pending(const std::string& path) const {
  for (const CJob& job : m_jobs) {
    if (job.path == path) return true;
  }
  return false;
}

bool CSnapshotWriter::IsStreaming() const {
  return std::any_of(m_jobs.begin(), m_jobs.end(), [](const CJob& job) { return job.streamed; });
}

void CSnapshotWriter::WaitFor(const std::string& path) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return !Pending(path); });
}

bool CSnapshotWriter::WriteStretches(std::unique_lock<std::mutex>& lock, std::FILE* file) {
  bool whole = file != nullptr;
  for (;;) {
    m_changed.wait(lock, [&] { return !m_stretches.empty() || m_jobs.front().ended; });
    if (m_stretches.empty()) return whole && m_jobs.front().whole;
    // Counted among those waiting until written: the buffers that go round stay few.
    CStretch& stretch = m_stretches.front();
    lock.unlock();
    if (whole) whole = AppendToFile(file, stretch);
    lock.lock();
    CStretch written = std::move(stretch);
    m_stretches.pop_front();
    const bool kept =
        m_spare.size() <= kMostStretchesWaiting && written.capacity() <= kMostSpareBytes;
    if (kept) m_spare.push_back(std::move(written));
    m_changed.notify_all();
    if (kept) continue;
    lock.unlock();
    written = CStretch();  // freed outside the lock
    lock.lock();
  }
}

void CSnapshotWriter::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    // Stopping still finishes every file given: none is left cut.
    m_changed.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
    if (m_jobs.empty()) return;
    CJob& job = m_jobs.front();
    bool whole = false;
    if (job.streamed) {
      lock.unlock();
      std::FILE* file = std::fopen(job.path.c_str(), "wb");
      lock.lock();
      whole = WriteStretches(lock, file);
      lock.unlock();
      if (file != nullptr && std::fclose(file) != 0) whole = false;
    } else {
      lock.unlock();
      whole = WriteFile(job.path, *job.bytes);
    }
    if (!whole) {
      std::error_code error;
      std::filesystem::remove(job.path, error);  // a cut snapshot would restore a damaged design
    }
    // Let go without the lock: the last holder of the bytes may free them, which takes time.
    // Nobody else touches the bytes of the job being written.
    job.bytes.reset();
    lock.lock();
    m_jobs.pop_front();
    m_changed.notify_all();
  }
}

bool CSnapshotWriter::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

bool CSnapshotWriter::AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}
