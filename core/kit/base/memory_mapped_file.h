// base::MemoryMappedFile: a file (or a region of it) mapped into memory.
#ifndef BASE_MEMORY_MAPPED_FILE_H_
#define BASE_MEMORY_MAPPED_FILE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/file.h"
#include "base/file_path.h"

namespace base {

class MemoryMappedFile {
 public:
  enum Access {
    READ_ONLY,
    // Changes are written to the file; the file keeps its size.
    READ_WRITE,
    // As READ_WRITE, growing the file to cover the region first.
    READ_WRITE_EXTEND,
  };

  struct Region {
    static const Region kWholeFile;
    bool operator==(const Region& other) const {
      return offset == other.offset && size == other.size;
    }
    bool operator!=(const Region& other) const { return !(*this == other); }

    int64_t offset;
    size_t size;
  };

  MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;
  ~MemoryMappedFile();

  // Each may be called once. An empty file cannot be mapped (false).
  bool Initialize(const FilePath& file_name, Access access);
  bool Initialize(const FilePath& file_name) {
    return Initialize(file_name, READ_ONLY);
  }
  bool Initialize(File file, Access access);
  bool Initialize(File file) { return Initialize(std::move(file), READ_ONLY); }
  // `region` must lie inside the file (for READ_WRITE_EXTEND it may reach
  // beyond; the file grows).
  bool Initialize(File file, const Region& region, Access access);
  bool Initialize(File file, const Region& region) {
    return Initialize(std::move(file), region, READ_ONLY);
  }

  const uint8_t* data() const { return data_; }
  uint8_t* data() { return data_; }
  size_t length() const { return length_; }
  bool IsValid() const { return data_ != nullptr; }

 private:
  bool MapFileRegionToMemory(const Region& region, Access access);
  void CloseHandles();

  File file_;
  uint8_t* data_ = nullptr;
  size_t length_ = 0;
  // The mapping starts at a page boundary at or before the region.
  uint8_t* mapping_start_ = nullptr;
  size_t mapping_length_ = 0;
};

}  // namespace base

#endif  // BASE_MEMORY_MAPPED_FILE_H_
