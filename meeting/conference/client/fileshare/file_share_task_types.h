// What the upload and download tasks of the file share have in common: the
// task id, and the callbacks through which a task reports to its module.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_TASK_TYPES_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_TASK_TYPES_H_

#include <cstdint>

#include "base/callback.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// Uploads and downloads are numbered separately from 0; -1 is never an id.
using FileShareTaskId = int32_t;
inline constexpr FileShareTaskId kNoFileShareTask = -1;

// Result codes of the file-share tasks.
enum FileShareResult : int32_t {
  kFileShareOk = 0,
  kFileShareFailure = -2000,  // also an MD5 that differs
  kFileShareCannotOpen = -2500,
  kFileShareNoDownload = -2501,
  kFileShareDownloadExists = -2502,
  // The save file is longer than the shared file: it cannot be its start.
  kFileShareSaveFileTooLong = -2503,
  kFileShareDownloadWrongState = -2505,
  kFileShareUploadExists = -2506,
  kFileShareNoUpload = -2507,
  kFileShareFileMissing = -2508,
  kFileShareUploadWrongState = -2509,
  // The save path is a link, not a regular file, a file with other names,
  // or a file this client did not write: nothing is written to it.
  kFileShareSaveFileRefused = -2510,
};

// What a file already at a download's save path may be. Only bytes this
// client wrote itself count as received: a new download makes its file and
// refuses one in the way; a download that goes on from the client's own
// partial file (the caller's task record names that path for that shared
// file) takes the bytes it holds.
enum class SaveFileOrigin {
  kNew,
  kOwnPartial,
};

// (task id, done, total): MD5 steps, bytes served, bytes received. Called
// on whatever thread the task works on; the module posts from there.
using FileShareProgressCallback =
    base::RepeatingCallback<void(FileShareTaskId, int64_t, int64_t)>;
// Carries one download-protocol packet of the task's shared file to the
// store server (messages 1162 and 1167); the bytes are valid only during
// the call.
using FileSharePacketSender =
    base::RepeatingCallback<void(const QFileStore&, const void*, int)>;

// The next id after |last|: wraps past the largest id and skips -1.
FileShareTaskId NextFileShareTaskId(FileShareTaskId last);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_TASK_TYPES_H_
