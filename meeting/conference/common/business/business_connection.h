// What the business handler needs of the network below it: host
// resolution, the speed test that picks an access server, and the one
// business session to the chosen server. Every answer and session event
// (host names resolved, a test's report, connected, error, nothing
// received for the receive time-out, nothing sent for the keep-alive time,
// a received message) is handed to the handler's On... operations by
// whoever owns the connector, on the handler's thread, and only for the
// current session: events of a session the connector closed never reach
// the handler.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_

#include <cstdint>
#include <string>
#include <vector>

namespace conf {

// Receive time-out and keep-alive time the session is asked for.
constexpr int32_t kBusinessReceiveTimeoutMs = 30000;
constexpr int32_t kBusinessKeepAliveMs = 5000;
// Time limit of one connect.
constexpr int32_t kBusinessConnectTimeoutMs = 20000;

// Send flag asking the engine to compress the body.
constexpr int kSendCompressed = 1;

// One access-server address: the address text and its port.
struct BusinessServer {
  std::string address;
  int32_t port = 0;
};

// The addresses one host name resolved to (as texts), or an error.
struct BusinessResolvedHost {
  BusinessResolvedHost();
  BusinessResolvedHost(const BusinessResolvedHost&);
  ~BusinessResolvedHost();

  int32_t error = 0;
  std::string host;
  std::vector<std::string> addresses;
};

// A speed test's result for one tested server.
struct BusinessTestResult {
  int32_t sent = 0;
  int32_t lost = 0;
  // Mean round trip in milliseconds.
  double round_trip_ms = 0;
  BusinessServer server;
};

class BusinessConnector {
 public:
  virtual ~BusinessConnector() = default;

  // Starts resolving `hosts`; the answer comes through
  // BusinessHandler::OnHostResolved with the id returned here. -1 when no
  // resolution could be started.
  virtual int32_t ResolveHosts(const std::vector<std::string>& hosts) = 0;
  virtual void CancelResolve(int32_t request_id) = 0;
  // Starts a speed test of `servers` (`rounds` probes of up to `size`
  // bytes each, over UDP when `udp`); the report comes through
  // BusinessHandler::OnTestSpeed with the id returned here. -1 when no
  // test could be started.
  virtual int32_t StartSpeedTest(const std::vector<BusinessServer>& servers,
                                 int32_t rounds,
                                 int32_t size,
                                 bool udp) = 0;
  virtual void CancelSpeedTest(int32_t test_id) = 0;
  // Starts connecting the business session to `server`, over reliable UDP
  // when `udp`; the outcome comes later through BusinessHandler::OnConnect
  // (never before this returns). False when no attempt could be started.
  virtual bool Connect(const BusinessServer& server, bool udp) = 0;
  // `packet` is 8 bytes of header room followed by the body. False when
  // the message could not be handed to the session.
  virtual bool Send(uint16_t command, const std::string& packet, int flags) = 0;
  // Closes the session; no event of it reaches the handler afterwards.
  virtual void Close() = 0;
  // Local addresses as the entry request lists them ("[A]:0;[B]:0").
  virtual std::string LocalAddresses() = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_CONNECTION_H_
