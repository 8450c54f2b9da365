// The keep-alive login protocol: four commands by which a client logs in to
// a server over a framed engine session and keeps the session alive.
//
//   0 keep-alive     either end   empty body
//   1 login request  client       KeepaliveLoginRequest
//   2 login answer   server       int32 result
//   3 data           either end   opaque bytes
//
// Bodies use the byte-stream encoding (big-endian integers, strings behind a
// 1 to 5 byte length prefix). Readers throw the byte stream's exception (by
// pointer) on a short or malformed body.
#ifndef MEETING_COMMON_KEEPALIVE_LOGIN_PROTOCOL_H_
#define MEETING_COMMON_KEEPALIVE_LOGIN_PROTOCOL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"

namespace common {

constexpr uint16_t kKeepaliveCommand = 0;
constexpr uint16_t kLoginRequestCommand = 1;
constexpr uint16_t kLoginAnswerCommand = 2;
constexpr uint16_t kKeepaliveDataCommand = 3;
// The keep-alive module claims every command below this.
constexpr uint16_t kKeepaliveCommandLimit = 64;

// Capacity of the packet buffer every message of the protocol is built in.
constexpr uint32_t kKeepaliveBufferCapacity = 4096;

// Login answers.
constexpr int32_t kLoginAccepted = 0;
constexpr int32_t kLoginWait = -2005;               // retry after a short wait
constexpr int32_t kLoginClusterDataServer = -2007;  // retry after a longer one
constexpr int32_t kLoginNoMainServer = -2041;       // try another server

struct KeepaliveLoginRequest {
  // The kind of server the client asks for.
  int32_t peer_id = 0;
  // The client's own identity.
  int32_t local_id = 0;
  // Carried along; the server reads it and ignores it.
  int32_t index = 0;
  std::string login_text;

  void Write(base::ByteStream& stream) const;
  void Read(base::ByteStream& stream);
};

// The body of a login request (13 bytes for an empty login text).
std::vector<uint8_t> EncodeKeepaliveLoginRequest(
    const KeepaliveLoginRequest& request);
// The body of a login answer: the int32 result.
std::vector<uint8_t> EncodeKeepaliveLoginAnswer(int32_t result);

// Parse a received body; throw the byte stream's exception when it is short
// or its string prefix is bad. Bytes after the record are ignored.
KeepaliveLoginRequest ParseKeepaliveLoginRequest(const uint8_t* body,
                                                 size_t length);
int32_t ParseKeepaliveLoginAnswer(const uint8_t* body, size_t length);

}  // namespace common

#endif  // MEETING_COMMON_KEEPALIVE_LOGIN_PROTOCOL_H_
