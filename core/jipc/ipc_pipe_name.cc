/*
 * Turns a channel id into a socket path inside a directory private to the user. GetPipePath runs
 * the steps in order: build the name, check it, find or make the directory, check the length. Both
 * ends must settle on the same directory to meet.
 */
#include "core/jipc/ipc_pipe_name.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/string_number_conversions.h"
#include "base/stringprintf.h"

namespace jipc {

namespace {

constexpr char kPipePrefix[] = "chrome.";

// A directory that is ours alone: not a link, owned by us, no access for
// group or others.
bool IsPrivateDirectory(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, not at its target, so a link fails the directory test below.
  if (lstat(path.c_str(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

}  // namespace

std::string BuildPipeName(const std::string& channel_id, int* secret) {
  std::string name = kPipePrefix;
  const size_t backslash = channel_id.find('\\');
  if (backslash == std::string::npos) {
    if (secret)
      *secret = 0;
    name.append(channel_id);
    return name;
  }
  if (secret) {
    int value = 0;
    base::StringToInt(channel_id.substr(backslash + 1), &value);
    *secret = value;
  }
  // For "ab.x\77" the backslash is at 4, so the name is "chrome.ab." and the secret 77. At 0 the
  // subtraction would wrap and append the whole id.
  if (backslash > 0)
    name.append(channel_id, 0, backslash - 1);
  return name;
}

bool IsUsablePipeName(const std::string& pipe_name) {
  return !pipe_name.empty() && pipe_name.find('/') == std::string::npos &&
         pipe_name.find('\0') == std::string::npos;
}

bool GetPipeDirectory(bool create, std::string* directory) {
  std::string path;
  const char* runtime_dir = getenv("XDG_RUNTIME_DIR");
  if (runtime_dir && runtime_dir[0] == '/' && IsPrivateDirectory(runtime_dir)) {
    path = std::string(runtime_dir) + "/brivantel-ipc";
  } else {
    path = base::StringPrintf("/tmp/brivantel-ipc-%u",
                              static_cast<unsigned>(geteuid()));
  }
  *directory = path;
  // An existing directory is accepted here because the check below judges it like a new one.
  if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  return IsPrivateDirectory(path);
}

bool GetPipePath(const std::string& channel_id,
                 bool create_directory,
                 std::string* path,
                 int* secret) {
  const std::string name = BuildPipeName(channel_id, secret);
  *path = name;
  if (!IsUsablePipeName(name)) {
    errno = EINVAL;
    return false;
  }
  std::string directory;
  const bool have_directory = GetPipeDirectory(create_directory, &directory);
  *path = directory + "/" + name;
  if (!have_directory)
    return false;
  // Equal length fails too, as the closing NUL needs a byte: with the 108 bytes Linux gives
  // sun_path, 107 characters fit.
  if (path->size() >= sizeof(sockaddr_un::sun_path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

}  // namespace jipc
