// A sequence of page-data chunks with chosen index, total, end offset and
// bytes for one page whose storage it shares with three loaded pages (two
// below its region, one above): the chunks must never change the loaded
// pages' bytes or items, whatever they announce.
//
// Input: u16 region size of the target page, then chunks of u32 index,
// i32 total, i32 end offset, u16 length and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/recording_page.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"

namespace {

// Loads a page of a few items at `offset` of `storage`; answers its size.
int32_t Load(wb::test::RecordingPage& page, uint32_t seed, int64_t offset) {
  wb::test::RecordingPage source;
  for (uint32_t type = 0; type < 14; type += 3)
    source.mutable_items().push_back(
        wb::test::MakeSampleItem(type, seed + type));
  wb::WBPageDataBuilder builder(source.SerializeItems());
  builder.PrependCount();
  page.set_data_offset(offset);
  int32_t total = 0;
  for (wb::WBPageData& chunk : builder.CutAll(wb::WBID(), wb::WBID())) {
    wb::PostPageDataCommand command;
    total = chunk.total;
    command.chunk = std::move(chunk);
    if (page.ApplyPageData(command) != 0)
      __builtin_trap();
  }
  return total;
}

std::vector<uint8_t> Region(base::DataMemoryStorage* storage,
                            int64_t offset,
                            int32_t size) {
  const uint8_t* data = storage->Data();
  return std::vector<uint8_t>(data + offset, data + offset + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const int32_t region = 4 + base::ByteStream::ReadUInt16At(data, 0);
  scoped_refptr<base::DataMemoryStorage> storage =
      wb::CreateThreadReadStorage(0, wb::kDocumentStorageReserve);
  wb::test::RecordingPage first(storage), second(storage), target(storage),
      above(storage);
  const int32_t first_size = Load(first, 1, 0);
  const int32_t second_size = Load(second, 2, first_size);
  const int64_t target_offset = int64_t{first_size} + second_size;
  const int32_t above_size = Load(above, 3, target_offset + region);
  const std::vector<uint8_t> first_bytes = Region(storage.get(), 0, first_size);
  const std::vector<uint8_t> second_bytes =
      Region(storage.get(), first_size, second_size);
  const std::vector<uint8_t> above_bytes =
      Region(storage.get(), target_offset + region, above_size);
  const size_t item_count = first.items().size();

  // The document gives the target the region its first chunk announces.
  target.set_data_offset(target_offset);
  wb::PostPageDataCommand start;
  start.chunk.total = region;
  start.chunk.endOffset = 0;
  if (target.ApplyPageData(start) != 0)
    __builtin_trap();

  size_t at = 2;
  while (at + 14 <= size) {
    wb::PostPageDataCommand command;
    command.chunk.index = base::ByteStream::ReadUInt32At(data, at);
    command.chunk.total = base::ByteStream::ReadInt32At(data, at + 4);
    command.chunk.endOffset = base::ByteStream::ReadInt32At(data, at + 8);
    size_t length = base::ByteStream::ReadUInt16At(data, at + 12);
    at += 14;
    length = std::min(length, size - at);
    command.chunk.data =
        wb::MakeBlock(std::vector<uint8_t>(data + at, data + at + length));
    at += length;
    target.ApplyPageData(command);
    if (Region(storage.get(), 0, first_size) != first_bytes ||
        Region(storage.get(), first_size, second_size) != second_bytes ||
        Region(storage.get(), target_offset + region, above_size) !=
            above_bytes) {
      __builtin_trap();
    }
  }
  if (first.items().size() != item_count ||
      second.items().size() != item_count || above.items().size() != item_count)
    __builtin_trap();
  return 0;
}
