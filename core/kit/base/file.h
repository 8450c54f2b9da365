// base::File: an open file descriptor with the kit's open flags, positioned
// and current-position reads and writes, and error details.
#ifndef BASE_FILE_H_
#define BASE_FILE_H_

#include <stdint.h>
#include <sys/stat.h>

#include <string>

#include "base/file_path.h"
#include "base/time.h"

namespace base {

using PlatformFile = int;
constexpr PlatformFile kInvalidPlatformFile = -1;

class File {
 public:
  // Exactly one of the first five picks what happens with an existing or
  // missing file. The values are part of callers' stored and passed flags.
  enum Flags {
    FLAG_OPEN = 1 << 0,            // Fails if the file is missing.
    FLAG_CREATE = 1 << 1,          // Fails if the file exists.
    FLAG_OPEN_ALWAYS = 1 << 2,     // Creates it when missing.
    FLAG_CREATE_ALWAYS = 1 << 3,   // Creates it, truncating an existing one.
    FLAG_OPEN_TRUNCATED = 1 << 4,  // Opens and truncates; needs FLAG_WRITE.
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,          // Every write goes to the end.
    FLAG_EXCLUSIVE_READ = 1 << 8,  // Sharing modes: no effect here.
    FLAG_EXCLUSIVE_WRITE = 1 << 9,
    FLAG_ASYNC = 1 << 10,
    FLAG_TEMPORARY = 1 << 11,
    FLAG_HIDDEN = 1 << 12,
    FLAG_DELETE_ON_CLOSE = 1 << 13,  // The name goes at once; data at close.
    FLAG_WRITE_ATTRIBUTES = 1 << 14,
    FLAG_SHARE_DELETE = 1 << 15,
    FLAG_TERMINAL_DEVICE = 1 << 16,
    FLAG_BACKUP_SEMANTICS = 1 << 17,
    FLAG_EXECUTE = 1 << 18,
    FLAG_SEQUENTIAL_SCAN = 1 << 19,
    FLAG_CAN_DELETE_ON_CLOSE = 1 << 20,
  };

  enum Error {
    FILE_OK = 0,
    FILE_ERROR_FAILED = -1,
    FILE_ERROR_IN_USE = -2,
    FILE_ERROR_EXISTS = -3,
    FILE_ERROR_NOT_FOUND = -4,
    FILE_ERROR_ACCESS_DENIED = -5,
    FILE_ERROR_TOO_MANY_OPENED = -6,
    FILE_ERROR_NO_MEMORY = -7,
    FILE_ERROR_NO_SPACE = -8,
    FILE_ERROR_NOT_A_DIRECTORY = -9,
    FILE_ERROR_INVALID_OPERATION = -10,
    FILE_ERROR_SECURITY = -11,
    FILE_ERROR_ABORT = -12,
    FILE_ERROR_NOT_A_FILE = -13,
    FILE_ERROR_NOT_EMPTY = -14,
    FILE_ERROR_INVALID_URL = -15,
    FILE_ERROR_IO = -16,
    FILE_ERROR_MAX = -17,
  };

  enum Whence {
    FROM_BEGIN = 0,
    FROM_CURRENT = 1,
    FROM_END = 2,
  };

  struct Info {
    Info();
    ~Info();
    void FromStat(const struct stat& stat_info);

    int64_t size = 0;
    bool is_directory = false;
    bool is_symbolic_link = false;
    Time last_modified;
    Time last_accessed;
    // The status-change time: Linux keeps no creation time.
    Time creation_time;
  };

  File();
  // Opens or creates `path` as `flags` say; check IsValid().
  File(const FilePath& path, uint32_t flags);
  // Takes ownership of an open descriptor.
  explicit File(PlatformFile platform_file);
  // An invalid file carrying `error_details`.
  explicit File(Error error_details);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  void Initialize(const FilePath& path, uint32_t flags);

  bool IsValid() const { return file_ >= 0; }
  // True when Initialize made a new file.
  bool created() const { return created_; }
  bool async() const { return async_; }
  Error error_details() const { return error_details_; }

  PlatformFile GetPlatformFile() const { return file_; }
  PlatformFile TakePlatformFile();

  void Close();

  // Returns the new position from the beginning, or -1.
  int64_t Seek(Whence whence, int64_t offset);

  // Reads up to `size` bytes at `offset`, looping until they are all read
  // or the end of the file. Returns the bytes read (0 at the end) or -1.
  // Does not move the current position.
  int Read(int64_t offset, char* data, int size);
  int ReadAtCurrentPos(char* data, int size);
  // One system call: may return fewer bytes than are available.
  int ReadNoBestEffort(int64_t offset, char* data, int size);
  int ReadAtCurrentPosNoBestEffort(char* data, int size);

  // Writes all `size` bytes at `offset` (at the end for FLAG_APPEND files).
  // Returns the bytes written or -1.
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);
  int WriteAtCurrentPosNoBestEffort(const char* data, int size);

  // The file's length, or -1.
  int64_t GetLength();
  // Truncates or extends (with zeros); the position stays.
  bool SetLength(int64_t length);
  // Writes the data through to the disk.
  bool Flush();
  bool SetTimes(Time last_access_time, Time last_modified_time);
  bool GetInfo(Info* info);

  // An advisory whole-file lock (flock), released at close.
  Error Lock();
  Error Unlock();

  // A second File over a duplicate of the descriptor (shared position).
  File Duplicate() const;

  static Error OSErrorToFileError(int saved_errno);
  static Error GetLastFileError();
  // "FILE_ERROR_NOT_FOUND" and so on; "FILE_OK".
  static std::string ErrorToString(Error error);

 private:
  PlatformFile file_ = kInvalidPlatformFile;
  Error error_details_ = FILE_ERROR_FAILED;
  bool created_ = false;
  bool async_ = false;
  bool append_ = false;
};

}  // namespace base

#endif  // BASE_FILE_H_
