// WBSaveFile: where a save writes until it is complete. A file with a fresh
// name beside the target (same folder, so the last step is a rename on one
// file system), made exclusively and readable by the owner only. Commit
// renames it over the target, so an earlier file there is replaced only by a
// complete one; a save file destroyed without a commit deletes itself and
// nothing else.
//
// Written by one thread at a time (the save's task-and-reply chain hands it
// between the UI thread and the save thread).
#ifndef MEETING_WHITEBOARD_CLIENT_WB_SAVE_FILE_H_
#define MEETING_WHITEBOARD_CLIENT_WB_SAVE_FILE_H_

#include <memory>

#include "base/file_path.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/file_stream.h"

namespace wb {

class WBSaveFile {
 public:
  // Null when the target's folder takes no new file.
  static std::unique_ptr<WBSaveFile> Create(const base::FilePath& target);

  WBSaveFile(const WBSaveFile&) = delete;
  WBSaveFile& operator=(const WBSaveFile&) = delete;
  ~WBSaveFile();

  base::ByteStream& stream() { return stream_; }
  // Writes the bytes through to the disk, so that the rename never puts an
  // empty or partial file in the place of an earlier one after a crash.
  bool Flush();
  // Closes the stream and renames the file over the target. False when the
  // rename fails; the file is then deleted.
  bool Commit();

  const base::FilePath& path() const { return path_; }
  const base::FilePath& target() const { return target_; }

 private:
  WBSaveFile(const base::FilePath& target, const base::FilePath& path);

  const base::FilePath target_;
  const base::FilePath path_;
  base::FileStream stream_;
  bool committed_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_SAVE_FILE_H_
