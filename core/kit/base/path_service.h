// base::PathService: answers the standard paths (base_paths.h) and lets
// tests or start-up code override them. Safe to use from any thread.
#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/base_paths.h"
#include "base/file_path.h"

namespace base {

class PathService {
 public:
  // False for an unknown key or a path that cannot be found.
  static bool Get(int key, FilePath* path);

  // Makes `key` answer `path` (made absolute; for directory keys the
  // directory is created when missing). False for PATH_START/PATH_END, or
  // when the path cannot be made absolute.
  static bool Override(int key, const FilePath& path);
  static bool OverrideAndCreateIfNeeded(int key,
                                        const FilePath& path,
                                        bool is_absolute,
                                        bool create);
  // Drops an override; false when there was none.
  static bool RemoveOverride(int key);

  PathService() = delete;
};

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
