// Reading a small file that holds secrets: only a regular file of this
// user, opened without following a link and without waiting on a pipe, and
// read whole within a bound. Its identity lets the caller delete exactly the
// file it read, not one that took its name since.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_OWN_FILE_H_
#define MEETING_CONFERENCE_UI_INCLUDE_OWN_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "base/file_path.h"

namespace conf {

struct OwnFile {
  enum class Status {
    kRead,
    // Missing, a link, or no permission.
    kCannotOpen,
    // Not a regular file, or another user's.
    kNotOwnRegularFile,
    kTooLarge,
    kReadError,
  };

  Status status = Status::kCannotOpen;
  std::string contents;
  // The permission bits (st_mode & 07777) of the file read.
  mode_t mode = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

OwnFile ReadOwnFile(const base::FilePath& path, size_t max_size);

// Removes `path` when it still names the file that `file` read.
void DeleteOwnFile(const base::FilePath& path, const OwnFile& file);

// Writes `text` whole or answers false. The file is made owner-only before
// any byte reaches it, and stays so when it existed with wider permissions;
// a link at `path` is not followed.
bool WriteOwnerOnlyFile(const base::FilePath& path, const std::string& text);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_OWN_FILE_H_
