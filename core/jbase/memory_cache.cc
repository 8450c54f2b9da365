#include "core/jbase/memory_cache.h"

#include <vector>

#include "base/file.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_ref_counted_memory.h"

namespace base {

namespace {

int32_t BlockSize(const scoped_refptr<WrappedMemory>& data) {
  return data ? data->size() : 0;
}

}  // namespace

MemoryCache::Block::Block() = default;
MemoryCache::Block::Block(scoped_refptr<WrappedMemory> data,
                          int64_t value64,
                          int32_t value32_a,
                          int32_t value32_b)
    : data(std::move(data)),
      value64(value64),
      value32_a(value32_a),
      value32_b(value32_b) {}
MemoryCache::Block::Block(const Block& other) = default;
MemoryCache::Block& MemoryCache::Block::operator=(const Block& other) = default;
MemoryCache::Block::~Block() = default;

MemoryCache::MemoryCache() : MemoryCache(kDefaultLimit) {}

MemoryCache::MemoryCache(uint32_t limit) : MemoryCache(limit, FilePath()) {}

MemoryCache::MemoryCache(uint32_t limit, const FilePath& spill_dir)
    : limit_(limit), spill_dir_(spill_dir) {}

MemoryCache::~MemoryCache() {
  Reset();
}

bool MemoryCache::Push(scoped_refptr<WrappedMemory> data,
                       int64_t value64,
                       int32_t value32_a,
                       int32_t value32_b) {
  Block block(std::move(data), value64, value32_a, value32_b);
  const int32_t size = BlockSize(block.data);
  // The test comes before the addition, so the memory queue may pass the
  // limit by the last block's size.
  if (memory_bytes_ < limit_ && file_queue_.empty()) {
    memory_bytes_ += static_cast<uint32_t>(size);
    memory_queue_.push_back(std::move(block));
    return true;
  }
  return Spill(block);
}

bool MemoryCache::OpenSpillFile() {
  FilePath path;
  const bool created = spill_dir_.empty()
                           ? CreateTemporaryFile(&path)
                           : CreateTemporaryFileInDir(spill_dir_, &path);
  if (created) {
    auto file = std::make_unique<File>(
        path, File::FLAG_CREATE_ALWAYS | File::FLAG_READ | File::FLAG_WRITE);
    if (file->IsValid()) {
      spill_file_ = std::move(file);
      spill_path_ = path;
      return true;
    }
    DeleteFile(path, false);
  }
  LOG(ERROR) << "Create File Fail=" << path.value();
  return false;
}

bool MemoryCache::Spill(const Block& block) {
  if (!spill_file_ && !OpenSpillFile())
    return false;

  const int32_t size = BlockSize(block.data);
  const int64_t offset = spill_file_->GetLength();
  bool written = offset >= 0;
  if (written && size > 0) {
    ReleasableMemory bytes = block.data->data();
    // A short write counts as a failure too: the record would otherwise
    // point at bytes that are not all in the file.
    written =
        spill_file_->Write(offset, reinterpret_cast<const char*>(bytes.data()),
                           size) == size;
  }
  if (!written) {
    LOG(ERROR) << "Write File Fail=" << spill_path_.value();
    // A file that holds no record is not kept around.
    if (file_queue_.empty())
      CloseSpillFile();
    return false;
  }
  file_queue_.push_back({static_cast<uint32_t>(size), offset, block.value64,
                         block.value32_a, block.value32_b});
  return true;
}

MemoryCache::Block MemoryCache::Front() {
  if (!memory_queue_.empty())
    return memory_queue_.front();
  if (file_queue_.empty())
    return Block();

  const FileRecord& record = file_queue_.front();
  std::vector<unsigned char> bytes(record.size);
  if (record.size > 0) {
    const int read =
        spill_file_ ? spill_file_->Read(record.offset,
                                        reinterpret_cast<char*>(bytes.data()),
                                        static_cast<int>(record.size))
                    : -1;
    // A short read (the file was cut behind the cache's back) would hand out
    // a block whose tail is zeros; it fails like any other read.
    if (read != static_cast<int>(record.size)) {
      LOG(ERROR) << "Read File Fail=" << spill_path_.value();
      return Block();
    }
  }
  return Block(WrapRefCountedMemory(RefCountedBytes::TakeVector(&bytes)),
               record.value64, record.value32_a, record.value32_b);
}

void MemoryCache::PopFront() {
  if (!memory_queue_.empty()) {
    memory_bytes_ -=
        static_cast<uint32_t>(BlockSize(memory_queue_.front().data));
    memory_queue_.pop_front();
  } else if (!file_queue_.empty()) {
    file_queue_.pop_front();
    if (file_queue_.empty())
      Reset();
  }
}

bool MemoryCache::IsEmpty() const {
  return memory_queue_.empty() && file_queue_.empty();
}

size_t MemoryCache::Count() const {
  return memory_queue_.size() + file_queue_.size();
}

void MemoryCache::CloseSpillFile() {
  if (spill_file_) {
    spill_file_->Close();
    spill_file_.reset();
  }
  if (!spill_path_.empty()) {
    DeleteFile(spill_path_, false);
    spill_path_.clear();
  }
}

void MemoryCache::Reset() {
  CloseSpillFile();
  memory_queue_.clear();
  file_queue_.clear();
  memory_bytes_ = 0;
}

}  // namespace base
