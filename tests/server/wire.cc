#include "tests/server/wire.h"

#include "base/md5.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "crypto/aes.h"

namespace testserver {

BodyWriter::BodyWriter() : buffer_(kHeaderRoom, '\0') {}

BodyWriter& BodyWriter::I32(int32_t value) {
  return U32(static_cast<uint32_t>(value));
}

BodyWriter& BodyWriter::U32(uint32_t value) {
  const uint8_t bytes[4] = {
      static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
      static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return Raw(bytes, sizeof(bytes));
}

BodyWriter& BodyWriter::U64(uint64_t value) {
  U32(static_cast<uint32_t>(value >> 32));
  return U32(static_cast<uint32_t>(value));
}

BodyWriter& BodyWriter::Bool(bool value) {
  return Byte(value ? 1 : 0);
}

BodyWriter& BodyWriter::Byte(uint8_t value) {
  buffer_.push_back(static_cast<char>(value));
  return *this;
}

BodyWriter& BodyWriter::Str(const std::string& value) {
  uint8_t prefix[5];
  const size_t width = base::ByteStream::WriteLengthAt(
      prefix, 0, static_cast<uint32_t>(value.size()));
  Raw(prefix, width);
  return Raw(value);
}

BodyWriter& BodyWriter::StrList(const std::vector<std::string>& values) {
  I32(static_cast<int32_t>(values.size()));
  for (const std::string& value : values)
    Str(value);
  return *this;
}

BodyWriter& BodyWriter::Record(const google::protobuf::MessageLite& message) {
  return Bytes(message.SerializeAsString());
}

BodyWriter& BodyWriter::Bytes(const std::string& bytes) {
  U32(static_cast<uint32_t>(bytes.size()));
  return Raw(bytes);
}

BodyWriter& BodyWriter::Raw(const void* data, size_t n) {
  buffer_.append(static_cast<const char*>(data), n);
  return *this;
}

BodyWriter& BodyWriter::Streamed(
    const std::function<void(base::ByteStream&)>& write) {
  base::MemoryStream stream;
  write(stream);
  return Raw(stream.buffer(), stream.size());
}

BodyReader::BodyReader(const uint8_t* body, size_t length)
    : stream_(body, length) {}

int32_t BodyReader::I32() {
  return stream_.ReadInt32();
}

uint32_t BodyReader::U32() {
  return stream_.ReadUInt32();
}

uint64_t BodyReader::U64() {
  return stream_.ReadUInt64();
}

bool BodyReader::Bool() {
  return stream_.ReadUInt8() != 0;
}

uint8_t BodyReader::Byte() {
  return stream_.ReadUInt8();
}

std::string BodyReader::Str() {
  std::string value;
  stream_.ReadString(value);
  return value;
}

void BodyReader::Record(google::protobuf::MessageLite* message) {
  const std::string bytes = Bytes();
  if (!message->ParseFromString(bytes)) {
    throw new base::ByteStream::Exception("Record", "%s does not parse",
                                          message->GetTypeName().c_str());
  }
}

std::string BodyReader::Bytes() {
  return Raw(U32());
}

std::string BodyReader::Raw(size_t n) {
  if (n > remaining()) {
    throw new base::ByteStream::Exception("Raw", "%zu bytes asked, %zu left", n,
                                          remaining());
  }
  std::string bytes(n, '\0');
  stream_.ReadBytes(bytes.data(), n);
  return bytes;
}

std::string BodyReader::Rest() {
  return Raw(remaining());
}

size_t BodyReader::remaining() const {
  size_t n = 0;
  stream_.GetAvailable(&n);
  return n;
}

std::string PasswordDigest(const std::string& plain_password) {
  return base::MD5String(plain_password);
}

std::string ComputeProof(const std::string& token,
                         const std::string& password_digest) {
  std::string key = password_digest.substr(0, 32);
  key.resize(32, '\0');
  std::string block = token.substr(0, 16);
  block.resize(16, '\0');
  crypto::Aes aes;
  std::string proof;
  if (!aes.Init(key) || !aes.Encrypt(block, &proof))
    return std::string();
  return proof;
}

}  // namespace testserver
