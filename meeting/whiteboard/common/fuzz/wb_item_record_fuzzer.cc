// Arbitrary bytes as one item record: the factory's item for the first u32
// parses them from a reference-counted block; no window may reach past the
// input (the adapter stops the process on one), and a record that parses
// serialises to one that parses to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_item_factory.h"

namespace {

// The parsed length, or -1 when the record was refused.
int64_t ParseRecord(wb::WBItemImpl& item, const std::vector<uint8_t>& bytes) {
  try {
    return item.Parse(wb::MakeBlock(bytes), 0);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return -1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4)
    return 0;
  const uint32_t type = base::ByteStream::ReadUInt32At(data, 0);
  wb::WBItemFactoryClient factory;
  std::unique_ptr<wb::WBItemImpl> item = factory.Create(type);
  if (!item)
    return 0;
  const std::vector<uint8_t> input(data, data + size);
  const int64_t used = ParseRecord(*item, input);
  if (used < 0)
    return 0;
  if (used > static_cast<int64_t>(size))
    __builtin_trap();
  const std::vector<uint8_t> first = item->Serialize().Flatten();
  std::unique_ptr<wb::WBItemImpl> copy = factory.Create(type);
  if (ParseRecord(*copy, first) != static_cast<int64_t>(first.size()))
    __builtin_trap();
  if (copy->Serialize().Flatten() != first)
    __builtin_trap();
  return 0;
}
