// The stepwise MD5 of a shared file. A task (upload or download) is an
// Md5Job: it maps its file read-only and hashes it in steps of at most
// 1 MiB on the MD5 thread, reporting every step. Md5Worker owns that thread
// ("calc_md5_thread"), makes it when the first job is posted and stops it
// when its owner finds no job pending; one step runs per pause so that the
// chains of several tasks interleave.
//
// Thread use: the owner calls Md5Worker and the job's Start/Finish under its
// own lock; the MD5 thread touches only the mapping, the position, the
// context and the cancel flag through CalcMd5Step. Finish runs only after
// the last step has reported, when no step can follow.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_MD5_JOB_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_MD5_JOB_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/file_path.h"
#include "base/location.h"
#include "base/md5.h"
#include "base/memory_mapped_file.h"
#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/time.h"

namespace conf {

class Md5Job : public base::RefCountedThreadSafe<Md5Job> {
 public:
  static constexpr size_t kStepBytes = 1024 * 1024;

  // Maps |path| read-only and starts a fresh digest; false when the file
  // cannot be mapped (missing, a folder, empty).
  bool StartMd5(const base::FilePath& path);
  // The digest as 32 lower-case hex digits; closes the mapping.
  std::string FinishMd5();
  int64_t mapped_length() const { return length_; }

  // On the MD5 thread: hashes the next step and reports it; true when the
  // whole file is hashed.
  bool CalcMd5Step();

  void Cancel() { cancelled_.store(true, std::memory_order_release); }
  void ClearCancel() { cancelled_.store(false, std::memory_order_release); }
  bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
  int64_t md5_job_id() const { return md5_job_id_; }
  void set_md5_job_id(int64_t id) { md5_job_id_ = id; }

 protected:
  friend class base::RefCountedThreadSafe<Md5Job>;
  Md5Job();
  virtual ~Md5Job();
  // Called from CalcMd5Step with the bytes hashed and the file's length.
  virtual void ReportMd5Step(int64_t done, int64_t total) = 0;

 private:
  std::unique_ptr<base::MemoryMappedFile> mapping_;
  int64_t length_ = 0;
  int64_t position_ = 0;
  base::MD5Context context_;
  std::atomic<bool> cancelled_{false};
  int64_t md5_job_id_ = 0;
};

class Md5Worker {
 public:
  static constexpr base::TimeDelta kDefaultStepPause =
      base::TimeDelta::FromMilliseconds(10);

  explicit Md5Worker(base::TimeDelta step_pause = kDefaultStepPause);
  Md5Worker(const Md5Worker&) = delete;
  Md5Worker& operator=(const Md5Worker&) = delete;
  ~Md5Worker();

  // Clears |job|'s cancel flag, starts the thread when there is none and
  // posts the job's first step; the job's id (never 0), kept in the job.
  // 0 when the thread cannot be started.
  int64_t Post(const scoped_refptr<Md5Job>& job, const base::Location& from);
  // Stops and joins the thread; steps still posted are dropped with their
  // references.
  void Stop();
  // Stops the thread once no job of |jobs| (counted references to Md5Job
  // kinds) has a hash pending.
  template <typename Jobs>
  void StopIfIdle(const Jobs& jobs) {
    if (!running())
      return;
    for (const auto& job : jobs) {
      if (job->md5_job_id() != 0)
        return;
    }
    Stop();
  }
  // Stop of work: every pending hash of |jobs| cancelled, the thread
  // stopped.
  template <typename Jobs>
  void CancelAll(const Jobs& jobs) {
    for (const auto& job : jobs) {
      if (job->md5_job_id() != 0) {
        job->Cancel();
        job->set_md5_job_id(0);
      }
    }
    Stop();
  }
  bool running() const { return thread_ != nullptr; }

 private:
  static void AsyncCalcMD5(scoped_refptr<Md5Job> job, base::TimeDelta pause);

  const base::TimeDelta step_pause_;
  std::unique_ptr<base::Thread> thread_;
  int64_t last_job_id_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_MD5_JOB_H_
