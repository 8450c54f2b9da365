// A file mapped read-only, offered as a WrappedMemory.
#ifndef CORE_JBASE_WRAPPED_MEMORY_MAPPED_FILE_H_
#define CORE_JBASE_WRAPPED_MEMORY_MAPPED_FILE_H_

#include <memory>

#include "core/jbase/wrapped_memory.h"

namespace base {

class FilePath;
class MemoryMappedFile;

class WrappedMemoryMappedFile : public WrappedMemory {
 public:
  // A file that cannot be opened or mapped is not reported here: check
  // IsValid() right after construction and drop the block when it is false.
  explicit WrappedMemoryMappedFile(const FilePath& path);

  // True when the file is mapped. A file whose length does not fit the
  // 32-bit size counts as not mapped.
  bool IsValid() const;

  // Runs after the file is unmapped, when the last reference goes; replaces
  // an earlier closure without running it.
  void set_release_callback(OnceClosure release);

  ReleasableMemory data() override;
  int32_t size() override;

 private:
  ~WrappedMemoryMappedFile() override;

  std::unique_ptr<MemoryMappedFile> mapped_file_;
  OnceClosure release_;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_MEMORY_MAPPED_FILE_H_
