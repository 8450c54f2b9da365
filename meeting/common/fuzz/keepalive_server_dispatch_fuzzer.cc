// The keep-alive login server's command dispatch and login state on one
// accepted session, fed whatever messages a peer chooses: it never fails,
// keeps at most the one peer, and hands data on only after a login it
// accepted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "core/aio/session.h"
#include "core/jbase/byte_stream.h"
#include "meeting/common/keepalive_login_protocol.h"
#include "meeting/common/keepalive_server_connection_handle_module.h"

namespace {

class Peers : public common::KeepaliveLoginValidator,
              public common::KeepalivePeerListener {
 public:
  bool AcceptsClient(int32_t local_id) override { return local_id % 3 != 0; }
  bool IsMainServer(int32_t peer_id) override { return peer_id % 2 == 0; }
  void OnPeerLoggedIn(int32_t,
                      const std::string&,
                      const std::string&) override {}
  void OnPeerDisconnected(int32_t, const std::string&) override {}
  void OnPeerData(int32_t, const uint8_t*, int32_t length) override {
    if (!logged_in || length < 0)
      __builtin_trap();
  }
  // Set once the fuzzer has sent a login the validator accepts.
  bool logged_in = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logging::SetMinLogLevel(logging::LOG_FATAL);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Peers peers;
  common::KeepaliveServerConnectionHandleModule module(&peers, &peers);
  module.Initialize(nullptr, nullptr);
  // A session without a socket: answers are refused, the state still moves.
  auto session =
      base::MakeRefCounted<aio::Session>(nullptr, 0x01000005u, nullptr, true);
  aio::ServiceCallbacks* callbacks = module.GetCallbacks();
  callbacks->on_accepted.Run(session, nullptr, nullptr);
  // Messages: {command % 4, body length, body}.
  size_t at = 0;
  while (at + 2 <= size) {
    const uint16_t command = data[at] % 4;
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at)
      length = size - at;
    if (command == common::kLoginRequestCommand) {
      try {
        const common::KeepaliveLoginRequest request =
            common::ParseKeepaliveLoginRequest(data + at, length);
        if (peers.AcceptsClient(request.local_id) &&
            peers.IsMainServer(request.peer_id)) {
          peers.logged_in = true;
        }
      } catch (base::ByteStream::Exception* e) {
        delete e;
      }
    }
    uint32_t n = static_cast<uint32_t>(length);
    callbacks->on_stream_pdu.Run(session, command, data + at, &n);
    at += length;
    if (module.peer_count() > 1)
      __builtin_trap();
  }
  callbacks->on_session_error.Run(-100, session);
  if (module.peer_count() != 0)
    __builtin_trap();
  module.Uninitialize();
  return 0;
}
