/*
 * Carries out file and folder operations by passing a path's bytes to POSIX calls and reporting
 * the outcome as a bool, a count, a pointer or an empty path. The larger operations are built from
 * the smaller ones: a move across file systems becomes a copy plus a delete, and a folder copy
 * runs on folder creation and single-file copies. Writers share one loop that finishes short
 * writes, and temporary files share one helper that creates and opens them. No state is kept
 * between calls, but the working directory, environment and errno belong to the process or thread,
 * so errno must be read before another call changes it.
 */
#include "base/file_util.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <limits>
#include <vector>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace base {

namespace {

// Used for temporary files, and for temporary folders whose caller gives no prefix. The leading
// dot keeps them out of ordinary listings.
constexpr char kTempFilePrefix[] = ".brv_tmp.";

// Callback for nftw in DeleteFile. The walk is depth first, so a folder arrives as FTW_DP after
// its children and rmdir finds it empty. An entry that has already vanished counts as removed; any
// other failure returns -1, which stops the walk and becomes nftw's own result.
int RemoveEntry(const char* path,
                const struct stat*,
                int type_flag,
                struct FTW*) {
  int rv =
      (type_flag == FTW_DP || type_flag == FTW_D) ? rmdir(path) : unlink(path);
  return (rv == 0 || errno == ENOENT) ? 0 : -1;
}

// write may accept fewer bytes than asked, so the loop resumes where the last call stopped: with
// size 10 and a first write of 4, the next call passes data + 4 and 6. A size of 0 succeeds
// without calling write.
bool WriteAll(int fd, const char* data, size_t size) {
  size_t written = 0;
  while (written < size) {
    ssize_t rv =
        HandleEintr([&] { return write(fd, data + written, size - written); });
    if (rv <= 0)
      return false;
    written += static_cast<size_t>(rv);
  }
  return true;
}

// mkstemp over `dir`/prefixXXXXXX; returns the descriptor or -1.
int CreateAndOpenFdForTemporaryFileInDir(const FilePath& dir, FilePath* path) {
  // mkostemp overwrites the six X characters in place, so the template must be a writable local
  // string. It holds the real name only after success, and `path` is left untouched on failure.
  std::string tmpl =
      dir.Append(std::string(kTempFilePrefix) + "XXXXXX").value();
  int fd = HandleEintr([&] { return mkostemp(tmpl.data(), O_CLOEXEC); });
  if (fd >= 0)
    *path = FilePath(tmpl);
  return fd;
}

}  // namespace

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  char full_path[PATH_MAX];
  if (realpath(input.value().c_str(), full_path) == nullptr)
    return FilePath();
  return FilePath(full_path);
}

// access follows links, so a link whose target is missing is reported as absent here although
// IsLink is true for it.
bool PathExists(const FilePath& path) {
  return access(path.value().c_str(), F_OK) == 0;
}

bool PathIsWritable(const FilePath& path) {
  return access(path.value().c_str(), W_OK) == 0;
}

// stat follows links, so a link to a folder counts as a folder. DeleteFile uses lstat instead,
// because there the link itself matters.
bool DirectoryExists(const FilePath& path) {
  struct stat file_info;
  return stat(path.value().c_str(), &file_info) == 0 &&
         S_ISDIR(file_info.st_mode);
}

bool IsDirectoryEmpty(const FilePath& dir_path) {
  FileEnumerator files(dir_path, false,
                       FileEnumerator::FILES | FileEnumerator::DIRECTORIES |
                           FileEnumerator::SHOW_SYM_LINKS);
  return files.Next().empty();
}

bool IsLink(const FilePath& file_path) {
  struct stat st;
  return lstat(file_path.value().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool DeleteFile(const FilePath& path, bool recursive) {
  const char* path_str = path.value().c_str();
  struct stat file_info;
  // ENOTDIR means that a parent in the path is not a folder, so nothing can exist at this path and
  // it counts as deleted.
  if (lstat(path_str, &file_info) != 0)
    return errno == ENOENT || errno == ENOTDIR;
  if (!S_ISDIR(file_info.st_mode))
    return unlink(path_str) == 0 || errno == ENOENT;
  // rmdir refuses a folder that still has entries, so a non-recursive delete fails rather than
  // removing contents.
  if (!recursive)
    return rmdir(path_str) == 0;
  // Depth first, children before their folder, links not followed.
  return nftw(path_str, RemoveEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool ReplaceFile(const FilePath& from_path,
                 const FilePath& to_path,
                 File::Error* error) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0)
    return true;
  if (error)
    *error = File::GetLastFileError();
  return false;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0)
    return true;
  // Only EXDEV means that the two paths lie on different file systems; other rename errors are
  // final and are not retried as a copy.
  if (errno != EXDEV)
    return false;
  // Another file system: copy, then remove the source.
  bool copied = DirectoryExists(from_path)
                    ? CopyDirectory(from_path, to_path, true)
                    : CopyFile(from_path, to_path);
  // The short circuit keeps the source in place when the copy reports failure.
  return copied && DeleteFile(from_path, true);
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  int in_fd = HandleEintr(
      [&] { return open(from_path.value().c_str(), O_RDONLY | O_CLOEXEC); });
  if (in_fd < 0)
    return false;
  struct stat st;
  // Opening a folder read-only succeeds, so it has to be turned away here, before the target is
  // created or truncated.
  if (fstat(in_fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in_fd);
    return false;
  }
  // The mode given to open is reduced by the umask and ignored for an existing file, so the fchmod
  // below is what makes the permission bits match.
  int out_fd = HandleEintr([&] {
    return open(to_path.value().c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  });
  if (out_fd < 0) {
    close(in_fd);
    return false;
  }
  // An existing target keeps its mode unless told otherwise.
  bool ok = fchmod(out_fd, st.st_mode & 07777) == 0;
  std::vector<char> buffer(64 * 1024);
  while (true) {
    ssize_t n =
        HandleEintr([&] { return read(in_fd, buffer.data(), buffer.size()); });
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0)
      break;
    if (!WriteAll(out_fd, buffer.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  close(in_fd);
  // close can report a write error that was delayed until then, so its result counts. A failed
  // copy leaves the partial target behind.
  if (close(out_fd) != 0)
    ok = false;
  return ok;
}

bool CopyDirectory(const FilePath& from_path,
                   const FilePath& to_path,
                   bool recursive) {
  if (!DirectoryExists(from_path))
    return false;
  // Refuse to copy a folder into itself, which would never end.
  FilePath real_from = MakeAbsoluteFilePath(from_path);
  // The target itself may not exist yet and then could not be resolved, so its parent is used.
  // Copying "/a" to "/a/b" finds parent "/a", equal to the source; copying to "/a/b/c" finds
  // "/a/b", below it. Both are refused.
  FilePath real_to_parent = MakeAbsoluteFilePath(to_path.DirName());
  if (!real_from.empty() && !real_to_parent.empty() &&
      (real_from == real_to_parent || real_from.IsParent(real_to_parent)))
    return false;
  if (!CreateDirectory(to_path))
    return false;
  // Without `recursive`, the files directly inside the folder are still copied; only subfolders
  // are left out.
  int types = FileEnumerator::FILES | FileEnumerator::SHOW_SYM_LINKS;
  if (recursive)
    types |= FileEnumerator::DIRECTORIES;
  FileEnumerator traversal(from_path, recursive, types);
  for (FilePath current = traversal.Next(); !current.empty();
       current = traversal.Next()) {
    // Starts again from the target root for each entry, since AppendRelativePath extends it:
    // copying "/a" to "/x", the entry "/a/b/c" becomes "/x/b/c".
    FilePath target = to_path;
    if (!from_path.AppendRelativePath(current, &target))
      return false;
    FileEnumerator::FileInfo info = traversal.GetInfo();
    if (S_ISDIR(info.stat().st_mode)) {
      if (!CreateDirectory(target))
        return false;
    } else if (S_ISREG(info.stat().st_mode)) {
      if (!CopyFile(current, target))
        return false;
    }
    // Links and special files are skipped.
  }
  return true;
}

bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error) {
  // Collects the path and its ancestors, leaf first, until DirName returns its own input, which
  // happens at "/" or ".". "/a/b" gives "/a/b", "/a", "/", and the reverse walk below then creates
  // parents before children.
  std::vector<FilePath> subpaths;
  FilePath last_path = full_path;
  subpaths.push_back(full_path);
  for (FilePath path = full_path.DirName(); path.value() != last_path.value();
       path = path.DirName()) {
    subpaths.push_back(path);
    last_path = path;
  }
  for (auto i = subpaths.rbegin(); i != subpaths.rend(); ++i) {
    if (DirectoryExists(*i))
      continue;
    if (mkdir(i->value().c_str(), 0700) == 0)
      continue;
    // Saved because the DirectoryExists check that follows may overwrite errno, and the caller
    // needs the reason mkdir failed.
    int saved_errno = errno;
    // Somebody else may have made it meanwhile.
    if (!DirectoryExists(*i)) {
      if (error)
        *error = File::OSErrorToFileError(saved_errno);
      return false;
    }
  }
  return true;
}

bool CreateDirectory(const FilePath& full_path) {
  return CreateDirectoryAndGetError(full_path, nullptr);
}

bool GetFileSize(const FilePath& file_path, int64_t* file_size) {
  File::Info info;
  if (!GetFileInfo(file_path, &info))
    return false;
  *file_size = info.size;
  return true;
}

bool GetFileInfo(const FilePath& file_path, File::Info* info) {
  struct stat file_info;
  if (stat(file_path.value().c_str(), &file_info) != 0)
    return false;
  info->FromStat(file_info);
  return true;
}

int64_t ComputeDirectorySize(const FilePath& root_path) {
  int64_t running_size = 0;
  FileEnumerator file_iter(root_path, true, FileEnumerator::FILES);
  while (!file_iter.Next().empty())
    running_size += file_iter.GetInfo().GetSize();
  return running_size;
}

bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size) {
  if (contents)
    contents->clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
  // come; and only a regular file has an end that a read reaches.
  int fd = HandleEintr([&] {
    return open(path.value().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd < 0)
    return false;
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which may change errno itself. The zero-initialised `st` keeps this test
    // defined when fstat failed, giving EINVAL.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  std::string local;
  std::string* out = contents ? contents : &local;
  // The size is a hint only (files under /proc report 0).
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) < max_size)
    out->reserve(static_cast<size_t>(st.st_size) + 1);
  char buffer[16 * 1024];
  size_t total = 0;
  bool ok = true;
  while (true) {
    ssize_t n = HandleEintr([&] { return read(fd, buffer, sizeof(buffer)); });
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0)
      break;
    size_t take = static_cast<size_t>(n);
    // A file of exactly `max_size` bytes passes. With a limit of 5 and 8 bytes read, take drops to
    // 5, those 5 are appended and the result is false.
    if (total + take > max_size) {
      take = max_size - total;
      ok = false;
    }
    if (contents)
      out->append(buffer, take);
    total += take;
    if (!ok)
      break;
  }
  close(fd);
  return ok;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  return ReadFileToStringWithMaxSize(path, contents,
                                     std::numeric_limits<size_t>::max());
}

int ReadFile(const FilePath& filename, char* data, int max_size) {
  if (max_size < 0)
    return -1;
  File file(filename, File::FLAG_OPEN | File::FLAG_READ);
  if (!file.IsValid())
    return -1;
  return file.ReadAtCurrentPos(data, max_size);
}

int WriteFile(const FilePath& filename, const char* data, int size) {
  if (size < 0)
    return -1;
  // Truncation happens at open, so a later failure has already lost the old contents.
  int fd = HandleEintr([&] {
    return open(filename.value().c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  });
  if (fd < 0)
    return -1;
  bool ok = WriteAll(fd, data, static_cast<size_t>(size));
  if (close(fd) != 0)
    ok = false;
  return ok ? size : -1;
}

bool WriteFile(const FilePath& filename, StringPiece data) {
  // Checked before the narrowing cast and before the file is opened, so oversized data leaves an
  // existing file as it was.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  int size = static_cast<int>(data.size());
  return WriteFile(filename, data.data(), size) == size;
}

bool AppendToFile(const FilePath& filename, const char* data, int size) {
  if (size < 0)
    return false;
  // There is no O_CREAT, so appending to a missing file fails instead of creating it.
  int fd = HandleEintr([&] {
    return open(filename.value().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  });
  if (fd < 0)
    return false;
  bool ok = WriteAll(fd, data, static_cast<size_t>(size));
  if (close(fd) != 0)
    ok = false;
  return ok;
}

bool GetTempDir(FilePath* path) {
  // An empty TMPDIR is treated like an unset one. The folder is not checked for existence.
  const char* tmp = getenv("TMPDIR");
  *path = FilePath((tmp && *tmp) ? tmp : "/tmp");
  return true;
}

FilePath GetHomeDir() {
  const char* home = getenv("HOME");
  if (home && *home)
    return FilePath(home);
  FilePath tmp;
  GetTempDir(&tmp);
  return tmp;
}

bool GetCurrentDirectory(FilePath* path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof(buffer)))
    return false;
  *path = FilePath(buffer);
  return true;
}

// Changes the working directory of the whole process, so relative paths used by other threads are
// affected too.
bool SetCurrentDirectory(const FilePath& path) {
  return chdir(path.value().c_str()) == 0;
}

bool CreateTemporaryFile(FilePath* path) {
  FilePath directory;
  if (!GetTempDir(&directory))
    return false;
  return CreateTemporaryFileInDir(directory, path);
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  int fd = CreateAndOpenFdForTemporaryFileInDir(dir, temp_file);
  if (fd < 0)
    return false;
  // Only the descriptor is closed; the empty file stays to reserve its name, and the caller must
  // delete it.
  close(fd);
  return true;
}

FILE* CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* path) {
  int fd = CreateAndOpenFdForTemporaryFileInDir(dir, path);
  if (fd < 0)
    return nullptr;
  // On success the stream owns the descriptor, and fclose releases both. On failure it is still
  // ours to close. fdopen does not truncate, whatever the mode.
  FILE* file = fdopen(fd, "w+");
  if (!file)
    close(fd);
  return file;
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir) {
  std::string tmpl =
      base_dir
          .Append((prefix.empty() ? std::string(kTempFilePrefix) : prefix) +
                  "XXXXXX")
          .value();
  // Replaces the X characters in place and creates the folder for its owner only. `new_dir` is set
  // only on success.
  if (!mkdtemp(tmpl.data()))
    return false;
  *new_dir = FilePath(tmpl);
  return true;
}

bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path) {
  FilePath tmpdir;
  if (!GetTempDir(&tmpdir))
    return false;
  return CreateTemporaryDirInDir(tmpdir, prefix, new_temp_path);
}

FILE* OpenFile(const FilePath& filename, const char* mode) {
  FILE* result = nullptr;
  do {
    result = fopen(filename.value().c_str(), mode);
  } while (!result && errno == EINTR);
  return result;
}

bool CloseFile(FILE* file) {
  // fclose flushes buffered data, so false can mean that earlier writes were lost. The stream must
  // not be used again either way.
  return file == nullptr || fclose(file) == 0;
}

}  // namespace base
