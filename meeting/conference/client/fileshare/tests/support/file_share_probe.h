// Test helpers of the file-share module: a log of the seven callbacks and
// the module with its channel events signalled, so that tests wait on
// events instead of sleeping.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_TESTS_SUPPORT_FILE_SHARE_PROBE_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_TESTS_SUPPORT_FILE_SHARE_PROBE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/time.h"
#include "meeting/conference/client/fileshare/file_share_module_impl.h"
#include "meeting/conference/common/engine/file_share_callbacks.h"

namespace conf {

// One place that the tests wait on.
class FileShareSignal {
 public:
  static FileShareSignal& Get();
  void Notify();
  // Runs the calling thread's pending tasks and waits for the next signal
  // until `done` holds; false after `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(60));

 private:
  base::Lock lock_;
  base::ConditionVariable changed_{&lock_};
};

// What the callbacks reported, in order; on the thread the callbacks run.
struct FileShareReport {
  enum Kind {
    kUploadVerify,
    kUploadAdded,
    kUploadProgress,
    kUploadCompleted,
    kDownloadProgress,
    kDownloadVerify,
    kDownloadCompleted,
  };
  Kind kind = kUploadVerify;
  int32_t id = -1;
  int64_t done = 0;
  int64_t total = 0;
  int32_t error = 0;
  QFileStore record;
};

class FileShareLog {
 public:
  // A table whose entries add to this log.
  FileShareCallbacks Callbacks();

  std::vector<FileShareReport> Of(FileShareReport::Kind kind, int32_t id) const;
  // The error of the task's first OnDownloadCompleted, or 1 while none came.
  int32_t DownloadResult(int32_t id) const;
  bool UploadCompleted(int32_t id) const;
  // The record of the task's OnAddUploadTask; an empty one while none came.
  QFileStore AddedRecord(int32_t id) const;

  // Runs once, on the callbacks' thread, with every report (for a test
  // that acts from inside a callback, as a user interface would).
  std::function<void(const FileShareReport&)> on_report;

 private:
  void Add(FileShareReport report);
  std::vector<FileShareReport> reports_;
};

class FileShareProbe : public FileShareModuleImpl {
 public:
  using FileShareModuleImpl::FileShareModuleImpl;

  int auth_count();
  int closed_count();

  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;

 private:
  base::Lock lock_;
  int auth_count_ = 0;
  int closed_count_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_TESTS_SUPPORT_FILE_SHARE_PROBE_H_
