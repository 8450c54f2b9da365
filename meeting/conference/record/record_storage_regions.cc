// The region side of the record storage: filling a local copy piece by piece
// and reading its tables.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/record/record_storage.h"

namespace rec {

// Starts an empty copy: FLAG_CREATE_ALWAYS drops what the path held. It fails while a file is
// open, so CloseRegions comes first. With full_size_ back at 0 no region fits yet, so the size
// must be set before regions can be taken.
bool RecordStorage::OpenForRegions(const base::FilePath& path) {
  if (file_.IsValid())
    return false;
  ForgetReads();
  known_position_ = -1;
  file_.Initialize(path, base::File::FLAG_CREATE_ALWAYS |
                             base::File::FLAG_READ | base::File::FLAG_WRITE);
  header_ready_ = false;
  tables_complete_ = false;
  full_size_ = 0;
  received_ = 0;
  return file_.IsValid();
}

// Leaves table_buffer_ allocated; the cleared header_ready_ and tables_complete_ are what keep the
// methods here from using it.
void RecordStorage::CloseRegions() {
  if (!file_.IsValid())
    return;
  ForgetReads();
  known_position_ = -1;
  file_.Close();
  header_ready_ = false;
  tables_complete_ = false;
  full_size_ = 0;
  received_ = 0;
}

int RecordStorage::GetHeaderRegion(int64_t* start, int64_t* length) const {
  if (!file_.IsValid() || full_size_ < static_cast<uint64_t>(kRecordHeaderSize))
    return -1;
  *start = 0;
  *length = kRecordHeaderSize;
  return 0;
}

// The tables run from the time index to the end of the file: with a full size of 10000 and an
// index at 9000, start is 9000 and length 1000.
int RecordStorage::GetTableRegion(int64_t* start, int64_t* length) const {
  if (!header_ready_ || header_.time_index_offset <= 0 ||
      static_cast<uint64_t>(header_.time_index_offset) >= full_size_) {
    return -1;
  }
  *start = header_.time_index_offset;
  *length = static_cast<int64_t>(full_size_) - header_.time_index_offset;
  return 0;
}

// Gives what lies between the header and the time index. Without an index the data runs to the end
// of the file; with nothing behind the header the result is -1.
int RecordStorage::GetDataRegion(int64_t* start, int64_t* length) const {
  if (!header_ready_)
    return -1;
  const int64_t end = header_.time_index_offset > kRecordHeaderSize
                          ? header_.time_index_offset
                          : static_cast<int64_t>(full_size_);
  if (end <= kRecordHeaderSize)
    return -1;
  *start = kRecordHeaderSize;
  *length = end - kRecordHeaderSize;
  return 0;
}

bool RecordStorage::HeaderOffsetsFit(const RecordHeader& header) const {
  const int64_t full = static_cast<int64_t>(full_size_);
  const int64_t ti = header.time_index_offset;
  // Without a time index the file is unfinished and the other two offsets
  // are never used (a recorder that wrote only a session-life table leaves
  // one), so they are not held against it.
  if (ti == 0)
    return true;
  // These bounds also limit the table buffer: full - ti is above 0 and at most max_table_region_
  // when WriteHeaderPiece allocates that many bytes.
  if (ti < kRecordHeaderSize || ti >= full || full - ti > max_table_region_)
    return false;
  // 0 means the table is absent. Another offset must not lie before the time index, since
  // TableBody turns it into a position in a buffer that begins there.
  for (const int64_t table : {header.session_life_offset, header.no_key_offset})
    if (table != 0 && (table < ti || table >= full))
      return false;
  return true;
}

// Pieces go to the file as they come, and the header is decoded once region_delivered equals
// region_length. It is then read back from the file, because the last piece may hold only its end.
// A header that fails is refused before header_ is touched.
int RecordStorage::WriteHeaderPiece(int64_t region_length,
                                    int64_t region_delivered,
                                    int64_t file_offset,
                                    const void* bytes,
                                    size_t size) {
  WriteAt(file_offset, bytes, size);
  if (region_delivered != region_length)
    return 0;
  uint8_t body[kHeaderBodySize];
  RecordHeader parsed;
  if (!ReadAt(16, body, sizeof(body)) || !DecodeRecordHeader(body, &parsed) ||
      !HeaderOffsetsFit(parsed)) {
    return -1;
  }
  // The copy stays a header of this program's own version: only the times,
  // the table offsets and the reserved values are the file's.
  header_.start_time = parsed.start_time;
  header_.last_time = parsed.last_time;
  header_.time_index_offset = parsed.time_index_offset;
  header_.session_life_offset = parsed.session_life_offset;
  header_.no_key_offset = parsed.no_key_offset;
  std::copy(std::begin(parsed.reserved), std::end(parsed.reserved),
            std::begin(header_.reserved));
  // A header may come again: the tables of the one before are dropped, and tables_complete_ stays
  // false until the new table region is in.
  table_buffer_.reset();
  table_size_ = 0;
  tables_complete_ = false;
  if (header_.time_index_offset > 0) {
    table_size_ = static_cast<int64_t>(full_size_) - header_.time_index_offset;
    table_buffer_ = std::make_unique<uint8_t[]>(table_size_);
  } else {
    header_.last_time = header_.start_time;
  }
  header_ready_ = true;
  return 0;
}

// Takes one piece of a region and sorts it by where the region starts: header, tables or data. The
// tables stay in memory and are not written to the file; the rest goes to its own file offset.
// region_delivered is the caller's count, and its reaching region_length is what ends a header or
// table region.
int RecordStorage::WriteDownloadedRegion(int64_t region_start,
                                         int64_t region_length,
                                         int64_t region_delivered,
                                         int64_t file_offset,
                                         const void* bytes,
                                         size_t size) {
  if (!file_.IsValid() || (size > 0 && !bytes) || size > INT32_MAX)
    return -1;
  const int64_t piece = static_cast<int64_t>(size);

  // A repaired copy appends intact blocks one after another.
  if (region_start == kRecordHeaderSize && region_length == 0 &&
      region_delivered == 0) {
    // Blocks are taken only at the present end, so the copy gets no gap and no overwrite.
    if (file_offset < kRecordHeaderSize || file_offset != GetLength())
      return -1;
    // Tables that Finish appends next link back to this block.
    return AppendBlocks(bytes, size, size);
  }

  const int64_t full = static_cast<int64_t>(full_size_);
  // Written as subtractions so that large values cannot overflow. With a full size of 1000, a
  // region of 300 at 800 fails as 800 > 700; in a region from 800 to 1000, 60 bytes at 950 fail as
  // 60 > 50.
  if (full < 0 || region_start < 0 || region_length <= 0 ||
      region_start > full - region_length || file_offset < region_start ||
      piece > region_start + region_length - file_offset) {
    return -1;
  }
  if (region_start != 0 && region_start < kRecordHeaderSize)
    return -1;

  if (region_start == 0) {
    received_ += size;
    return WriteHeaderPiece(region_length, region_delivered, file_offset, bytes,
                            size);
  }
  if (header_ready_ && region_start == header_.time_index_offset &&
      table_buffer_) {
    // The region check above keeps the piece inside the table region,
    // which is exactly the table buffer.
    received_ += size;
    std::memcpy(table_buffer_.get() + (file_offset - region_start), bytes,
                size);
    if (region_delivered == region_length)
      tables_complete_ = true;
    return 0;
  }
  received_ += size;
  WriteAt(file_offset, bytes, size);
  return 0;
}

// Finds one table's body inside table_buffer_. The body pointer is borrowed: it holds until the
// next complete header replaces the buffer.
bool RecordStorage::TableBody(int64_t table_offset,
                              const uint8_t** body,
                              uint32_t* length) const {
  const int64_t at = table_offset - header_.time_index_offset;
  if (at < 0 || at > table_size_ - static_cast<int64_t>(kBlockHeaderSize))
    return false;
  const BlockHeader block = DecodeBlockHeader(table_buffer_.get() + at);
  if (block.body_length >
      table_size_ - at - static_cast<int64_t>(kBlockHeaderSize)) {
    return false;
  }
  *body = table_buffer_.get() + at + kBlockHeaderSize;
  *length = block.body_length;
  return true;
}

// Appends to out; bytes behind the last whole entry are ignored, so three and a half entries'
// worth gives three. 0 with out unchanged also stands for a file that has no index.
int RecordStorage::ReadTimeIndex(std::vector<RecordIndexObj>* out) const {
  if (!tables_complete_)
    return -1;
  if (header_.time_index_offset == 0)
    return 0;
  const uint8_t* body = nullptr;
  uint32_t length = 0;
  if (!TableBody(header_.time_index_offset, &body, &length))
    return -1;
  for (uint32_t i = 0; i < length / kIndexEntrySize; ++i)
    out->push_back(DecodeIndexEntry(body + i * kIndexEntrySize));
  return 0;
}

// Parses into a list of its own and appends that to out only once the last record has been read,
// so a table cut short adds nothing. A count of 0 or below gives success without records.
int RecordStorage::ReadSessionLifeTable(
    std::vector<RecordSessionLifeIndexObj>* out) const {
  if (!tables_complete_)
    return -1;
  if (header_.session_life_offset == 0)
    return 0;
  const uint8_t* body = nullptr;
  uint32_t length = 0;
  if (!TableBody(header_.session_life_offset, &body, &length))
    return -1;
  // Each record takes bytes of the body, so a lying count ends at the
  // body's end with a read failure, and the list never outgrows the body.
  std::vector<RecordSessionLifeIndexObj> read;
  try {
    base::ByteStream stream(body, length);
    const int32_t count = stream.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
      RecordSessionLifeIndexObj record;
      record.Read(stream);
      read.push_back(std::move(record));
    }
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exceptions by pointer, so the catcher frees them.
    delete e;
    return -1;
  }
  out->insert(out->end(), read.begin(), read.end());
  return 0;
}

// Follows the same rules and entry size as ReadTimeIndex, with another decoder for the entries.
int RecordStorage::ReadNoKeyIndex(
    std::vector<NoKeySessionIndexObj>* out) const {
  if (!tables_complete_)
    return -1;
  if (header_.no_key_offset == 0)
    return 0;
  const uint8_t* body = nullptr;
  uint32_t length = 0;
  if (!TableBody(header_.no_key_offset, &body, &length))
    return -1;
  for (uint32_t i = 0; i < length / kIndexEntrySize; ++i)
    out->push_back(DecodeNoKeyEntry(body + i * kIndexEntrySize));
  return 0;
}

}  // namespace rec
