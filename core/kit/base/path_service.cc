#include "base/path_service.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "base/file_util.h"

namespace base {

namespace {

std::mutex& OverrideLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::map<int, FilePath>& Overrides() {
  static std::map<int, FilePath>* overrides = new std::map<int, FilePath>;
  return *overrides;
}

bool IsFileKey(int key) {
  return key == FILE_EXE || key == FILE_MODULE;
}

FilePath FromEnvironment(const char* name) {
  const char* value = getenv(name);
  return (value && *value) ? FilePath(value) : FilePath();
}

bool GetExecutable(FilePath* path) {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0)
    return false;
  *path = FilePath(StringPiece(buffer, static_cast<size_t>(n)));
  return true;
}

bool GetDefault(int key, FilePath* path) {
  FilePath result;
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(path);
    case FILE_EXE:
    case FILE_MODULE:
      return GetExecutable(path);
    case DIR_EXE:
    case DIR_MODULE:
    case DIR_ASSETS:
      if (!GetExecutable(&result))
        return false;
      *path = result.DirName();
      return true;
    case DIR_TEMP:
      return GetTempDir(path);
    case DIR_HOME:
      *path = GetHomeDir();
      return true;
    case DIR_SOURCE_ROOT:
      result = FromEnvironment("BRV_SOURCE_ROOT");
      if (result.empty())
        return GetCurrentDirectory(path);
      *path = result;
      return true;
    case DIR_USER_DESKTOP:
      *path = GetHomeDir().Append("Desktop");
      return true;
    case DIR_TEST_DATA:
      result = FromEnvironment("BRV_TEST_DATA");
      if (result.empty())
        return GetDefault(DIR_SOURCE_ROOT, path);
      *path = result;
      return true;
    case DIR_CACHE:
      result = FromEnvironment("XDG_CACHE_HOME");
      *path = result.empty() ? GetHomeDir().Append(".cache") : result;
      return true;
    case DIR_APP_DATA:
      result = FromEnvironment("XDG_CONFIG_HOME");
      *path = result.empty() ? GetHomeDir().Append(".config") : result;
      return true;
    default:
      return false;
  }
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* path) {
  if (key <= PATH_START || key >= PATH_END)
    return false;
  {
    std::lock_guard<std::mutex> guard(OverrideLock());
    auto it = Overrides().find(key);
    if (it != Overrides().end()) {
      *path = it->second;
      return true;
    }
  }
  FilePath result;
  if (!GetDefault(key, &result))
    return false;
  *path = result;
  return true;
}

// static
bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, false, true);
}

// static
bool PathService::OverrideAndCreateIfNeeded(int key,
                                            const FilePath& path,
                                            bool is_absolute,
                                            bool create) {
  if (key <= PATH_START || key >= PATH_END || path.empty())
    return false;
  FilePath file_path = path;
  if (create && !IsFileKey(key) && !PathExists(file_path) &&
      !CreateDirectory(file_path))
    return false;
  if (!is_absolute) {
    FilePath absolute = MakeAbsoluteFilePath(file_path);
    if (!absolute.empty()) {
      file_path = absolute;
    } else if (!file_path.IsAbsolute()) {
      FilePath cwd;
      if (!GetCurrentDirectory(&cwd))
        return false;
      file_path = cwd.Append(file_path);
    }
  }
  std::lock_guard<std::mutex> guard(OverrideLock());
  Overrides()[key] = file_path;
  return true;
}

// static
bool PathService::RemoveOverride(int key) {
  std::lock_guard<std::mutex> guard(OverrideLock());
  return Overrides().erase(key) > 0;
}

}  // namespace base
