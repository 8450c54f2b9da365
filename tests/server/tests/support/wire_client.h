// A client of the conference servers written from the message tables: one
// blocking TCP connection on loopback that frames messages itself (8-byte
// header with its checksum, single pieces) and builds the clients' request
// bodies. Tests use it to talk to the servers the way the conference
// client does, and to send what no client should.
#ifndef TESTS_SERVER_TESTS_SUPPORT_WIRE_CLIENT_H_
#define TESTS_SERVER_TESTS_SUPPORT_WIRE_CLIENT_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/time.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "tests/server/wire.h"

namespace testserver {

struct WireMessage {
  uint16_t command = 0;
  std::string body;
};

class WireClient {
 public:
  WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;
  ~WireClient();

  bool Connect(uint16_t port);
  void Disconnect();

  // One message, in as many pieces as its body needs.
  bool Send(uint16_t command, const BodyWriter& body);
  // The same with the body compressed, as clients send the entry request.
  bool SendCompressed(uint16_t command, const BodyWriter& body);
  // Bytes exactly as given.
  bool SendRaw(const std::string& bytes);

  // The next message with `command`, waiting up to `timeout`; messages of
  // other commands that arrive first are kept for later calls.
  std::optional<WireMessage> Expect(
      uint16_t command,
      base::TimeDelta timeout = base::TimeDelta::FromSeconds(10));
  // True when no message with `command` arrives within `timeout`.
  bool Silent(uint16_t command,
              base::TimeDelta timeout = base::TimeDelta::FromMilliseconds(300));
  // True once the server closed the connection (within `timeout`).
  bool WaitClosed(base::TimeDelta timeout = base::TimeDelta::FromSeconds(10));

 private:
  bool SendPieces(uint16_t command, const std::string& body, uint8_t flags);
  // Reads one message into the kept list; false on time-out or close.
  bool ReadOne(base::TimeTicks deadline);
  bool ReadExact(void* out, size_t n, base::TimeTicks deadline);

  int fd_ = -1;
  bool closed_ = false;
  std::deque<WireMessage> kept_;
};

// An attendee record as a client enters with it.
conf::ConfAttendee MakeAttendee(const std::string& account,
                                uint32_t conference_id,
                                const std::string& name = std::string());

// The body of entry request 576.
BodyWriter EntryRequest(const conf::ConfAttendee& attendee,
                        const std::string& token,
                        const std::string& password_digest);

// The body of a data-server login request.
BodyWriter DataLogin(const conf::ConfAttendeeBase& identity,
                     uint32_t server_id,
                     int32_t channel,
                     const std::string& proof);

}  // namespace testserver

#endif  // TESTS_SERVER_TESTS_SUPPORT_WIRE_CLIENT_H_
