// Record files from anywhere: the file check, the region side fed in pieces
// of fuzzer-chosen sizes with its three table reads, the object walk, and the
// repair parser in fuzzer-chosen chunks. Every object reported must lie
// inside the file, and the parser must take exactly the longest run of
// valid object blocks a plain walk finds, copying exactly those bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/kit/base/file_path.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "meeting/conference/play/repair/repair.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

// Lower than the program's bounds, so the fuzzer's memory stays small.
constexpr uint32_t kMaxObject = 1 << 20;
constexpr int64_t kMaxTables = 1 << 20;

const base::FilePath& Folder() {
  // Made once and removed with its files when the run ends.
  static base::ScopedTempDir dir;
  if (dir.GetPath().empty() && !dir.CreateUniqueTempDir())
    abort();
  return dir.GetPath();
}

void Check(bool condition) {
  if (!condition)
    abort();
}

// Delivers a region in pieces whose sizes the control bytes choose.
void Deliver(rec::RecordStorage* copy,
             const uint8_t* data,
             int64_t start,
             int64_t length,
             uint8_t control) {
  const int64_t piece = 1 + (control % 64) * 97;
  for (int64_t done = 0; done < length;) {
    const int64_t n = std::min(piece, length - done);
    copy->WriteDownloadedRegion(start, length, done + n, start + done,
                                data + start + done, static_cast<size_t>(n));
    done += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2 || size > (4u << 20))
    return 0;
  const uint8_t control = input[0];
  const uint8_t chunking = input[1];
  const uint8_t* data = input + 2;
  size -= 2;
  const std::vector<uint8_t> bytes(data, data + size);

  const base::FilePath source = Folder().Append("source.emvx");
  rec::test::WriteFileBytes(source, bytes);
  bool missing = false;
  rec::CheckRecordFile(source, &missing);

  // The region side.
  {
    rec::RecordStorage copy(nullptr, kMaxTables);
    Check(copy.OpenForRegions(Folder().Append("copy.emvx")));
    copy.SetFileSize(size);
    int64_t start = 0;
    int64_t length = 0;
    if (copy.GetHeaderRegion(&start, &length) == 0) {
      Deliver(&copy, data, start, length, control);
      if (copy.GetTableRegion(&start, &length) == 0) {
        Deliver(&copy, data, start, length, control >> 2);
        std::vector<rec::RecordIndexObj> index;
        std::vector<rec::RecordSessionLifeIndexObj> lives;
        std::vector<rec::NoKeySessionIndexObj> no_keys;
        copy.ReadTimeIndex(&index);
        copy.ReadSessionLifeTable(&lives);
        copy.ReadNoKeyIndex(&no_keys);
        Check(index.size() <= static_cast<size_t>(kMaxTables) / 24);
      }
      if (copy.GetDataRegion(&start, &length) == 0)
        Deliver(&copy, data, start, length, control >> 4);
      Check(copy.GetLength() <= static_cast<int64_t>(size));
      // The object walk.
      int64_t offset = -1;
      uint32_t payload = 0;
      bool all = false;
      std::vector<uint8_t> buffer;
      for (int steps = 0; steps < 100000; ++steps) {
        const int64_t before = offset;
        if (copy.NextObject(&offset, &payload, &all) != 0 || payload == 0)
          break;
        Check(offset > before);
        Check(offset + 36 + static_cast<int64_t>(payload) <= copy.GetLength());
        rec::BlockHeader block = rec::DecodeBlockHeader(data + offset);
        Check(block.body_length == payload + 24);
        if (payload > kMaxObject)
          continue;
        buffer.resize(payload);
        uint32_t id = 0;
        uint32_t type = 0;
        int64_t time = 0;
        bool key = false;
        copy.ReadObject(offset, &id, &type, &time, &key, buffer.data(),
                        buffer.size());
      }
    }
  }

  // The repair parser against a plain walk.
  if (size >= 84) {
    size_t valid_end = 84;
    for (;;) {
      rec::ObjectBlockInfo info;
      if (!rec::ParseObjectBlock(data + valid_end, size - valid_end, &info,
                                 kMaxObject) ||
          info.total_size == 0) {
        break;
      }
      valid_end += info.total_size;
    }
    rec::RecordStorage destination;
    Check(destination.OpenForRegions(Folder().Append("repaired.emvx")));
    destination.SetFileSize(size);
    destination.WriteDownloadedRegion(0, 84, 84, 0, data, 84);
    std::vector<rec::RecordIndexObj> index;
    std::vector<rec::RecordSessionLifeIndexObj> lives;
    std::vector<rec::NoKeySessionIndexObj> no_keys;
    play::Repair repair(&index, &lives, &no_keys, kMaxObject);
    const size_t chunk = 1 + static_cast<size_t>(chunking) * 37;
    int result = 0;
    for (size_t at = 84; at < size && result == 0;) {
      const size_t n = std::min(chunk, size - at);
      bool progressed = false;
      result = repair.ParseBlocks(data + at, n, &destination, &progressed);
      at += n;
      Check(repair.pending_size() <= kMaxObject + 12 + chunk);
    }
    Check(destination.GetLength() == static_cast<int64_t>(valid_end));
    destination.CloseRegions();
    const std::vector<uint8_t> copied =
        rec::test::ReadFileBytes(Folder().Append("repaired.emvx"));
    Check(copied.size() == valid_end);
    Check(std::equal(copied.begin() + 84, copied.end(), data + 84));
  }
  return 0;
}
