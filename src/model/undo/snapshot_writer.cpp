#include "model/undo/snapshot_writer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Stretches of a streamed file waiting to be written at most: the file's making goes no
// further ahead of the disk than that, and as many buffers go round.
constexpr std::size_t kMostStretchesWaiting = 2;
// A buffer larger than this is not kept for the stretches of the next file: a stretch
// that large was made when the stretches' sizes were not known yet.
constexpr std::size_t kMostSpareBytes = 8 * 1024 * 1024;

}  // namespace

CSnapshotWriter::~CSnapshotWriter() { Stop(); }

void CSnapshotWriter::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool CSnapshotWriter::Begin(const std::string& path) {
  CJob job;
  job.path = path;
  const EQueued queued = Queue(std::move(job));
  if (queued == EQueued::kNoThread) {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  return queued == EQueued::kQueued;
}

void CSnapshotWriter::Remove(const std::string& path) {
  bool queued = false;
  {
    const std::lock_guard lock(m_mutex);
    queued = HasThread();
    if (queued) {
      CJob job;
      job.path = path;
      job.kind = EKind::kRemoval;
      m_jobs.push_back(std::move(job));
    }
  }
  if (queued) {
    m_changed.notify_all();
    return;
  }
  std::error_code error;
  std::filesystem::remove(path, error);
}

CSnapshotWriter::EQueued CSnapshotWriter::Queue(CJob job) {
  KeepFileToRemove(job.path);
  WaitFor(job.path);  // a slot's file is only given again once the old one is done with
  // Made if missing, not emptied: written over, then cut to size.
  std::FILE* file = std::fopen(job.path.c_str(), "ab");
  if (file == nullptr) {
    std::error_code error;
    std::filesystem::remove(job.path, error);  // a file kept from its deletion goes still
    return EQueued::kCannotMake;
  }
  std::fclose(file);
  bool queued = false;
  {
    const std::lock_guard lock(m_mutex);
    queued = HasThread();
    if (queued) m_jobs.push_back(std::move(job));
  }
  if (!queued) return EQueued::kNoThread;
  m_changed.notify_all();
  return EQueued::kQueued;
}

void CSnapshotWriter::KeepFileToRemove(const std::string& path) {
  const std::lock_guard lock(m_mutex);
  // Not the front one, which may be under way.
  for (std::size_t index = 1; index < m_jobs.size(); ++index) {
    CJob& job = m_jobs[index];
    if (job.kind == EKind::kRemoval && job.path == path) job.kind = EKind::kNone;
  }
}

bool CSnapshotWriter::HasThread() {
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { Work(); });
    } catch (const std::system_error&) {}
  }
  return m_thread.joinable();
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
    m_changed.wait(lock, [&] { return m_stretchesWaiting < kMostStretchesWaiting; });
    Making().stretches.push_back(CJob::CPart{std::move(bytes), {}, 0, 0});
    ++m_stretchesWaiting;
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
    CJob& job = Making();
    // The last stretch goes without waiting: the making is over, and its buffer comes
    // back once written, as any stretch's does.
    if (whole && !last.empty()) {
      job.stretches.push_back(CJob::CPart{std::move(last), {}, 0, 0});
      ++m_stretchesWaiting;
    }
    job.ended = true;
    job.whole = whole;
  }
  m_changed.notify_all();
}

void CSnapshotWriter::AppendCopy(const std::string& from, std::size_t offset, std::size_t size) {
  {
    // Not counted among the stretches waiting: it holds no memory.
    const std::lock_guard lock(m_mutex);
    CJob::CPart part;
    part.copyFrom = from;
    part.offset = offset;
    part.size = size;
    Making().stretches.push_back(std::move(part));
  }
  m_changed.notify_all();
}

bool CSnapshotWriter::Writing(const std::string& path) {
  const std::lock_guard lock(m_mutex);
  return Pending(path);
}

bool CSnapshotWriter::Pending(const std::string& path) const {
  for (const CJob& job : m_jobs) {
    if (job.path == path && job.kind != EKind::kNone) return true;
  }
  return false;
}

CSnapshotWriter::CJob& CSnapshotWriter::Making() {
  return *std::find_if(m_jobs.rbegin(), m_jobs.rend(),
                       [](const CJob& job) { return job.kind == EKind::kStreamed && !job.ended; });
}

void CSnapshotWriter::WaitFor(const std::string& path) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return !Pending(path); });
}

void CSnapshotWriter::WaitForAll() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_jobs.empty(); });
}

bool CSnapshotWriter::WriteStretches(std::unique_lock<std::mutex>& lock, CJob& job, std::FILE* file,
                                     std::size_t& size) {
  bool whole = file != nullptr;
  for (;;) {
    m_changed.wait(lock, [&] { return !job.stretches.empty() || job.ended; });
    if (job.stretches.empty()) return whole && job.whole;
    // Counted among those waiting until written: the buffers that go round stay few.
    CJob::CPart& part = job.stretches.front();
    lock.unlock();
    if (whole) whole = WritePart(file, part, size);
    const bool copy = !part.copyFrom.empty();
    size += copy ? part.size : part.bytes.size();
    lock.lock();
    CStretch written = std::move(part.bytes);
    job.stretches.pop_front();
    if (copy) continue;
    --m_stretchesWaiting;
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

bool CSnapshotWriter::WritePart(std::FILE* file, const CJob::CPart& part, std::size_t at) {
  if (part.copyFrom.empty()) return AppendToFile(file, part.bytes);
  return std::fflush(file) == 0 && CopyIntoFile(file, at, part.copyFrom, part.offset, part.size) &&
         std::fseek(file, static_cast<long>(at + part.size), SEEK_SET) == 0;
}

bool CSnapshotWriter::WriteJob(std::unique_lock<std::mutex>& lock, CJob& job) {
  switch (job.kind) {
    case EKind::kNone: return true;
    case EKind::kRemoval: {
      lock.unlock();
      std::error_code error;
      std::filesystem::remove(job.path, error);
      lock.lock();
      return true;
    }
    case EKind::kStreamed: break;
  }
  lock.unlock();
  std::FILE* file = std::fopen(job.path.c_str(), "r+b");
  lock.lock();
  std::size_t size = 0;
  const bool whole = WriteStretches(lock, job, file, size);
  lock.unlock();
  const bool closed = file == nullptr || std::fclose(file) == 0;
  const bool cut = whole && closed && CutTo(job.path, size);
  lock.lock();
  return cut;
}

bool CSnapshotWriter::CutTo(const std::string& path, std::size_t size) {
  // Written over rather than emptied first: a file emptied and written again goes to the
  // disk when closed (ext4 does so), and its pages cannot be freed until written, a stall
  // of the writer and of the deletion for a file that seldom lives long; the pages of a
  // file written over serve again.
  std::error_code error;
  std::filesystem::resize_file(path, size, error);
  return !error;
}

void CSnapshotWriter::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    // Stopping still finishes every file given: none is left cut.
    m_changed.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
    if (m_jobs.empty()) return;
    CJob& job = m_jobs.front();
    const bool whole = WriteJob(lock, job);
    lock.unlock();
    if (!whole) {
      std::error_code error;
      std::filesystem::remove(job.path, error);  // a cut snapshot would restore a damaged design
    }
    lock.lock();
    m_jobs.pop_front();
    m_changed.notify_all();
  }
}

bool CSnapshotWriter::AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
  // An empty stretch has no data to hand fwrite, whose buffer may never be null.
  if (bytes.empty()) return true;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool CSnapshotWriter::CopyIntoFile(std::FILE* file, std::size_t at, const std::string& from,
                                   std::size_t offset, std::size_t size) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  const int target = fileno(file);
  auto in = static_cast<off_t>(offset);
  auto out = static_cast<off_t>(at);
  std::size_t left = size;
  // The kernel copies without the bytes passing through here, and shares the blocks
  // where the file system can; read and written when it cannot.
  while (left > 0) {
    const ssize_t copied = ::copy_file_range(source, &in, target, &out, left, 0);
    if (copied <= 0) break;
    left -= static_cast<std::size_t>(copied);
  }
  std::vector<std::uint8_t> buffer(left > 0 ? std::min<std::size_t>(left, 1 << 20) : 0);
  while (left > 0) {
    const ssize_t read = ::pread(source, buffer.data(), std::min(left, buffer.size()), in);
    if (read <= 0) break;
    std::size_t put = 0;
    while (put < static_cast<std::size_t>(read)) {
      const ssize_t written =
          ::pwrite(target, buffer.data() + put, static_cast<std::size_t>(read) - put, out);
      if (written <= 0) break;
      put += static_cast<std::size_t>(written);
      out += written;
    }
    if (put < static_cast<std::size_t>(read)) break;
    in += read;
    left -= put;
  }
  ::close(source);
  return left == 0;
}
