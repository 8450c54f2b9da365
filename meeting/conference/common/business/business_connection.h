// What the business handler needs of the network below it: a connector
// that opens the one business session to an access server and the session
// it opens. The session's events (connected, error, nothing received for
// the receive time-out, nothing sent for the keep-alive time, a received
// message) are handed to the handler's On... operations by whoever owns
// the session, on the handler's thread.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_

#include <cstdint>
#include <string>

namespace conf {

// Receive time-out and keep-alive time the session is asked for.
constexpr int32_t kBusinessReceiveTimeoutMs = 30000;
constexpr int32_t kBusinessKeepAliveMs = 5000;

// Send flag asking the engine to compress the body.
constexpr int kSendCompressed = 1;

class BusinessConnector {
 public:
  virtual ~BusinessConnector() = default;

  // Starts connecting to `address`:`port`; the outcome comes later through
  // BusinessHandler::OnConnect (it may come before this returns). False
  // when no attempt could be started.
  virtual bool Connect(const std::string& address, int32_t port) = 0;
  // `packet` is 8 bytes of header room followed by the body. False when
  // the message could not be handed to the session.
  virtual bool Send(uint16_t command, const std::string& packet, int flags) = 0;
  // Closes the session; no event of it reaches the handler afterwards.
  virtual void Close() = 0;
  // Local addresses as the entry request lists them.
  virtual std::string LocalAddresses() = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_
