#include "base/sys_info.h"

#include <sys/statvfs.h>

#include <limits>

#include "base/eintr_wrapper.h"
#include "base/file_util.h"

namespace base {

int64_t SysInfo::AmountOfFreeDiskSpace(const FilePath& path) {
  if (path.empty())
    return -1;
  FilePath existing = path;
  // DirName ends at "/" (absolute) or "." (relative), both of which exist
  // unless the process's own folder went away.
  while (!PathExists(existing)) {
    const FilePath parent = existing.DirName();
    if (parent == existing)
      return -1;
    existing = parent;
  }
  struct statvfs stats;
  if (HandleEintr([&] { return statvfs(existing.value().c_str(), &stats); }) !=
      0) {
    return -1;
  }
  const uint64_t blocks = static_cast<uint64_t>(stats.f_bavail);
  const uint64_t block_size = static_cast<uint64_t>(stats.f_frsize);
  if (block_size != 0 &&
      blocks > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) /
                   block_size) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(blocks * block_size);
}

}  // namespace base
