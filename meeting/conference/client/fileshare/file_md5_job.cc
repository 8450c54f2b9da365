/*
 * Hashes files piecewise on one worker thread. Post starts the thread if there is none and queues
 * the first step of a job; each step hashes a piece, reports it and queues the next after the
 * pause, until the file ends or the job is cancelled. StartMd5 must come before Post, since a step
 * without a mapping ends the chain.
 */
#include "meeting/conference/client/fileshare/file_md5_job.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/string_piece.h"
#include "base/thread_task_runner_handle.h"

namespace conf {

Md5Job::Md5Job() = default;

Md5Job::~Md5Job() = default;

bool Md5Job::StartMd5(const base::FilePath& path) {
  auto mapping = std::make_unique<base::MemoryMappedFile>();
  if (!mapping->Initialize(path))
    return false;
  // Moved in only on success, so a failed call leaves an earlier mapping, length and position
  // untouched.
  mapping_ = std::move(mapping);
  length_ = static_cast<int64_t>(mapping_->length());
  position_ = 0;
  base::MD5Init(&context_);
  return true;
}

std::string Md5Job::FinishMd5() {
  base::MD5Digest digest;
  base::MD5Final(&digest, &context_);
  mapping_.reset();
  return base::MD5DigestToBase16(digest);
}

bool Md5Job::CalcMd5Step() {
  if (!mapping_)
    return true;
  // A file of 2.5 MiB takes three steps: 1 MiB, 1 MiB and 0.5 MiB.
  const int64_t step =
      std::min<int64_t>(length_ - position_, static_cast<int64_t>(kStepBytes));
  base::MD5Update(&context_,
                  base::StringPiece(reinterpret_cast<const char*>(
                                        mapping_->data() + position_),
                                    static_cast<size_t>(step)));
  position_ += step;
  // Decided before the report: once the last step is reported the owner may
  // finish the digest and close the mapping.
  const bool done = position_ == length_;
  ReportMd5Step(position_, length_);
  return done;
}

Md5Worker::Md5Worker(base::TimeDelta step_pause) : step_pause_(step_pause) {}

Md5Worker::~Md5Worker() {
  Stop();
}

int64_t Md5Worker::Post(const scoped_refptr<Md5Job>& job,
                        const base::Location& from) {
  if (!thread_) {
    auto thread = std::make_unique<base::Thread>("calc_md5_thread");
    if (!thread->Start()) {
      LOG(ERROR) << "calc_md5_thread could not be started";
      return 0;
    }
    // Kept only once it runs, so after a failed start running() stays false and the next Post
    // tries again.
    thread_ = std::move(thread);
  }
  const int64_t id = ++last_job_id_;
  job->set_md5_job_id(id);
  job->ClearCancel();
  thread_->task_runner()->PostTask(
      from, base::BindOnce(&Md5Worker::AsyncCalcMD5, job, step_pause_));
  return id;
}

void Md5Worker::Stop() {
  if (!thread_)
    return;
  thread_->Stop();
  thread_.reset();
}

// static
void Md5Worker::AsyncCalcMD5(scoped_refptr<Md5Job> job, base::TimeDelta pause) {
  if (job->cancelled())
    return;
  // The second check catches a Cancel that came during the step.
  if (job->CalcMd5Step() || job->cancelled())
    return;
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&Md5Worker::AsyncCalcMD5, std::move(job), pause), pause);
}

}  // namespace conf
