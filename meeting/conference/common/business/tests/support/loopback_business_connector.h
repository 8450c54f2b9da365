// A business connector for tests: one real TCP connection on loopback to
// the test access server, whose events the test hands to the handler when
// it wants them (no thread of its own). It stands in for the engine
// session: it keeps the 5 s send-idle timer on the test's clock.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/business/business_connection.h"
#include "meeting/conference/common/business/business_handler.h"
#include "tests/server/tests/support/wire_client.h"

namespace conf {

class LoopbackBusinessConnector : public BusinessConnector {
 public:
  explicit LoopbackBusinessConnector(base::SimpleTestTickClock* clock);
  ~LoopbackBusinessConnector() override;

  void set_handler(BusinessHandler* handler) { handler_ = handler; }
  // Makes the next sends fail as a broken session would.
  void set_fail_sends(bool fail) { fail_sends_ = fail; }

  // BusinessConnector:
  bool Connect(const std::string& address, int32_t port) override;
  bool Send(uint16_t command, const std::string& packet, int flags) override;
  void Close() override;
  std::string LocalAddresses() override { return "[127.0.0.1]:0"; }

  // Hands a pending connect outcome to the handler; false when none.
  bool DeliverConnect();
  // Waits for the next message `command` and hands it to the handler.
  bool Deliver(uint16_t command);
  // True when no message `command` arrives for a short while.
  bool Silent(uint16_t command);
  // Waits until the server closed the connection, then reports the error
  // to the handler as the session would.
  bool DeliverServerClose();
  // Advances the clock by `seconds` one second at a time: the session's
  // send-idle timer, then the handler's tick.
  void AdvanceSeconds(int seconds);

  // Commands sent, in order, with the port they went to.
  const std::vector<uint16_t>& sent() const { return sent_; }
  const std::vector<int32_t>& connected_ports() const {
    return connected_ports_;
  }
  // The last entry request's packet.
  const std::string& last_entry_packet() const { return last_entry_packet_; }
  bool connected() const { return client_ != nullptr; }

 private:
  base::SimpleTestTickClock* const clock_;
  BusinessHandler* handler_ = nullptr;
  std::unique_ptr<testserver::WireClient> client_;
  bool pending_connect_ = false;
  int32_t pending_result_ = 0;
  bool fail_sends_ = false;
  base::TimeTicks last_send_;
  std::vector<uint16_t> sent_;
  std::vector<int32_t> connected_ports_;
  std::string last_entry_packet_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_LOOPBACK_BUSINESS_CONNECTOR_H_
