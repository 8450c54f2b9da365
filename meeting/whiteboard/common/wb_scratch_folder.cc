#include "meeting/whiteboard/common/wb_scratch_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace wb {

namespace {

// A folder without a lock file that has not changed for this long was left
// by a process from before the lock; a younger one may be in the making.
constexpr time_t kUnlockedFolderAge = 24 * 60 * 60;

// The parent for the private folder: the user's runtime folder when the
// session has one, else the system temporary folder.
std::string PrivateRoot() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    return runtime;
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : temp.string();
}

void RemoveTree(const std::string& path) {
  std::error_code error;
  // remove_all removes symbolic links themselves and does not descend
  // through them.
  std::filesystem::remove_all(path, error);
}

// Whether the private folder at `path` (a real folder of this user's) was
// abandoned by its maker.
bool IsAbandoned(const std::string& path, const struct stat& folder) {
  const std::string lock = path + "/" + WBScratchFolder::kLockName;
  const int fd = open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT &&
           time(nullptr) - folder.st_mtime >= kUnlockedFolderAge;
  }
  // A free lock means its maker is gone. The lock is let go with the
  // descriptor, after the caller's check; a maker never locks again.
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

}  // namespace

WBScratchFolder::WBScratchFolder(std::string root) : root_(std::move(root)) {}

WBScratchFolder::~WBScratchFolder() {
  Delete();
}

std::string WBScratchFolder::DesignedName() {
  return "vorsk2015_wb" + std::to_string(getpid());
}

// static
int WBScratchFolder::RemoveAbandoned(const std::string& root) {
  DIR* dir = opendir(root.c_str());
  if (!dir)
    return 0;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, kPrefix, sizeof(kPrefix) - 1) == 0)
      names.push_back(entry->d_name);
  }
  closedir(dir);
  int removed = 0;
  for (const std::string& name : names) {
    const std::string path = root + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != geteuid()) {
      continue;
    }
    if (IsAbandoned(path, info)) {
      RemoveTree(path);
      ++removed;
    }
  }
  return removed;
}

bool WBScratchFolder::Create() {
  Delete();
  const std::string root = root_.empty() ? PrivateRoot() : root_;
  RemoveAbandoned(root);
  std::string pattern = root + "/" + kPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody can guess.
  if (!mkdtemp(name.data()))
    return false;
  parent_ = name.data();
  // The lock is taken under another name and then moved into place, so that
  // whoever finds the lock file finds it locked.
  const std::string lock = parent_ + "/" + kLockName;
  const std::string fresh = lock + ".new";
  lockFd_ = open(fresh.c_str(),
                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0 ||
      rename(fresh.c_str(), lock.c_str()) != 0) {
    Delete();
    return false;
  }
  // For a reader: the process that holds the lock.
  const std::string pid = std::to_string(getpid()) + "\n";
  [[maybe_unused]] const ssize_t written =
      write(lockFd_, pid.data(), pid.size());
  const std::string path = parent_ + "/" + DesignedName();
  if (mkdir(path.c_str(), 0700) != 0) {
    Delete();
    return false;
  }
  path_ = path;
  return true;
}

void WBScratchFolder::Delete() {
  if (!parent_.empty())
    RemoveTree(parent_);
  // Only now: a folder whose lock is free may be removed by anyone.
  if (lockFd_ >= 0)
    close(lockFd_);
  lockFd_ = -1;
  parent_.clear();
  path_.clear();
}

}  // namespace wb
