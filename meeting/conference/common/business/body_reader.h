// Reads the fields of a business body in order (big-endian integers, one
// byte booleans, strings behind the 1-5 byte length prefix, records behind
// a u32 length). Every short or malformed field throws the byte stream's
// exception (by pointer); every length and count is checked against what
// remains before anything is allocated.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BODY_READER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BODY_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "core/jbase/byte_stream.h"

namespace conf {

class BusinessBodyReader {
 public:
  BusinessBodyReader(const uint8_t* body, size_t length);
  BusinessBodyReader(const BusinessBodyReader&) = delete;
  BusinessBodyReader& operator=(const BusinessBodyReader&) = delete;

  int32_t I32();
  uint32_t U32();
  uint64_t U64();
  bool Bool();
  uint8_t Byte();
  std::string Str();
  void Record(google::protobuf::MessageLite* message);
  // i32 count, then that many strings.
  std::vector<std::string> StrList();
  // i32 count, then that many records.
  template <typename Message>
  std::vector<Message> RecordList() {
    // A record takes at least its u32 length.
    const int32_t count = Count(4);
    std::vector<Message> records(static_cast<size_t>(count));
    for (Message& record : records)
      Record(&record);
    return records;
  }
  // A count of items each at least `min_item_size` bytes long; throws when
  // negative or when the rest of the body cannot hold that many.
  int32_t Count(size_t min_item_size);
  size_t remaining() const;

 private:
  base::ByteStream stream_;
};

// Writes a body behind the 8 bytes of header room.
class BusinessBodyWriter {
 public:
  BusinessBodyWriter();

  BusinessBodyWriter& I32(int32_t value);
  BusinessBodyWriter& U32(uint32_t value);
  BusinessBodyWriter& U64(uint64_t value);
  BusinessBodyWriter& Bool(bool value);
  // The byte stream's 1-5 byte length prefix, then the bytes.
  BusinessBodyWriter& Str(const std::string& value);
  BusinessBodyWriter& Record(const google::protobuf::MessageLite& message);
  // i32 count, then each string.
  BusinessBodyWriter& StrList(const std::vector<std::string>& values);
  // u32 length, then the bytes.
  BusinessBodyWriter& Bytes(const std::string& bytes);
  BusinessBodyWriter& Raw(const std::string& bytes);

  const std::string& packet() const { return packet_; }

 private:
  std::string packet_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BODY_READER_H_
