#include "meeting/whiteboard/client/wb_scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace wb {

namespace {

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

}  // namespace

WBScratchFolder::WBScratchFolder() = default;

WBScratchFolder::~WBScratchFolder() {
  Delete();
}

std::string WBScratchFolder::DesignedName() {
  return "vorsk2015_wb" + std::to_string(getpid());
}

bool WBScratchFolder::Create() {
  Delete();
  std::string pattern = PrivateRoot() + "/brivantel-wb-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody can guess.
  if (!mkdtemp(name.data()))
    return false;
  parent_ = name.data();
  const std::string path = parent_ + "/" + DesignedName();
  if (mkdir(path.c_str(), 0700) != 0) {
    Delete();
    return false;
  }
  path_ = path;
  return true;
}

void WBScratchFolder::Delete() {
  if (parent_.empty())
    return;
  std::error_code error;
  // remove_all removes symbolic links themselves and does not descend
  // through them.
  std::filesystem::remove_all(parent_, error);
  parent_.clear();
  path_.clear();
}

}  // namespace wb
