/*
 * Wraps one owned POSIX descriptor: Initialize turns the kit's flags into open() flags, and the
 * other calls work on the descriptor until Close or TakePlatformFile gives it up. Validity is
 * simply a non-negative descriptor, and most operations check it first. Reads and writes come in a
 * looping form, built on RepeatIo, and a single-call form; both retry after signals. Only opening,
 * construction and moves set error_details_, so a later failed read or write leaves its reason in
 * errno alone.
 */
#include "base/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace base {

namespace {

// Calls `io(bytes_done)` until `size` bytes have moved or a call moves none
// (the end of the file). Returns the count, or -1 when nothing moved
// because of an error.
template <typename Io>
int RepeatIo(int size, Io io) {
  // Each call gets the count so far, so `io` can advance both its buffer and its offset. With size
  // 100 and a first call that moves 60, the second is asked for 40 from position 60.
  int done = 0;
  while (done < size) {
    ssize_t rv = HandleEintr([&] { return io(done); });
    // An error after partial progress reports the progress, so a result below `size` can mean
    // either an error or the end of the file.
    if (rv < 0)
      return done > 0 ? done : -1;
    if (rv == 0)
      break;
    done += static_cast<int>(rv);
  }
  return done;
}

}  // namespace

File::Info::Info() = default;
File::Info::~Info() = default;

void File::Info::FromStat(const struct stat& stat_info) {
  is_directory = S_ISDIR(stat_info.st_mode);
  // Can be true only for data from lstat; stat and fstat on a descriptor opened here describe the
  // link's target.
  is_symbolic_link = S_ISLNK(stat_info.st_mode);
  size = stat_info.st_size;
  last_modified = Time::FromTimeSpec(stat_info.st_mtim);
  last_accessed = Time::FromTimeSpec(stat_info.st_atim);
  creation_time = Time::FromTimeSpec(stat_info.st_ctim);
}

File::File() = default;

File::File(const FilePath& path, uint32_t flags) {
  Initialize(path, flags);
}

File::File(PlatformFile platform_file)
    : file_(platform_file),
      error_details_(platform_file >= 0 ? FILE_OK : FILE_ERROR_FAILED) {}

File::File(Error error_details) : error_details_(error_details) {}

// Leaves `other` without a descriptor, so only one of the two closes it; its flags and error
// details stay as they were.
File::File(File&& other) noexcept
    : file_(other.TakePlatformFile()),
      error_details_(other.error_details_),
      created_(other.created_),
      async_(other.async_),
      append_(other.append_) {}

File& File::operator=(File&& other) noexcept {
  // Without this test, self-assignment would close the descriptor and then keep nothing.
  if (this != &other) {
    Close();
    file_ = other.TakePlatformFile();
    error_details_ = other.error_details_;
    created_ = other.created_;
    async_ = other.async_;
    append_ = other.append_;
  }
  return *this;
}

File::~File() {
  Close();
}

void File::Initialize(const FilePath& path, uint32_t flags) {
  // Lets an object be reused: the old descriptor is closed first, even if the new open then fails.
  Close();
  created_ = false;
  async_ = (flags & FLAG_ASYNC) != 0;
  append_ = (flags & FLAG_APPEND) != 0;

  const uint32_t kDisposition = FLAG_OPEN | FLAG_CREATE | FLAG_OPEN_ALWAYS |
                                FLAG_CREATE_ALWAYS | FLAG_OPEN_TRUNCATED;
  uint32_t disposition = flags & kDisposition;
  // Clearing the lowest set bit leaves zero only for a single flag. FLAG_CREATE alone is 2, and 2
  // & 1 is 0; with FLAG_OPEN it is 3, and 3 & 2 is 2, which is rejected.
  if (disposition == 0 || (disposition & (disposition - 1)) != 0) {
    // None or more than one: the caller's mistake.
    DLOG(ERROR) << "File flags need exactly one open disposition: " << flags;
    error_details_ = FILE_ERROR_INVALID_OPERATION;
    return;
  }
  if ((flags & FLAG_OPEN_TRUNCATED) && !(flags & FLAG_WRITE)) {
    error_details_ = FILE_ERROR_INVALID_OPERATION;
    return;
  }

  int open_flags = O_CLOEXEC;
  if (flags & FLAG_CREATE)
    open_flags |= O_CREAT | O_EXCL;
  if (flags & FLAG_CREATE_ALWAYS)
    open_flags |= O_CREAT | O_TRUNC;
  // No O_CREAT here, so a missing file is an error, unlike with FLAG_CREATE_ALWAYS.
  if (flags & FLAG_OPEN_TRUNCATED)
    open_flags |= O_TRUNC;

  // FLAG_APPEND alone is enough to ask for write access.
  bool wants_write = (flags & (FLAG_WRITE | FLAG_APPEND)) != 0;
  if ((flags & FLAG_READ) && wants_write)
    open_flags |= O_RDWR;
  else if (wants_write)
    open_flags |= O_WRONLY;
  else
    open_flags |= O_RDONLY;  // Also for no access flags at all.
  if (flags & FLAG_APPEND)
    open_flags |= O_APPEND;
  // O_NOCTTY keeps the terminal from becoming the process's controlling one. O_NDELAY keeps open()
  // from waiting for the line, and stays in force, so later reads can fail with EAGAIN instead of
  // blocking.
  if (flags & FLAG_TERMINAL_DEVICE)
    open_flags |= O_NOCTTY | O_NDELAY;

  // Read and write for the owner, read for everyone else, further narrowed by the process's umask.
  constexpr mode_t kMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  int descriptor = HandleEintr(
      [&] { return open(path.value().c_str(), open_flags, kMode); });

  // For FLAG_OPEN_ALWAYS the first open had no O_CREAT, so success there means the file already
  // existed. O_EXCL on this second try makes success mean that this call created it, which is what
  // lets created_ be exact when other processes race for the same name.
  if (descriptor < 0 && (flags & FLAG_OPEN_ALWAYS)) {
    descriptor = HandleEintr([&] {
      return open(path.value().c_str(), open_flags | O_CREAT | O_EXCL, kMode);
    });
    if (descriptor >= 0)
      created_ = true;
    else if (errno == EEXIST)  // Appeared in between: open it after all.
      descriptor = HandleEintr(
          [&] { return open(path.value().c_str(), open_flags, kMode); });
  }
  if (descriptor < 0) {
    // errno still belongs to the last open() tried, so nothing that could change it may come
    // between.
    error_details_ = GetLastFileError();
    return;
  }
  if (flags & (FLAG_CREATE | FLAG_CREATE_ALWAYS))
    created_ = true;
  if (flags & FLAG_DELETE_ON_CLOSE)
    unlink(path.value().c_str());

  file_ = descriptor;
  error_details_ = FILE_OK;
}

// Passes ownership to the caller: IsValid() turns false and the destructor no longer closes the
// descriptor.
PlatformFile File::TakePlatformFile() {
  PlatformFile f = file_;
  file_ = kInvalidPlatformFile;
  return f;
}

void File::Close() {
  if (!IsValid())
    return;
  // A close interrupted by a signal has still closed the descriptor on
  // Linux; never retry it.
  close(file_);
  file_ = kInvalidPlatformFile;
}

int64_t File::Seek(Whence whence, int64_t offset) {
  if (!IsValid())
    return -1;
  // The kit's values equal the system's, so `whence` can be passed on by a plain cast.
  static_assert(SEEK_SET == FROM_BEGIN && SEEK_CUR == FROM_CURRENT &&
                SEEK_END == FROM_END);
  return lseek(file_, static_cast<off_t>(offset), static_cast<int>(whence));
}

int File::Read(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  return RepeatIo(size, [&](int done) {
    return pread(file_, data + done, static_cast<size_t>(size - done),
                 static_cast<off_t>(offset + done));
  });
}

int File::ReadAtCurrentPos(char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return RepeatIo(size, [&](int done) {
    return read(file_, data + done, static_cast<size_t>(size - done));
  });
}

int File::ReadNoBestEffort(int64_t offset, char* data, int size) {
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  // The result never exceeds `size`, so it fits an int.
  return static_cast<int>(HandleEintr([&] {
    return pread(file_, data, static_cast<size_t>(size),
                 static_cast<off_t>(offset));
  }));
}

int File::ReadAtCurrentPosNoBestEffort(char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return static_cast<int>(HandleEintr(
      [&] { return read(file_, data, static_cast<size_t>(size)); }));
}

int File::Write(int64_t offset, const char* data, int size) {
  // On Linux, pwrite on an O_APPEND descriptor appends whatever offset it is given. Going through
  // write() gives the same placement but also moves the current position; `offset` is ignored
  // here, even a negative one.
  if (append_)
    return WriteAtCurrentPos(data, size);
  if (!IsValid() || size < 0 || offset < 0)
    return -1;
  return RepeatIo(size, [&](int done) {
    return pwrite(file_, data + done, static_cast<size_t>(size - done),
                  static_cast<off_t>(offset + done));
  });
}

int File::WriteAtCurrentPos(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return RepeatIo(size, [&](int done) {
    return write(file_, data + done, static_cast<size_t>(size - done));
  });
}

int File::WriteAtCurrentPosNoBestEffort(const char* data, int size) {
  if (!IsValid() || size < 0)
    return -1;
  return static_cast<int>(HandleEintr(
      [&] { return write(file_, data, static_cast<size_t>(size)); }));
}

int64_t File::GetLength() {
  if (!IsValid())
    return -1;
  struct stat file_info;
  if (fstat(file_, &file_info) != 0)
    return -1;
  return file_info.st_size;
}

bool File::SetLength(int64_t length) {
  if (!IsValid() || length < 0)
    return false;
  return HandleEintr(
             [&] { return ftruncate(file_, static_cast<off_t>(length)); }) == 0;
}

bool File::Flush() {
  if (!IsValid())
    return false;
  // fdatasync may leave out metadata that is not needed to read the data back, such as the
  // modification time.
  return HandleEintr([&] { return fdatasync(file_); }) == 0;
}

bool File::SetTimes(Time last_access_time, Time last_modified_time) {
  if (!IsValid())
    return false;
  timeval times[2];
  // futimes expects the access time first and the modification time second.
  times[0] = last_access_time.ToTimeVal();
  times[1] = last_modified_time.ToTimeVal();
  return futimes(file_, times) == 0;
}

bool File::GetInfo(Info* info) {
  if (!IsValid())
    return false;
  struct stat file_info;
  if (fstat(file_, &file_info) != 0)
    return false;
  info->FromStat(file_info);
  return true;
}

File::Error File::Lock() {
  // Waits until the lock is free. With no open descriptor flock fails with EBADF, which becomes
  // FILE_ERROR_FAILED.
  if (HandleEintr([&] { return flock(file_, LOCK_EX); }) != 0)
    return GetLastFileError();
  return FILE_OK;
}

File::Error File::Unlock() {
  if (HandleEintr([&] { return flock(file_, LOCK_UN); }) != 0)
    return GetLastFileError();
  return FILE_OK;
}

File File::Duplicate() const {
  if (!IsValid())
    return File();
  // Duplicates share one open file description, and with it the flock: unlocking through either
  // releases it for both, while closing one keeps it held. The new descriptor is also closed on
  // exec.
  int other = fcntl(file_, F_DUPFD_CLOEXEC, 0);
  if (other < 0)
    return File(GetLastFileError());
  // created_ is not carried over, so the copy reports false even if the original made the file.
  File copy(other);
  copy.async_ = async_;
  copy.append_ = append_;
  return copy;
}

// static
File::Error File::OSErrorToFileError(int saved_errno) {
  // Several causes share one result, so the original errno cannot be recovered from it. Values not
  // listed, such as EINVAL, become FILE_ERROR_FAILED.
  switch (saved_errno) {
    case EACCES:
    case EISDIR:
    case EROFS:
    case EPERM:
      return FILE_ERROR_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
      return FILE_ERROR_IN_USE;
    case EEXIST:
      return FILE_ERROR_EXISTS;
    case EIO:
      return FILE_ERROR_IO;
    case ENOENT:
      return FILE_ERROR_NOT_FOUND;
    case ENFILE:
    case EMFILE:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ENOMEM:
      return FILE_ERROR_NO_MEMORY;
    case ENOSPC:
      return FILE_ERROR_NO_SPACE;
    case ENOTDIR:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ENOTEMPTY:
      return FILE_ERROR_NOT_EMPTY;
    default:
      return FILE_ERROR_FAILED;
  }
}

// static
File::Error File::GetLastFileError() {
  // Call it straight after the failing system call, before anything else can overwrite errno.
  return OSErrorToFileError(errno);
}

// static
std::string File::ErrorToString(Error error) {
  switch (error) {
    case FILE_OK:
      return "FILE_OK";
    case FILE_ERROR_FAILED:
      return "FILE_ERROR_FAILED";
    case FILE_ERROR_IN_USE:
      return "FILE_ERROR_IN_USE";
    case FILE_ERROR_EXISTS:
      return "FILE_ERROR_EXISTS";
    case FILE_ERROR_NOT_FOUND:
      return "FILE_ERROR_NOT_FOUND";
    case FILE_ERROR_ACCESS_DENIED:
      return "FILE_ERROR_ACCESS_DENIED";
    case FILE_ERROR_TOO_MANY_OPENED:
      return "FILE_ERROR_TOO_MANY_OPENED";
    case FILE_ERROR_NO_MEMORY:
      return "FILE_ERROR_NO_MEMORY";
    case FILE_ERROR_NO_SPACE:
      return "FILE_ERROR_NO_SPACE";
    case FILE_ERROR_NOT_A_DIRECTORY:
      return "FILE_ERROR_NOT_A_DIRECTORY";
    case FILE_ERROR_INVALID_OPERATION:
      return "FILE_ERROR_INVALID_OPERATION";
    case FILE_ERROR_SECURITY:
      return "FILE_ERROR_SECURITY";
    case FILE_ERROR_ABORT:
      return "FILE_ERROR_ABORT";
    case FILE_ERROR_NOT_A_FILE:
      return "FILE_ERROR_NOT_A_FILE";
    case FILE_ERROR_NOT_EMPTY:
      return "FILE_ERROR_NOT_EMPTY";
    case FILE_ERROR_INVALID_URL:
      return "FILE_ERROR_INVALID_URL";
    case FILE_ERROR_IO:
      return "FILE_ERROR_IO";
    // The end marker is not an error of its own; it and values outside the enum give an empty
    // string.
    case FILE_ERROR_MAX:
      break;
  }
  return "";
}

}  // namespace base
