// A business connector for tests: one real TCP connection on loopback to
// the test access server, whose events the test hands to the handler when
// it wants them (no thread of its own). It stands in for the engine
// service: host names resolve at once ("localhost" and IP literals), a
// speed test over UDP loses every probe (the test servers speak TCP only)
// and one over TCP gets every probe back, every 127.x address reaches the
// servers' 127.0.0.1 (so that a list can name two servers by address), and
// it keeps the session's 5 s send-idle timer on the test's clock.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/business/business_connection.h"
#include "meeting/conference/common/business/business_handler.h"
#include "tests/server/tests/support/wire_client.h"

namespace conf {

class LoopbackBusinessConnector : public BusinessConnector {
 public:
  // One speed test the handler asked for.
  struct SpeedTest {
    std::vector<BusinessServer> servers;
    int32_t rounds = 0;
    bool udp = false;
  };

  explicit LoopbackBusinessConnector(base::SimpleTestTickClock* clock);
  ~LoopbackBusinessConnector() override;

  void set_handler(BusinessHandler* handler) { handler_ = handler; }
  // Makes the next sends fail as a broken session would.
  void set_fail_sends(bool fail) { fail_sends_ = fail; }
  // Probes of this port are all lost, over TCP too.
  void set_unreachable_port(int32_t port) { unreachable_port_ = port; }
  // Reliable-UDP probes are answered, as by a server that serves reliable
  // UDP, but no reliable-UDP session can be made, as in the engine, which
  // has no drive for the business channel's kind.
  void set_udp_answered_without_session(bool on) {
    udp_answered_without_session_ = on;
  }

  // BusinessConnector:
  int32_t ResolveHosts(const std::vector<std::string>& hosts) override;
  void CancelResolve(int32_t request_id) override;
  int32_t StartSpeedTest(const std::vector<BusinessServer>& servers,
                         int32_t rounds,
                         int32_t size,
                         bool udp) override;
  void CancelSpeedTest(int32_t test_id) override;
  bool Connect(const BusinessServer& server, bool udp) override;
  bool Send(uint16_t command, const std::string& packet, int flags) override;
  void Close() override;
  std::string LocalAddresses() override { return "[127.0.0.1]:0"; }

  // Hands every pending answer (resolution, test, connect outcome) to the
  // handler, in that order, until none is left; false when there was none.
  bool Pump();
  // Hands over only the first pending answer; false when there was none.
  bool PumpOne();
  // Pumps, and while the handler enters without a connection and nothing
  // is pending, lets the clock tick (at most five seconds), so that a
  // selection after a lost test runs.
  void PumpUntilConnected();
  // PumpUntilConnected, then waits for the next message `command` and
  // hands it to the handler.
  bool Deliver(uint16_t command);
  // True when no message `command` arrives for a short while.
  bool Silent(uint16_t command);
  // Waits until the server closed the connection, then reports the error
  // to the handler as the session would.
  bool DeliverServerClose();
  // Advances the clock by `seconds` one second at a time: pending answers,
  // the session's send-idle timer, then the handler's tick.
  void AdvanceSeconds(int seconds);

  // Commands sent, in order.
  const std::vector<uint16_t>& sent() const { return sent_; }
  const std::vector<int32_t>& connected_ports() const {
    return connected_ports_;
  }
  const std::vector<SpeedTest>& speed_tests() const { return speed_tests_; }
  const std::vector<std::vector<std::string>>& resolutions() const {
    return resolutions_;
  }
  // The last packet sent, header room and body.
  const std::string& last_packet() const { return last_packet_; }
  // The last entry request's packet.
  const std::string& last_entry_packet() const { return last_entry_packet_; }
  bool connected() const { return client_ != nullptr; }

 private:
  struct PendingResolve {
    int32_t id;
    std::vector<std::string> hosts;
  };
  struct PendingTest {
    int32_t id;
    SpeedTest test;
  };

  base::SimpleTestTickClock* const clock_;
  BusinessHandler* handler_ = nullptr;
  std::unique_ptr<testserver::WireClient> client_;
  bool pending_connect_ = false;
  int32_t pending_result_ = 0;
  std::optional<PendingResolve> pending_resolve_;
  std::optional<PendingTest> pending_test_;
  int32_t next_id_ = 1;
  int32_t unreachable_port_ = -1;
  bool fail_sends_ = false;
  bool udp_answered_without_session_ = false;
  base::TimeTicks last_send_;
  std::vector<uint16_t> sent_;
  std::vector<int32_t> connected_ports_;
  std::vector<SpeedTest> speed_tests_;
  std::vector<std::vector<std::string>> resolutions_;
  std::string last_entry_packet_;
  std::string last_packet_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_
