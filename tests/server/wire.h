// The field encodings of the conference servers' message bodies: big-endian
// integers, booleans as one byte, strings behind the byte stream's 1 to 5
// byte length prefix, records as a u32 length and the serialised protobuf
// message, byte blocks as a u32 length and the bytes. A body is written
// behind 8 bytes of room that the engine fills with the message header.
#ifndef TESTS_SERVER_WIRE_H_
#define TESTS_SERVER_WIRE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "core/jbase/byte_stream.h"

namespace testserver {

// The header room every body is written behind.
constexpr size_t kHeaderRoom = 8;

class BodyWriter {
 public:
  BodyWriter();

  BodyWriter& I32(int32_t value);
  BodyWriter& U32(uint32_t value);
  BodyWriter& U64(uint64_t value);
  BodyWriter& Bool(bool value);
  BodyWriter& Byte(uint8_t value);
  // Length prefix of 1 to 5 bytes, then the bytes.
  BodyWriter& Str(const std::string& value);
  // i32 count, then each string.
  BodyWriter& StrList(const std::vector<std::string>& values);
  // u32 length, then the serialised message.
  BodyWriter& Record(const google::protobuf::MessageLite& message);
  // u32 length, then the bytes.
  BodyWriter& Bytes(const std::string& bytes);
  // The bytes as they are.
  BodyWriter& Raw(const void* data, size_t n);
  BodyWriter& Raw(const std::string& bytes) {
    return Raw(bytes.data(), bytes.size());
  }
  // What `write` puts on a byte stream, as the clients' own message
  // writers give it.
  BodyWriter& Streamed(const std::function<void(base::ByteStream&)>& write);

  // Header room and body.
  const std::string& buffer() const { return buffer_; }
  // The body alone.
  std::string body() const { return buffer_.substr(kHeaderRoom); }
  size_t body_size() const { return buffer_.size() - kHeaderRoom; }

 private:
  std::string buffer_;
};

// Reads the fields of a received body in order. Every short or malformed
// field throws the byte stream's exception (by pointer, as the byte stream
// does); the catcher deletes it.
class BodyReader {
 public:
  BodyReader(const uint8_t* body, size_t length);
  BodyReader(const BodyReader&) = delete;
  BodyReader& operator=(const BodyReader&) = delete;

  int32_t I32();
  uint32_t U32();
  uint64_t U64();
  bool Bool();
  uint8_t Byte();
  std::string Str();
  // A length that claims more than the body holds throws before anything
  // is allocated; so does a message that does not parse.
  void Record(google::protobuf::MessageLite* message);
  std::string Bytes();
  // Exactly `n` raw bytes.
  std::string Raw(size_t n);
  // Everything not read yet.
  std::string Rest();

  size_t remaining() const;
  bool empty() const { return remaining() == 0; }
  // Where the next field starts, counted from the body's start.
  size_t position() const { return stream_.Tell(); }

 private:
  base::ByteStream stream_;
};

// The lower-case hexadecimal MD5 text of a password: what a client keys
// its proofs with.
std::string PasswordDigest(const std::string& plain_password);

// The 16-byte proof of the entry request and the data-server login: the
// first 16 bytes of `token` encrypted with AES-256 (one block, no chaining)
// under the first 32 bytes of `password_digest`. Shorter texts are padded
// with zero bytes.
std::string ComputeProof(const std::string& token,
                         const std::string& password_digest);

}  // namespace testserver

#endif  // TESTS_SERVER_WIRE_H_
