// base::ScopedTempDir: a fresh directory that is deleted, with everything
// in it, when the object goes.
#ifndef BASE_SCOPED_TEMP_DIR_H_
#define BASE_SCOPED_TEMP_DIR_H_

#include "base/file_path.h"

namespace base {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&& other) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&& other);
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  ~ScopedTempDir();

  // Each fails when the object already holds a directory.
  bool CreateUniqueTempDir();
  bool CreateUniqueTempDirUnderPath(const FilePath& path);
  // Takes over `path`, creating it when missing.
  bool Set(const FilePath& path);

  // Deletes the directory now; false (and still held) when that fails.
  bool Delete();
  // Gives the directory up without deleting it.
  FilePath Take();

  const FilePath& GetPath() const { return path_; }
  bool IsValid() const { return !path_.empty(); }

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_SCOPED_TEMP_DIR_H_
