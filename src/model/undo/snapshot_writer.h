#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes the undo history's snapshot files on a thread of its own, one after the other,
// so that an edit does not wait for the disk. A file counts only once it is whole: one
// that could not be written completely is deleted, and a restore from it then fails as
// from any file that cannot be read.
// The writer finishes every file it was given before it goes. A file is written as its
// bytes are made, a stretch at a time, so that a snapshot is never held whole: its making
// goes no further ahead of the disk than a few stretches, whichever files they are of.
class CSnapshotWriter {
 public:
  CSnapshotWriter() = default;
  virtual ~CSnapshotWriter();
  CSnapshotWriter(const CSnapshotWriter&) = delete;
  CSnapshotWriter& operator=(const CSnapshotWriter&) = delete;

  // Begin creates the file now unless it is there, so that a folder that cannot take it is
  // known at once; its stretches are written over it later, then it is cut to their size.
  // It waits only for a file of that path (its stretches wait behind those of files begun
  // before); false (nothing begun) when it cannot be made or no thread can be had to write
  // it. Append hands the
  // next stretch over and gives back a buffer for the one after, a stretch written before
  // when there is one (its bytes only room to write over), so that the same few buffers go
  // round; it waits while a few stretches, of whichever files, wait unwritten. End hands
  // the last stretch over, which may be empty, and says the file then has all its bytes
  // (whole false: the writing failed, the last stretch is dropped and the file deleted).
  // One file at a time is begun and not yet ended, by one thread.
  bool Begin(const std::string& path);
  // A buffer for the first stretch: one written before when there is one, else empty.
  std::vector<std::uint8_t> Room();
  std::vector<std::uint8_t> Append(std::vector<std::uint8_t> bytes);
  void End(bool whole, std::vector<std::uint8_t> last = {});
  // The next stretch of the file begun is `size` bytes of the file `from`, from `offset`
  // on, copied there when the stretches before are written (a snapshot's runs that stand
  // as in the last one). Those bytes must stay as they are until then: a deletion of
  // `from` given later waits behind the copy. A copy that cannot be made fails the file.
  void AppendCopy(const std::string& from, std::size_t offset, std::size_t size);
  // Whether a file of that path is still waiting or being written.
  bool Writing(const std::string& path);
  // Deletes the file once those given before are written, without waiting for them; at
  // once when no thread can be had. Freeing a file's pages takes a while for a large one.
  // A file of that path given before the deletion is done is written over instead.
  void Remove(const std::string& path);
  // Returns once no file of that path is waiting or being written.
  void WaitFor(const std::string& path);
  // Returns once every file given is written or deleted.
  void WaitForAll();

 protected:
  // A stretch of a file begun with Begin appended to it; false when any of it could not be
  // written.
  virtual bool AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes);
  // `size` bytes of the file `from`, from `offset` on, copied into the file at `at`, where
  // the file then goes on; false when any of it could not be.
  virtual bool CopyIntoFile(std::FILE* file, std::size_t at, const std::string& from,
                            std::size_t offset, std::size_t size);
  // Subclasses that override AppendToFile stop the thread in their own
  // destructor first.
  void Stop();

 private:
  using CStretch = std::vector<std::uint8_t>;
  // kNone: a deletion called off, its file to be written over.
  enum class EKind { kStreamed, kRemoval, kNone };
  struct CJob {
    std::string path;
    EKind kind = EKind::kStreamed;
    // Streamed: the stretches handed over and not yet written, and whether the last was.
    struct CPart {
      CStretch bytes;
      std::string copyFrom;  // a copy of another file's bytes instead, when named
      std::size_t offset = 0;
      std::size_t size = 0;
    };
    std::deque<CPart> stretches;
    bool ended = false;
    bool whole = true;
  };
  enum class EQueued { kCannotMake, kNoThread, kQueued };
  // Makes the file unless there, then hands the job to the thread.
  EQueued Queue(CJob job);
  // A deletion of that path still waiting is called off: the file is written over.
  void KeepFileToRemove(const std::string& path);
  // The file written over cut to the size of what was written; false when it could not be.
  static bool CutTo(const std::string& path, std::size_t size);
  // Starts the thread unless it runs; false when none can be had. Under the lock.
  bool HasThread();
  void Work();
  // The front job done, with the lock held by `lock`; whether its file came out whole.
  bool WriteJob(std::unique_lock<std::mutex>& lock, CJob& job);
  // The same for a streamed job: its stretches, until it ends.
  // size: what was written, added to.
  bool WriteStretches(std::unique_lock<std::mutex>& lock, CJob& job, std::FILE* file,
                      std::size_t& size);
  // One stretch of them, outside the lock.
  bool WritePart(std::FILE* file, const CJob::CPart& part, std::size_t at);
  bool Pending(const std::string& path) const;
  // The file begun with Begin and not yet ended, under the lock.
  CJob& Making();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<CJob> m_jobs;  // the front one is being written
  // The stretches of the streamed files not yet written, and the buffers of those written,
  // for the next stretches.
  std::size_t m_stretchesWaiting = 0;
  std::vector<CStretch> m_spare;
  bool m_stopping = false;
  std::thread m_thread;  // started with the first file
};
