// Facts about the machine the process runs on.
#ifndef BASE_SYS_INFO_H_
#define BASE_SYS_INFO_H_

#include <stdint.h>

#include "base/file_path.h"

namespace base {

class SysInfo {
 public:
  SysInfo() = delete;

  // The bytes an unprivileged user may still write on the file system that
  // holds `path`. A path that does not exist (yet) is asked of its nearest
  // existing ancestor, so a folder about to be made is measured where it
  // will live. -1 for an empty path or when the file system cannot be
  // asked.
  static int64_t AmountOfFreeDiskSpace(const FilePath& path);
};

}  // namespace base

#endif  // BASE_SYS_INFO_H_
