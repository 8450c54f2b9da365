/*
 * Carries one save from a temporary file to its target: Create opens the file, the caller writes
 * through stream(), then calls Flush and Commit in that order, and the destructor cleans up while
 * committed_ is still false.
 */
#include "meeting/whiteboard/client/wb_save_file.h"

#include "base/file.h"
#include "base/file_util.h"

namespace wb {

std::unique_ptr<WBSaveFile> WBSaveFile::Create(const base::FilePath& target) {
  // The kit makes temporary files exclusively (mkostemp) and owner-only.
  base::FilePath path;
  if (!base::CreateTemporaryFileInDir(target.DirName(), &path))
    return nullptr;
  std::unique_ptr<WBSaveFile> file(new WBSaveFile(target, path));
  if (!file->stream_.Open(path,
                          base::File::FLAG_OPEN | base::File::FLAG_WRITE)) {
    // Returning here destroys `file`, whose destructor deletes the temporary file just made.
    return nullptr;
  }
  return file;
}

WBSaveFile::WBSaveFile(const base::FilePath& target, const base::FilePath& path)
    : target_(target), path_(path) {}

WBSaveFile::~WBSaveFile() {
  if (committed_)
    return;
  stream_.CloseFile();
  base::DeleteFile(path_, false);
}

bool WBSaveFile::Flush() {
  return stream_.Flush();
}

bool WBSaveFile::Commit() {
  stream_.CloseFile();
  base::File::Error error;
  if (!base::ReplaceFile(path_, target_, &error))
    return false;
  committed_ = true;
  return true;
}

}  // namespace wb
