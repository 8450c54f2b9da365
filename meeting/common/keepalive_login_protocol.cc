/*
 * Turns keep-alive logins and their answers into message bodies and back through a byte stream.
 * Write() and Read() must handle the fields in the same order, since no tags mark them.
 */
#include "meeting/common/keepalive_login_protocol.h"

namespace common {

void KeepaliveLoginRequest::Write(base::ByteStream& stream) const {
  stream << peer_id << local_id << index;
  stream.WriteString(login_text);
}

void KeepaliveLoginRequest::Read(base::ByteStream& stream) {
  stream >> peer_id >> local_id >> index;
  stream.ReadString(login_text);
}

std::vector<uint8_t> EncodeKeepaliveLoginRequest(
    const KeepaliveLoginRequest& request) {
  // The three int32 fields take 12 bytes. The buffer gets its full size before anything is
  // written, so a field added to Write() must be counted here too.
  std::vector<uint8_t> out(
      12 + base::ByteStream::EncodedStringSize(request.login_text, false));
  base::ByteStream stream(out.data(), out.size(), false);
  stream.Seek(0);
  request.Write(stream);
  return out;
}

std::vector<uint8_t> EncodeKeepaliveLoginAnswer(int32_t result) {
  std::vector<uint8_t> out(4);
  base::ByteStream::WriteInt32At(out.data(), 0, result);
  return out;
}

KeepaliveLoginRequest ParseKeepaliveLoginRequest(const uint8_t* body,
                                                 size_t length) {
  base::ByteStream stream(body, length);
  KeepaliveLoginRequest request;
  request.Read(stream);
  return request;
}

int32_t ParseKeepaliveLoginAnswer(const uint8_t* body, size_t length) {
  base::ByteStream stream(body, length);
  int32_t result = 0;
  stream >> result;
  return result;
}

}  // namespace common
