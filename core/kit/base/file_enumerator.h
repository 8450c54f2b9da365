// base::FileEnumerator: walks the entries of a directory, optionally the
// whole tree below it, filtered by kind and a shell pattern.
#ifndef BASE_FILE_ENUMERATOR_H_
#define BASE_FILE_ENUMERATOR_H_

#include <stdint.h>
#include <sys/stat.h>

#include <set>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "base/time.h"

namespace base {

class FileEnumerator {
 public:
  class FileInfo {
   public:
    FileInfo();
    ~FileInfo();

    bool IsDirectory() const;
    // The name relative to the directory being listed.
    FilePath GetName() const { return filename_; }
    int64_t GetSize() const;
    Time GetLastModifiedTime() const;
    const struct stat& stat() const { return stat_; }

   private:
    friend class FileEnumerator;
    struct stat stat_;
    FilePath filename_;
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    INCLUDE_DOT_DOT = 1 << 2,
    // Symbolic links are reported as links (not followed, never descended).
    SHOW_SYM_LINKS = 1 << 4,
  };

  // `file_type` is a mask of FileType. `pattern` is a shell pattern for the
  // entry names ("*.txt"); empty or "*" matches everything. Directories are
  // visited breadth first; a directory reached again through a symbolic
  // link is not visited twice.
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The next full path, or an empty path when done.
  FilePath Next();
  // Information about the entry Next() returned last.
  FileInfo GetInfo() const;

 private:
  bool ShouldSkip(const FilePath& path);
  bool ReadDirectory(const FilePath& source, std::vector<FileInfo>* entries);

  FilePath root_path_;
  const bool recursive_;
  const int file_type_;
  FilePath::StringType pattern_;
  std::vector<FileInfo> directory_entries_;
  size_t current_directory_entry_ = 0;
  FilePath current_directory_;
  std::vector<FilePath> pending_paths_;
  std::set<std::pair<dev_t, ino_t>> visited_directories_;
};

}  // namespace base

#endif  // BASE_FILE_ENUMERATOR_H_
