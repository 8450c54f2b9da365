// One record file as an object, with an in-memory copy of its header. Three
// uses share it:
// - writing a new record: Create, WriteObject per object, Finish, Close;
// - filling a local copy region by region (header, then tables, then data)
//   while reading its tables and objects: OpenForRegions, SetFileSize,
//   WriteDownloadedRegion per piece, the table reads and object reads,
//   CloseRegions;
// - writing a repaired copy: OpenForRegions, the damaged file's 84 header
//   bytes as one piece, each intact object block appended at the end of the
//   file as a piece of region {84, 0, 0}, Finish, CloseRegions.
//
// No lock and no thread: each instance is used by one thread at a time.
// The storage is the only writer of its file (it creates or truncates it),
// so it keeps the file's length and a read window of the last bytes it read
// in memory (256 KiB by default, small enough to stay in the processor's
// cache): walking objects reads the file once in window-sized pieces
// instead of a few system calls per object. Its own writes keep both true;
// a payload at least as large as the window is read straight into the
// caller's buffer.
// Bounds: a header whose table offsets point outside the file, a table
// region above the cap, pieces outside their region or beyond the full size,
// and table blocks reaching past the table region are refused (-1) without
// reading, writing or allocating outside.
#ifndef MEETING_CONFERENCE_RECORD_RECORD_STORAGE_H_
#define MEETING_CONFERENCE_RECORD_RECORD_STORAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct iovec;

#include "core/kit/base/file.h"
#include "core/kit/base/file_path.h"
#include "core/kit/base/ref_counted.h"
#include "core/kit/base/ref_counted_memory.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_life_index_obj.h"

namespace base {
class TickClock;
}

namespace rec {

class RecordStorage {
 public:
  using Buffers = std::vector<scoped_refptr<base::RefCountedMemory>>;

  // The largest table region a reader holds in memory by default.
  static constexpr int64_t kDefaultMaxTableRegion = int64_t{64} << 20;
  // The bytes one read of the file brings into memory by default; 0 reads
  // exactly what each call asks for.
  static constexpr size_t kDefaultReadWindow = size_t{256} << 10;

  // |clock| gives the start time of a created file; null means the
  // program's tick clock. It must outlive the storage.
  explicit RecordStorage(const base::TickClock* clock = nullptr,
                         int64_t max_table_region = kDefaultMaxTableRegion,
                         size_t read_window = kDefaultReadWindow);
  RecordStorage(const RecordStorage&) = delete;
  RecordStorage& operator=(const RecordStorage&) = delete;
  ~RecordStorage();

  // Writer side.
  // Creates |path| (emptying an existing file) and writes its 84-byte
  // start: magic, header block header, header with all offsets 0. The file
  // stays locked (flock, exclusive) until Close, so that no repair or play
  // takes a record while it is being written; a file another writer holds
  // is refused untouched.
  bool Create(const base::FilePath& path);
  // Whether the created path still names the file being written (a file
  // moved or replaced under the writer no longer does).
  bool PathNamesWrittenFile() const;
  // Appends one object block whose payload is the buffers one after
  // another; the bytes written (36 + payload) or -1.
  int WriteObject(uint32_t session_id,
                  uint32_t object_type,
                  int64_t time,
                  uint8_t key_flag,
                  const Buffers& buffers);
  bool WriteTable(const uint8_t* bytes, uint32_t length, uint32_t block_type);
  // Appends the tables that have entries and rewrites the header with their
  // offsets and the last time. A failure leaves the header on disk as it
  // was, so the file counts as unfinished.
  bool Finish(const RecordIndexObj* index,
              size_t index_count,
              const RecordSessionLifeIndexObj* lives,
              size_t life_count,
              const NoKeySessionIndexObj* no_keys,
              size_t no_key_count);
  bool Close();
  bool IsValid() const;
  int64_t Tell();
  int64_t GetLength();
  int WriteAt(int64_t offset, const void* bytes, size_t length);
  int WriteAtCurrentPos(const void* bytes, size_t length);
  // Appends |size| bytes of whole object blocks at the end of a repaired
  // copy with one write; |last_block_size| is the last block's size, which
  // the tables Finish appends link back to. 0, or -1 when the bytes are
  // not appended whole.
  int AppendBlocks(const void* bytes, size_t size, size_t last_block_size);

  // Region side.
  bool OpenForRegions(const base::FilePath& path);
  void CloseRegions();
  void SetFileSize(uint64_t size) { full_size_ = size; }
  uint64_t GetFileSize() const { return full_size_; }
  uint64_t GetReceivedSize() const { return received_; }
  int GetHeaderRegion(int64_t* start, int64_t* length) const;
  int GetTableRegion(int64_t* start, int64_t* length) const;
  int GetDataRegion(int64_t* start, int64_t* length) const;
  // Stores one received piece of the region {start, length, delivered}
  // (delivered counts the region's bytes so far, this piece included).
  int WriteDownloadedRegion(int64_t region_start,
                            int64_t region_length,
                            int64_t region_delivered,
                            int64_t file_offset,
                            const void* bytes,
                            size_t size);
  int ReadTimeIndex(std::vector<RecordIndexObj>* out) const;
  int ReadSessionLifeTable(std::vector<RecordSessionLifeIndexObj>* out) const;
  int ReadNoKeyIndex(std::vector<NoKeySessionIndexObj>* out) const;
  bool header_ready() const { return header_ready_; }
  bool tables_complete() const { return tables_complete_; }

  int64_t GetDuration() const;
  int64_t GetStartTime() const;
  int64_t GetLastTime() const;
  void SetLastTime(int64_t time);
  const RecordHeader& header() const { return header_; }

  // Object reads of a file that may still be filling. |offset| of
  // NextObject is in and out; all bits set stands before the first object.
  int NextObject(int64_t* offset, uint32_t* payload_length, bool* all_received);
  int PeekObject(int64_t offset, uint32_t* payload_length, uint32_t* type);
  // kBadObject when the object's header does not decode or its payload
  // length is not its block's (the object can be passed over); -1 for the
  // other failures.
  static constexpr int kBadObject = -2;
  int ReadObject(int64_t offset,
                 uint32_t* session_id,
                 uint32_t* object_type,
                 int64_t* time,
                 bool* key,
                 uint8_t* buffer,
                 size_t capacity);
  int ReadObjectTime(int64_t offset, int64_t* time);

  // One object of a run read by ReadObjectRun: its block's offset in the
  // file, its header, and where its payload lies in the caller's buffer.
  struct RunObject {
    int64_t block_offset = 0;
    uint32_t session_id = 0;
    uint32_t object_type = 0;
    int64_t time = 0;
    bool key = false;
    size_t payload_offset = 0;
    uint32_t payload_length = 0;
  };
  // Reads the blocks from the block at |offset| on in one read straight
  // into |buffer|: as many whole blocks as the file holds and |capacity|
  // bytes take. The object blocks among them are added to |objects| with
  // their payloads where the read left them, so a reader of many small
  // objects pays neither a copy nor a call for each. The bytes of the whole
  // blocks read (0 when the first is not whole in the file or does not fit
  // |capacity|). The run stops before an object whose header is not one
  // (does not decode, or its payload length is not its block's); -1 when
  // that is the first.
  int64_t ReadObjectRun(int64_t offset,
                        uint8_t* buffer,
                        size_t capacity,
                        std::vector<RunObject>* objects);

 private:
  bool ReadAt(int64_t offset, void* out, size_t size);
  // Writes the pieces one after another at the file position, in as few
  // system calls as the kernel takes them; false unless all were written.
  bool WriteGathered(struct iovec* pieces, int count);
  // Forgets the window and the length, as after a write the storage cannot
  // place (at the file position) or one that failed.
  void ForgetReads();
  bool ReadBlockHeader(int64_t offset, BlockHeader* header);
  // Whether the parsed header's table offsets fit the full size and cap.
  bool HeaderOffsetsFit(const RecordHeader& header) const;
  // The body of the table block at |table_offset| inside the table buffer,
  // or false when the block does not lie wholly inside it.
  bool TableBody(int64_t table_offset,
                 const uint8_t** body,
                 uint32_t* length) const;
  int WriteHeaderPiece(int64_t region_length,
                       int64_t region_delivered,
                       int64_t file_offset,
                       const void* bytes,
                       size_t size);

  const base::TickClock* const clock_;
  const int64_t max_table_region_;
  base::File file_;
  // Of the file Create made.
  base::FilePath created_path_;
  uint64_t created_device_ = 0;
  uint64_t created_inode_ = 0;
  int32_t back_link_ = 0;
  uint64_t payload_total_ = 0;
  RecordHeader header_;
  bool header_ready_ = false;
  bool tables_complete_ = false;
  uint64_t full_size_ = 0;
  uint64_t received_ = 0;
  std::unique_ptr<uint8_t[]> table_buffer_;
  int64_t table_size_ = 0;
  const size_t read_window_;
  // Allocated at the first windowed read, read_window_ bytes.
  std::unique_ptr<uint8_t[]> window_;
  int64_t window_start_ = 0;
  // The window's valid bytes; 0 when it holds nothing.
  int64_t window_size_ = 0;
  // The file's length, or -1 when it must be asked for.
  int64_t known_length_ = -1;
  // The file position, or -1 when it must be asked for: the recorder asks
  // for it around every object, and only the storage moves it.
  int64_t known_position_ = -1;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_RECORD_STORAGE_H_
