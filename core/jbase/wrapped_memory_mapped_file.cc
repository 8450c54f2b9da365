/*
 * Maps a file at construction and unmaps it with the last reference; a failed mapping leaves an
 * object that reads as null with 0 bytes.
 */
#include "core/jbase/wrapped_memory_mapped_file.h"

#include <limits>

#include "base/file_path.h"
#include "base/memory_mapped_file.h"

namespace base {

WrappedMemoryMappedFile::WrappedMemoryMappedFile(const FilePath& path)
    : mapped_file_(std::make_unique<MemoryMappedFile>()) {
  if (!mapped_file_->Initialize(path, MemoryMappedFile::READ_ONLY) ||
      mapped_file_->length() >
          static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    // Dropping the mapping here keeps the cast in size() within range: 2147483647 bytes pass, one
    // more does not.
    mapped_file_.reset();
  }
}

WrappedMemoryMappedFile::~WrappedMemoryMappedFile() {
  // Reset by hand, since members are destroyed only after this body and the closure would run too
  // early.
  mapped_file_.reset();
  if (release_)
    std::move(release_).Run();
}

bool WrappedMemoryMappedFile::IsValid() const {
  return mapped_file_ && mapped_file_->IsValid();
}

void WrappedMemoryMappedFile::set_release_callback(OnceClosure release) {
  release_ = std::move(release);
}

ReleasableMemory WrappedMemoryMappedFile::data() {
  return ReleasableMemory(IsValid() ? mapped_file_->data() : nullptr);
}

int32_t WrappedMemoryMappedFile::size() {
  return IsValid() ? static_cast<int32_t>(mapped_file_->length()) : 0;
}

}  // namespace base
