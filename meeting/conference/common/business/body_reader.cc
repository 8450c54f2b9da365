#include "meeting/conference/common/business/body_reader.h"

#include "core/jbase/byte_stream_exception.h"

namespace conf {

BusinessBodyReader::BusinessBodyReader(const uint8_t* body, size_t length)
    : stream_(body, length) {}

int32_t BusinessBodyReader::I32() {
  return stream_.ReadInt32();
}

uint32_t BusinessBodyReader::U32() {
  return stream_.ReadUInt32();
}

uint64_t BusinessBodyReader::U64() {
  const uint64_t high = stream_.ReadUInt32();
  return (high << 32) | stream_.ReadUInt32();
}

bool BusinessBodyReader::Bool() {
  return stream_.ReadUInt8() != 0;
}

uint8_t BusinessBodyReader::Byte() {
  return stream_.ReadUInt8();
}

std::string BusinessBodyReader::Str() {
  std::string value;
  stream_.ReadString(value);
  return value;
}

void BusinessBodyReader::Record(google::protobuf::MessageLite* message) {
  const uint32_t n = stream_.ReadUInt32();
  if (n > remaining()) {
    throw new base::ByteStream::Exception(
        "Record", "%u bytes claimed, %zu left", n, remaining());
  }
  std::string bytes(n, '\0');
  stream_.ReadBytes(bytes.data(), n);
  if (!message->ParseFromString(bytes)) {
    throw new base::ByteStream::Exception("Record", "%s does not parse",
                                          message->GetTypeName().c_str());
  }
}

std::vector<std::string> BusinessBodyReader::StrList() {
  // A string takes at least its one-byte length.
  const int32_t count = Count(1);
  std::vector<std::string> values(static_cast<size_t>(count));
  for (std::string& value : values)
    value = Str();
  return values;
}

int32_t BusinessBodyReader::Count(size_t min_item_size) {
  const int32_t n = stream_.ReadInt32();
  if (n < 0 || static_cast<size_t>(n) * min_item_size > remaining()) {
    throw new base::ByteStream::Exception("Count", "%d items, %zu bytes left",
                                          n, remaining());
  }
  return n;
}

size_t BusinessBodyReader::remaining() const {
  size_t n = 0;
  stream_.GetAvailable(&n);
  return n;
}

BusinessBodyWriter::BusinessBodyWriter() : packet_(8, '\0') {}

BusinessBodyWriter& BusinessBodyWriter::I32(int32_t value) {
  return U32(static_cast<uint32_t>(value));
}

BusinessBodyWriter& BusinessBodyWriter::U32(uint32_t value) {
  const char bytes[4] = {
      static_cast<char>(value >> 24), static_cast<char>(value >> 16),
      static_cast<char>(value >> 8), static_cast<char>(value)};
  packet_.append(bytes, sizeof(bytes));
  return *this;
}

BusinessBodyWriter& BusinessBodyWriter::U64(uint64_t value) {
  U32(static_cast<uint32_t>(value >> 32));
  return U32(static_cast<uint32_t>(value));
}

BusinessBodyWriter& BusinessBodyWriter::Bool(bool value) {
  packet_.push_back(value ? 1 : 0);
  return *this;
}

BusinessBodyWriter& BusinessBodyWriter::Str(const std::string& value) {
  uint8_t prefix[5];
  const size_t n = base::ByteStream::WriteLengthAt(
      prefix, 0, static_cast<uint32_t>(value.size()));
  packet_.append(reinterpret_cast<const char*>(prefix), n);
  return Raw(value);
}

BusinessBodyWriter& BusinessBodyWriter::Record(
    const google::protobuf::MessageLite& message) {
  const std::string bytes = message.SerializeAsString();
  U32(static_cast<uint32_t>(bytes.size()));
  return Raw(bytes);
}

BusinessBodyWriter& BusinessBodyWriter::StrList(
    const std::vector<std::string>& values) {
  I32(static_cast<int32_t>(values.size()));
  for (const std::string& value : values)
    Str(value);
  return *this;
}

BusinessBodyWriter& BusinessBodyWriter::Bytes(const std::string& bytes) {
  U32(static_cast<uint32_t>(bytes.size()));
  return Raw(bytes);
}

BusinessBodyWriter& BusinessBodyWriter::Raw(const std::string& bytes) {
  packet_.append(bytes);
  return *this;
}

}  // namespace conf
