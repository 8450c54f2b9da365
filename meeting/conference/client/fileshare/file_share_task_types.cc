/*
 * Computes task ids by pure arithmetic, testing for the maximum before adding because signed
 * overflow is undefined.
 */
#include "meeting/conference/client/fileshare/file_share_task_types.h"

#include <limits>

namespace conf {

FileShareTaskId NextFileShareTaskId(FileShareTaskId last) {
  const FileShareTaskId next =
      last == std::numeric_limits<FileShareTaskId>::max()
          ? std::numeric_limits<FileShareTaskId>::min()
          : last + 1;
  // Reached only from -2, after a wrap into negative ids: -2 gives 0.
  return next == kNoFileShareTask ? 0 : next;
}

}  // namespace conf
