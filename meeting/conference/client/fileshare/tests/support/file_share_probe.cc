/*
 * Records file-share callbacks and channel events so that a test can wait for a condition instead
 * of a fixed time. The table from Callbacks() turns each callback into a report, which Add stores,
 * hands to on_report and then signals; the probe counts channel events and signals the same
 * process-wide object. WaitFor runs the calling thread's tasks between checks. The report list has
 * no lock, so conditions that read it belong on the callbacks' thread.
 */
#include "meeting/conference/client/fileshare/tests/support/file_share_probe.h"

#include <algorithm>
#include <utility>

#include "base/run_loop.h"

namespace conf {

FileShareSignal& FileShareSignal::Get() {
  // Never deleted, so a thread that still signals during process exit finds a live object.
  static FileShareSignal* signal = new FileShareSignal();
  return *signal;
}

void FileShareSignal::Notify() {
  base::AutoLock hold(lock_);
  changed_.Broadcast();
}

bool FileShareSignal::WaitFor(const std::function<bool()>& done,
                              base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  // The condition runs without lock_ held, so it may take other locks, such as the probe's. Even a
  // zero timeout gives it two tries, before and after the pending tasks run.
  while (!done()) {
    base::RunLoop().RunUntilIdle();
    if (done())
      return true;
    const base::TimeTicks now = base::TimeTicks::Now();
    if (now >= end)
      return false;
    // A broadcast that falls between the check and this lock is not remembered; the short wait
    // makes the loop look again. With 2 ms left it waits at most 2 ms, not 5.
    base::AutoLock hold(lock_);
    // Woken by the next channel event; the bound lets the callbacks posted
    // to this thread run in between.
    changed_.TimedWait(
        std::min(end - now, base::TimeDelta::FromMilliseconds(5)));
  }
  return true;
}

namespace {

FileShareReport Made(FileShareReport::Kind kind,
                     int32_t id,
                     int64_t done = 0,
                     int64_t total = 0,
                     int32_t error = 0) {
  FileShareReport report;
  report.kind = kind;
  report.id = id;
  report.done = done;
  report.total = total;
  report.error = error;
  return report;
}

}  // namespace

// The entries capture this log by raw pointer, so the log must outlive every copy of the table.
FileShareCallbacks FileShareLog::Callbacks() {
  using K = FileShareReport;
  FileShareCallbacks table;
  table.on_upload_verify = [this](int32_t id, int64_t done, int64_t total) {
    Add(Made(K::kUploadVerify, id, done, total));
  };
  table.on_upload_task_added = [this](int32_t id, const QFileStore& record,
                                      int32_t error) {
    FileShareReport report = Made(K::kUploadAdded, id, 0, 0, error);
    report.record = record;
    Add(report);
  };
  table.on_upload_progress = [this](int32_t id, int64_t done, int64_t total) {
    Add(Made(K::kUploadProgress, id, done, total));
  };
  table.on_upload_completed = [this](int32_t id) {
    Add(Made(K::kUploadCompleted, id));
  };
  table.on_download_progress = [this](int32_t id, int64_t done, int64_t total) {
    Add(Made(K::kDownloadProgress, id, done, total));
  };
  table.on_download_verify = [this](int32_t id, uint32_t done, uint32_t total) {
    Add(Made(K::kDownloadVerify, id, done, total));
  };
  table.on_download_completed = [this](int32_t id, int32_t error) {
    Add(Made(K::kDownloadCompleted, id, 0, 0, error));
  };
  return table;
}

void FileShareLog::Add(FileShareReport report) {
  // Stored first, so on_report already finds this report when it queries the log.
  reports_.push_back(report);
  if (on_report)
    on_report(reports_.back());
  FileShareSignal::Get().Notify();
}

std::vector<FileShareReport> FileShareLog::Of(FileShareReport::Kind kind,
                                              int32_t id) const {
  std::vector<FileShareReport> found;
  for (const FileShareReport& report : reports_) {
    if (report.kind == kind && report.id == id)
      found.push_back(report);
  }
  return found;
}

int32_t FileShareLog::DownloadResult(int32_t id) const {
  // The first completion counts: errors 0 and then 5 give 0.
  const auto done = Of(FileShareReport::kDownloadCompleted, id);
  return done.empty() ? 1 : done.front().error;
}

bool FileShareLog::UploadCompleted(int32_t id) const {
  return !Of(FileShareReport::kUploadCompleted, id).empty();
}

QFileStore FileShareLog::AddedRecord(int32_t id) const {
  const auto added = Of(FileShareReport::kUploadAdded, id);
  return added.empty() ? QFileStore() : added.front().record;
}

int FileShareProbe::auth_count() {
  base::AutoLock hold(lock_);
  return auth_count_;
}

int FileShareProbe::closed_count() {
  base::AutoLock hold(lock_);
  return closed_count_;
}

void FileShareProbe::OnChannelClosed(int32_t index) {
  // The base handler finishes before the event is counted, so a test that sees the new count does
  // not run ahead of it.
  FileShareModuleImpl::OnChannelClosed(index);
  {
    base::AutoLock hold(lock_);
    ++closed_count_;
  }
  FileShareSignal::Get().Notify();
}

void FileShareProbe::OnChannelAuthCompleted(int32_t index, bool reliable_udp) {
  FileShareModuleImpl::OnChannelAuthCompleted(index, reliable_udp);
  {
    base::AutoLock hold(lock_);
    ++auth_count_;
  }
  FileShareSignal::Get().Notify();
}

}  // namespace conf
