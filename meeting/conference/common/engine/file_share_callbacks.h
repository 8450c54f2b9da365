// The file-share module's callback table: what it reports of its upload
// and download tasks, one entry per kind of report. The module runs the
// entries on the UI thread, outside its lock, and skips empty entries, so
// a table of empty entries withdraws every report.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_FILE_SHARE_CALLBACKS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_FILE_SHARE_CALLBACKS_H_

#include <cstdint>
#include <functional>

#include "meeting/conference/common/conf_records.h"

namespace conf {

// Task ids are FileShare::TaskId values.
struct FileShareCallbacks {
  // 0: the MD5 check of a new upload hashed `done` of `total` bytes.
  std::function<void(int32_t, int64_t, int64_t)> on_upload_verify;
  // 1: the MD5 check of an upload ended; its complete file record and 0.
  std::function<void(int32_t, const QFileStore&, int32_t)> on_upload_task_added;
  // 2: `sent` of `total` bytes of a sending upload reached the server.
  std::function<void(int32_t, int64_t, int64_t)> on_upload_progress;
  // 3: the server holds the whole uploaded file.
  std::function<void(int32_t)> on_upload_completed;
  // 4: `received` of `total` bytes of a download arrived.
  std::function<void(int32_t, int64_t, int64_t)> on_download_progress;
  // 5: the MD5 check of a downloaded file advanced; the low 32 bits of
  // its two counters.
  std::function<void(int32_t, uint32_t, uint32_t)> on_download_verify;
  // 6: a download ended: 0 when its MD5 sum matches, -2000 when not,
  // otherwise the code of the failed completion or refused registration.
  std::function<void(int32_t, int32_t)> on_download_completed;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_FILE_SHARE_CALLBACKS_H_
