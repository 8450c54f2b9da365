// The writer side of the record storage and what both sides share.
#include "meeting/conference/record/record_storage.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "core/kit/base/default_tick_clock.h"
#include "core/kit/base/logging.h"
#include "core/kit/base/tick_clock.h"

namespace rec {

// The window is capped at INT_MAX because its fill size is passed to the file read as an int.
RecordStorage::RecordStorage(const base::TickClock* clock,
                             int64_t max_table_region,
                             size_t read_window)
    : clock_(clock ? clock : base::DefaultTickClock::GetInstance()),
      max_table_region_(max_table_region),
      read_window_(std::min<size_t>(read_window, INT_MAX)) {}

RecordStorage::~RecordStorage() = default;

bool RecordStorage::Create(const base::FilePath& path) {
  ForgetReads();
  known_position_ = -1;
  // Emptied only once it is locked: a record another writer is still
  // writing stays whole.
  file_.Initialize(path, base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_READ |
                             base::File::FLAG_WRITE);
  if (!file_.IsValid())
    return false;
  struct stat info = {};
  // The order matters: the lock is tried first, without waiting, and a failure there stops the
  // chain before SetLength can empty the file.
  if (flock(file_.GetPlatformFile(), LOCK_EX | LOCK_NB) != 0 ||
      fstat(file_.GetPlatformFile(), &info) != 0 || !file_.SetLength(0)) {
    LOG(ERROR) << "record file " << path.value()
               << " is being written by another recorder or cannot be "
                  "emptied; it is left as it is";
    file_.Close();
    return false;
  }
  created_path_ = path;
  created_device_ = info.st_dev;
  created_inode_ = info.st_ino;
  payload_total_ = 0;
  // The first block after the header links back 80 bytes, from offset 84 to the header's own block
  // at offset 4, behind the magic.
  back_link_ = -static_cast<int32_t>(kRecordHeaderSize - 4);
  header_ = RecordHeader();
  header_.start_time = clock_->NowTicks().ToInternalValue();
  header_.last_time = header_.start_time;

  uint8_t start[kRecordHeaderSize];
  // The start is 4 bytes of magic, a 12-byte block header and, from offset 16, the header body
  // that Finish later overwrites in place.
  std::memcpy(start, kRecordMagic, sizeof(kRecordMagic));
  EncodeBlockHeader({kHeaderBlock, 0, kHeaderBodySize}, start + 4);
  EncodeRecordHeader(header_, start + 16);
  if (WriteAtCurrentPos(start, 4) != 4 ||
      WriteAtCurrentPos(start + 4, kBlockHeaderSize) != kBlockHeaderSize ||
      WriteAtCurrentPos(start + 16, kHeaderBodySize) != kHeaderBodySize) {
    file_.Close();
    return false;
  }
  return true;
}

int RecordStorage::WriteObject(uint32_t session_id,
                               uint32_t object_type,
                               int64_t time,
                               uint8_t key_flag,
                               const Buffers& buffers) {
  if (!file_.IsValid())
    return -1;
  uint64_t n = 0;
  for (const auto& buffer : buffers)
    n += buffer ? buffer->size() : 0;
  // The block must fit the 32-bit body length and the int result.
  if (n > static_cast<uint64_t>(INT_MAX) - kObjectBlockMinSize)
    return -1;
  // Each block stores the negative size of the block before it. A payload of 100 makes a block of
  // 136 bytes, so the next block, object or table, gets -136 as its link.
  const int32_t previous = back_link_;
  back_link_ = -static_cast<int32_t>(n + kObjectBlockMinSize);

  uint8_t head[kObjectBlockMinSize];
  EncodeBlockHeader(
      {kObjectBlock, previous, static_cast<uint32_t>(n + kObjectHeaderSize)},
      head);
  ObjectHeader object;
  object.key_flag = key_flag;
  object.session_id = session_id;
  object.object_type = object_type;
  object.payload_length = static_cast<uint32_t>(n);
  object.time = time;
  EncodeObjectHeader(object, head + kBlockHeaderSize);
  // The block goes out in one call: the header and the payload buffers
  // where they lie.
  constexpr size_t kInlinePieces = 8;
  iovec inline_pieces[kInlinePieces];
  std::vector<iovec> many;
  iovec* pieces = inline_pieces;
  // One piece is for the headers, so up to seven buffers need no heap allocation.
  if (buffers.size() + 1 > kInlinePieces) {
    many.resize(buffers.size() + 1);
    pieces = many.data();
  }
  int count = 0;
  pieces[count++] = {head, sizeof(head)};
  for (const auto& buffer : buffers) {
    // Null and empty buffers added nothing to n, so leaving them out keeps the stored length equal
    // to the bytes written.
    if (!buffer || buffer->size() == 0)
      continue;
    // iovec has no const form; writev only reads through the pointer.
    pieces[count++] = {const_cast<uint8_t*>(buffer->front()), buffer->size()};
  }
  if (!WriteGathered(pieces, count))
    return -1;
  payload_total_ += n;
  header_.last_time = time;
  return static_cast<int>(kObjectBlockMinSize + n);
}

// Joins the same back-link chain as WriteObject: the link covers the body and its block header, so
// the next table can be stepped back over.
bool RecordStorage::WriteTable(const uint8_t* bytes,
                               uint32_t length,
                               uint32_t block_type) {
  if (length > static_cast<uint32_t>(INT_MAX) - kBlockHeaderSize)
    return false;
  const int32_t previous = back_link_;
  back_link_ = -static_cast<int32_t>(length + kBlockHeaderSize);
  uint8_t head[kBlockHeaderSize];
  EncodeBlockHeader({block_type, previous, length}, head);
  return WriteAtCurrentPos(head, sizeof(head)) ==
             static_cast<int>(sizeof(head)) &&
         WriteAtCurrentPos(bytes, length) == static_cast<int>(length);
}

bool RecordStorage::Finish(const RecordIndexObj* index,
                           size_t index_count,
                           const RecordSessionLifeIndexObj* lives,
                           size_t life_count,
                           const NoKeySessionIndexObj* no_keys,
                           size_t no_key_count) {
  if (!file_.IsValid())
    return false;
  // A repaired copy is filled with positioned writes, which leave the file
  // position where it was: the tables go after the last block.
  known_position_ = file_.Seek(base::File::FROM_END, 0);
  if (known_position_ < 0)
    return false;
  // Keeps the table's byte count within the 32-bit block length; WriteTable then applies its own,
  // tighter limit.
  const size_t max_entries = (UINT32_MAX - kBlockHeaderSize) / kIndexEntrySize;
  if (index_count > 0 && index) {
    if (index_count > max_entries)
      return false;
    // Taken before the write moves the position: the header must point at the table's block
    // header, not at its body or end.
    const int64_t at = Tell();
    std::vector<uint8_t> bytes(index_count * kIndexEntrySize);
    for (size_t i = 0; i < index_count; ++i)
      EncodeIndexEntry(index[i], bytes.data() + i * kIndexEntrySize);
    if (at < 0 || !WriteTable(bytes.data(), static_cast<uint32_t>(bytes.size()),
                              kTimeIndexBlock)) {
      return false;
    }
    header_.time_index_offset = at;
  }
  if (life_count > 0 && lives) {
    base::MemoryStream stream;
    try {
      // Life entries hold strings and vary in size, so the body starts with their count; the two
      // other tables have fixed-size entries and carry none.
      stream.WriteUInt32(static_cast<uint32_t>(life_count));
      for (size_t i = 0; i < life_count; ++i)
        lives[i].Write(stream);
    } catch (base::ByteStream::Exception* e) {
      // The stream throws exceptions by pointer, so the handler has to free them.
      delete e;
      return false;
    }
    const int64_t at = Tell();
    if (at < 0 ||
        !WriteTable(stream.buffer(), stream.size(), kSessionLifeBlock))
      return false;
    header_.session_life_offset = at;
  }
  if (no_key_count > 0 && no_keys) {
    if (no_key_count > max_entries)
      return false;
    const int64_t at = Tell();
    std::vector<uint8_t> bytes(no_key_count * kIndexEntrySize);
    for (size_t i = 0; i < no_key_count; ++i)
      EncodeNoKeyEntry(no_keys[i], bytes.data() + i * kIndexEntrySize);
    if (at < 0 || !WriteTable(bytes.data(), static_cast<uint32_t>(bytes.size()),
                              kNoKeyIndexBlock)) {
      return false;
    }
    header_.no_key_offset = at;
  }
  uint8_t body[kHeaderBodySize];
  EncodeRecordHeader(header_, body);
  // Written last, so the offsets reach the disk only after the tables they point at were written.
  // This positioned write replaces the body at offset 16, behind the magic and block header.
  return WriteAt(16, body, sizeof(body)) == static_cast<int>(sizeof(body));
}

bool RecordStorage::Close() {
  if (!file_.IsValid())
    return false;
  ForgetReads();
  known_position_ = -1;
  file_.Close();
  return true;
}

// Compares device and inode with those noted in Create, since another file may have taken the same
// path. False once the file is closed.
bool RecordStorage::PathNamesWrittenFile() const {
  struct stat info = {};
  return file_.IsValid() && !created_path_.empty() &&
         stat(created_path_.value().c_str(), &info) == 0 &&
         info.st_dev == created_device_ && info.st_ino == created_inode_;
}

bool RecordStorage::IsValid() const {
  return file_.IsValid();
}

// Asks the system only when the position is unknown; a failed seek leaves it at -1, so the next
// call asks again.
int64_t RecordStorage::Tell() {
  if (!file_.IsValid())
    return -1;
  if (known_position_ < 0)
    known_position_ = file_.Seek(base::File::FROM_CURRENT, 0);
  return known_position_;
}

int64_t RecordStorage::GetLength() {
  if (!file_.IsValid())
    return -1;
  if (known_length_ < 0)
    known_length_ = file_.GetLength();
  return known_length_;
}

int RecordStorage::WriteAt(int64_t offset, const void* bytes, size_t length) {
  if (!file_.IsValid() || offset < 0 || length > INT_MAX)
    return -1;
  const int64_t end = offset + static_cast<int64_t>(length);
  // Drops the window only on overlap, with both ends exclusive: for a window over 1000 to 1500, a
  // write starting at 1500 keeps it and one starting at 1499 drops it.
  if (window_size_ > 0 && offset < window_start_ + window_size_ &&
      end > window_start_) {
    window_size_ = 0;
  }
  const char* data = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < length) {
    const int wrote = file_.Write(offset + static_cast<int64_t>(done),
                                  data + done, static_cast<int>(length - done));
    if (wrote <= 0) {
      // Earlier rounds may have stored part of the bytes, so neither the cached length nor the
      // window can be relied on.
      ForgetReads();
      return -1;
    }
    done += static_cast<size_t>(wrote);
  }
  // A write inside the file leaves the length alone and one past the end moves it to end; an
  // unknown length stays unknown.
  if (known_length_ >= 0)
    known_length_ = std::max(known_length_, end);
  return static_cast<int>(length);
}

int RecordStorage::WriteAtCurrentPos(const void* bytes, size_t length) {
  if (!file_.IsValid() || length > INT_MAX)
    return -1;
  iovec piece = {const_cast<void*>(bytes), length};
  if (!WriteGathered(&piece, 1))
    return -1;
  return static_cast<int>(length);
}

// Uses up the caller's array: after a partial write, the pieces' base and length are moved forward
// in place. The total is therefore summed before the loop.
bool RecordStorage::WriteGathered(iovec* pieces, int count) {
  ForgetReads();
  const int fd = file_.GetPlatformFile();
  size_t total = 0;
  for (int i = 0; i < count; ++i)
    total += pieces[i].iov_len;
  int first = 0;
  while (first < count) {
    // Passing only empty pieces would make writev return 0, which is treated as a failure below.
    if (pieces[first].iov_len == 0) {
      ++first;
      continue;
    }
    // One call takes at most IOV_MAX pieces; the rest go out in later rounds.
    const ssize_t wrote =
        writev(fd, pieces + first, std::min(count - first, IOV_MAX));
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0) {
      // Where a failed write left the position is not known.
      known_position_ = -1;
      return false;
    }
    // Skips what went out, the last piece perhaps only in part.
    size_t left = static_cast<size_t>(wrote);
    // With pieces of 36 and 100 bytes and 50 written, the first is passed and the second moves on
    // by 14, leaving 86. Testing left first stops the loop before it reads past the last piece.
    while (left > 0 && left >= pieces[first].iov_len) {
      left -= pieces[first].iov_len;
      ++first;
    }
    if (left > 0) {
      pieces[first].iov_base =
          static_cast<char*>(pieces[first].iov_base) + left;
      pieces[first].iov_len -= left;
    }
  }
  if (known_position_ >= 0)
    known_position_ += static_cast<int64_t>(total);
  return true;
}

int RecordStorage::AppendBlocks(const void* bytes,
                                size_t size,
                                size_t last_block_size) {
  if (!file_.IsValid() || (size > 0 && !bytes) || size > INT32_MAX ||
      last_block_size > size) {
    return -1;
  }
  const int64_t at = GetLength();
  // Blocks can only follow a complete file start, so a copy shorter than the header is refused.
  if (at < kRecordHeaderSize)
    return -1;
  received_ += size;
  if (WriteAt(at, bytes, size) != static_cast<int>(size))
    return -1;
  // A size of 0 keeps the earlier link. The append itself is a positioned write, which is why
  // Finish seeks to the end before its tables.
  if (last_block_size > 0)
    back_link_ = -static_cast<int32_t>(last_block_size);
  return 0;
}

bool RecordStorage::ReadAt(int64_t offset, void* out, size_t size) {
  if (!file_.IsValid() || offset < 0 || size > INT_MAX)
    return false;
  const int64_t wanted = static_cast<int64_t>(size);
  if (wanted == 0)
    return true;
  // Written with subtractions so that a huge offset cannot overflow. In a 500-byte window from
  // 1000, 100 bytes at 1400 fit (400 <= 400), but 101 do not.
  if (window_size_ > 0 && offset >= window_start_ && wanted <= window_size_ &&
      offset - window_start_ <= window_size_ - wanted) {
    std::memcpy(out, window_.get() + (offset - window_start_), size);
    return true;
  }
  // Large reads bypass the window and leave its contents valid. With a window of 0, every
  // non-empty read takes this path.
  if (size >= read_window_) {
    return file_.Read(offset, static_cast<char*>(out),
                      static_cast<int>(size)) == static_cast<int>(size);
  }
  // The window starts at the asked bytes and holds what the file has of
  // the window's size after them.
  const int64_t length = GetLength();
  if (length < 0 || offset >= length || wanted > length - offset)
    return false;
  if (!window_)
    window_ = std::make_unique<uint8_t[]>(read_window_);
  // Marked empty before the refill, because a failed read may already have overwritten part of the
  // buffer.
  window_size_ = 0;
  const int64_t fill =
      std::min<int64_t>(static_cast<int64_t>(read_window_), length - offset);
  const int got = file_.Read(offset, reinterpret_cast<char*>(window_.get()),
                             static_cast<int>(fill));
  // Less than the full window is fine as long as the asked bytes arrived; the window then just
  // covers what was read.
  if (got < 0 || got < wanted)
    return false;
  window_start_ = offset;
  window_size_ = got;
  std::memcpy(out, window_.get(), size);
  return true;
}

// Leaves the buffer allocated for reuse and does not touch known_position_, which callers reset
// themselves.
void RecordStorage::ForgetReads() {
  window_size_ = 0;
  known_length_ = -1;
}

// On failure *header is left unchanged.
bool RecordStorage::ReadBlockHeader(int64_t offset, BlockHeader* header) {
  uint8_t bytes[kBlockHeaderSize];
  if (!ReadAt(offset, bytes, sizeof(bytes)))
    return false;
  *header = DecodeBlockHeader(bytes);
  return true;
}

// In the clock's ticks, from the header copy in memory; -1 until header_ready_ is set.
int64_t RecordStorage::GetDuration() const {
  if (!header_ready_)
    return -1;
  return header_.last_time - header_.start_time;
}

int64_t RecordStorage::GetStartTime() const {
  return header_ready_ ? header_.start_time : -1;
}

int64_t RecordStorage::GetLastTime() const {
  return header_ready_ ? header_.last_time : -1;
}

// Changes the copy in memory, which Finish encodes into the file; ignored while no header is
// ready.
void RecordStorage::SetLastTime(int64_t time) {
  if (header_ready_)
    header_.last_time = time;
}

}  // namespace rec
