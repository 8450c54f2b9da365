#include "meeting/conference/ui/include/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/eintr_wrapper.h"

namespace conf {

OwnFile ReadOwnFile(const base::FilePath& path, size_t max_size) {
  OwnFile file;
  const int fd = base::HandleEintr([&] {
    return open(path.value().c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  });
  if (fd < 0)
    return file;
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != geteuid()) {
    close(fd);
    file.status = OwnFile::Status::kNotOwnRegularFile;
    return file;
  }
  file.mode = info.st_mode & 07777;
  file.device = info.st_dev;
  file.inode = info.st_ino;
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > max_size) {
    close(fd);
    file.status = OwnFile::Status::kTooLarge;
    return file;
  }
  // Read to the end rather than trusting the size: the bound holds even for
  // a file that grows meanwhile, and one byte more tells that it did.
  std::string contents;
  char buffer[4096];
  for (;;) {
    const ssize_t got =
        base::HandleEintr([&] { return read(fd, buffer, sizeof(buffer)); });
    if (got < 0) {
      close(fd);
      file.status = OwnFile::Status::kReadError;
      return file;
    }
    if (got == 0)
      break;
    if (contents.size() + static_cast<size_t>(got) > max_size) {
      close(fd);
      file.status = OwnFile::Status::kTooLarge;
      return file;
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  file.contents = std::move(contents);
  file.status = OwnFile::Status::kRead;
  return file;
}

void DeleteOwnFile(const base::FilePath& path, const OwnFile& file) {
  struct stat info = {};
  if (lstat(path.value().c_str(), &info) != 0)
    return;
  if (info.st_dev != file.device || info.st_ino != file.inode)
    return;
  unlink(path.value().c_str());
}

// The whole text or nothing; the file is made owner-only before any byte
// reaches it, and stays so when it existed with wider permissions.
bool WriteOwnerOnlyFile(const base::FilePath& path, const std::string& text) {
  const int fd = base::HandleEintr([&] {
    return open(path.value().c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
  if (fd < 0)
    return false;
  bool ok = fchmod(fd, 0600) == 0;
  size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = base::HandleEintr([&] {
      return write(fd, text.data() + written, text.size() - written);
    });
    if (n <= 0)
      ok = false;
    else
      written += static_cast<size_t>(n);
  }
  if (close(fd) != 0)
    ok = false;
  return ok;
}

}  // namespace conf
