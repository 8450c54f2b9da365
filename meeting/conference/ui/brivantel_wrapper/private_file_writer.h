// Replaces a file as a whole, readable and writable by its owner only: the
// data goes to a temporary file in the same folder, reaches the disk, and is
// then renamed over the old file, so that a crash or a full disk leaves the
// old file or the new one, never part of either. Through a link the link's
// target is replaced. Only a regular file, or none yet, is replaced: a
// FIFO, a device or a folder in its place, or at the end of its link, stays
// as it is and the write fails.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PRIVATE_FILE_WRITER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PRIVATE_FILE_WRITER_H_

#include <string_view>

#include "base/file_path.h"

namespace conf {

// False, with the old file unchanged and no temporary file left, when any
// step fails.
bool WritePrivateFileAtomically(const base::FilePath& path,
                                std::string_view data);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PRIVATE_FILE_WRITER_H_
