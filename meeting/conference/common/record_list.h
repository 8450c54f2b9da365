// The one list form of business messages: a 32-bit big-endian element count
// (read as signed; 0 or below is an empty list) followed by the elements in
// their stream forms. Lists keep stream order and duplicates.
#ifndef MEETING_CONFERENCE_COMMON_RECORD_LIST_H_
#define MEETING_CONFERENCE_COMMON_RECORD_LIST_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/pb/video_device_state.pb.h"

namespace conf {

// Appends the listed records to |list|. Each element starts as a fresh
// record (the wrapper's default) and is filled by its stream read. Nothing is
// reserved from the count: a count beyond the data ends in the stream's
// exception with the elements read so far kept.
template <typename Record>
base::ByteStream& ReadRecordList(base::ByteStream& stream,
                                 std::vector<Record>& list) {
  const int32_t count = stream.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    Record element;
    element.Read(stream);
    list.push_back(std::move(element));
  }
  return stream;
}

template <typename Record>
base::ByteStream& WriteRecordList(base::ByteStream& stream,
                                  const std::vector<Record>& list) {
  stream.WriteUInt32(static_cast<uint32_t>(list.size()));
  for (const Record& element : list)
    element.Write(stream);
  return stream;
}

base::ByteStream& ReadInt32List(base::ByteStream& stream,
                                std::vector<int32_t>& list);
base::ByteStream& WriteInt32List(base::ByteStream& stream,
                                 const std::vector<int32_t>& list);
base::ByteStream& WriteStringList(base::ByteStream& stream,
                                  const std::vector<std::string>& list);

using StringUInt32Pair = std::pair<std::string, uint32_t>;
base::ByteStream& WriteStringUInt32List(
    base::ByteStream& stream,
    const std::vector<StringUInt32Pair>& list);
// One pair without a count.
base::ByteStream& WriteStringUInt32Pair(base::ByteStream& stream,
                                        const StringUInt32Pair& pair);

// Same name, show text, flag word and device id.
bool SameVideoDeviceState(const VideoDeviceState& a, const VideoDeviceState& b);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_RECORD_LIST_H_
