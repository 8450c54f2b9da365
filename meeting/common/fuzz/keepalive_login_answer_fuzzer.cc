// Login answers and login requests as they arrive from a peer: either they
// parse, or they fail with the byte stream's exception; nothing else.
#include <cstddef>
#include <cstdint>

#include "core/jbase/byte_stream.h"
#include "meeting/common/keepalive_login_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const int32_t answer = common::ParseKeepaliveLoginAnswer(data, size);
    const auto bytes = common::EncodeKeepaliveLoginAnswer(answer);
    if (bytes.size() != 4)
      __builtin_trap();
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  try {
    const common::KeepaliveLoginRequest request =
        common::ParseKeepaliveLoginRequest(data, size);
    if (request.login_text.size() > size)
      __builtin_trap();
    common::EncodeKeepaliveLoginRequest(request);
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  return 0;
}
