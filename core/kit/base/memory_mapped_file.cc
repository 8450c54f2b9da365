#include "base/memory_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace base {

const MemoryMappedFile::Region MemoryMappedFile::Region::kWholeFile = {0, 0};

MemoryMappedFile::MemoryMappedFile() = default;

MemoryMappedFile::~MemoryMappedFile() {
  CloseHandles();
}

bool MemoryMappedFile::Initialize(const FilePath& file_name, Access access) {
  if (IsValid())
    return false;
  // Only a regular file maps. The open does not wait: a FIFO would hold the
  // caller (often the UI thread) until someone wrote to it.
  const int fd = HandleEintr([&] {
    return open(
        file_name.value().c_str(),
        (access == READ_ONLY ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd < 0) {
    DPLOG(ERROR) << "Couldn't open " << file_name.AsUTF8Unsafe();
    return false;
  }
  File file(fd);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    DLOG(ERROR) << "Not a regular file: " << file_name.AsUTF8Unsafe();
    return false;
  }
  return Initialize(std::move(file), Region::kWholeFile, access);
}

bool MemoryMappedFile::Initialize(File file, Access access) {
  return Initialize(std::move(file), Region::kWholeFile, access);
}

bool MemoryMappedFile::Initialize(File file,
                                  const Region& region,
                                  Access access) {
  if (IsValid() || !file.IsValid())
    return false;
  if (region != Region::kWholeFile &&
      (region.offset < 0 || region.size == 0 ||
       region.size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() -
                                           region.offset))) {
    return false;
  }
  file_ = std::move(file);
  if (!MapFileRegionToMemory(region, access)) {
    CloseHandles();
    return false;
  }
  return true;
}

bool MemoryMappedFile::MapFileRegionToMemory(const Region& region,
                                             Access access) {
  int64_t file_length = file_.GetLength();
  if (file_length < 0)
    return false;
  int64_t offset = region.offset;
  size_t size = region.size;
  if (region == Region::kWholeFile) {
    if (file_length == 0 ||
        static_cast<uint64_t>(file_length) > std::numeric_limits<size_t>::max())
      return false;
    offset = 0;
    size = static_cast<size_t>(file_length);
  } else {
    int64_t end = offset + static_cast<int64_t>(size);
    if (end > file_length) {
      if (access != READ_WRITE_EXTEND || !file_.SetLength(end))
        return false;
    }
  }

  // mmap needs a page-aligned offset; map from the page start and point
  // into it.
  const int64_t page_size = sysconf(_SC_PAGESIZE);
  int64_t aligned_start = offset - offset % page_size;
  size_t delta = static_cast<size_t>(offset - aligned_start);
  size_t map_size = size + delta;

  int prot = PROT_READ;
  if (access != READ_ONLY)
    prot |= PROT_WRITE;
  void* mapped =
      mmap(nullptr, map_size, prot, MAP_SHARED, file_.GetPlatformFile(),
           static_cast<off_t>(aligned_start));
  if (mapped == MAP_FAILED) {
    DPLOG(ERROR) << "mmap " << file_.GetPlatformFile();
    return false;
  }
  mapping_start_ = static_cast<uint8_t*>(mapped);
  mapping_length_ = map_size;
  data_ = mapping_start_ + delta;
  length_ = size;
  return true;
}

void MemoryMappedFile::CloseHandles() {
  if (mapping_start_)
    munmap(mapping_start_, mapping_length_);
  file_.Close();
  data_ = nullptr;
  length_ = 0;
  mapping_start_ = nullptr;
  mapping_length_ = 0;
}

}  // namespace base
