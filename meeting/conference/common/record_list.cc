#include "meeting/conference/common/record_list.h"

namespace conf {

// The numbers go through a run so that the loop keeps the stream's position
// in a register. A count beyond the data still ends in the stream's own
// exception, thrown where the value-by-value reads would throw it, with the
// numbers before it appended; nothing is reserved from the count.
base::ByteStream& ReadInt32List(base::ByteStream& stream,
                                std::vector<int32_t>& list) {
  const int32_t count = stream.ReadInt32();
  base::ByteStream::ReadRun run(stream);
  for (int32_t i = 0; i < count; ++i)
    list.push_back(run.ReadInt32());
  return stream;
}

base::ByteStream& WriteInt32List(base::ByteStream& stream,
                                 const std::vector<int32_t>& list) {
  base::ByteStream::WriteRun run(stream);
  run.WriteUInt32(static_cast<uint32_t>(list.size()));
  for (int32_t value : list)
    run.WriteInt32(value);
  return stream;
}

base::ByteStream& WriteStringList(base::ByteStream& stream,
                                  const std::vector<std::string>& list) {
  stream.WriteUInt32(static_cast<uint32_t>(list.size()));
  for (const std::string& text : list)
    stream.WriteString(text, false);
  return stream;
}

base::ByteStream& WriteStringUInt32List(
    base::ByteStream& stream,
    const std::vector<StringUInt32Pair>& list) {
  stream.WriteUInt32(static_cast<uint32_t>(list.size()));
  for (const StringUInt32Pair& pair : list)
    WriteStringUInt32Pair(stream, pair);
  return stream;
}

base::ByteStream& WriteStringUInt32Pair(base::ByteStream& stream,
                                        const StringUInt32Pair& pair) {
  stream.WriteString(pair.first, false);
  stream.WriteUInt32(pair.second);
  return stream;
}

bool SameVideoDeviceState(const VideoDeviceState& a,
                          const VideoDeviceState& b) {
  return a.name() == b.name() && a.showtext() == b.showtext() &&
         a.flags() == b.flags() && a.device_id() == b.device_id();
}

}  // namespace conf
