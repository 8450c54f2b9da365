#include "meeting/conference/common/business/tests/support/loopback_business_connector.h"

#include "net/net_errors.h"

namespace conf {

LoopbackBusinessConnector::LoopbackBusinessConnector(
    base::SimpleTestTickClock* clock)
    : clock_(clock) {}

LoopbackBusinessConnector::~LoopbackBusinessConnector() = default;

bool LoopbackBusinessConnector::Connect(const std::string& address,
                                        int32_t port) {
  if (address != "127.0.0.1" || port <= 0 || port > 0xFFFF)
    return false;
  client_ = std::make_unique<testserver::WireClient>();
  pending_connect_ = true;
  pending_result_ = client_->Connect(static_cast<uint16_t>(port))
                        ? 0
                        : net::ERR_CONNECTION_REFUSED;
  if (pending_result_ != 0)
    client_.reset();
  else
    connected_ports_.push_back(port);
  last_send_ = clock_->NowTicks();
  return true;
}

bool LoopbackBusinessConnector::Send(uint16_t command,
                                     const std::string& packet,
                                     int flags) {
  if (!client_ || fail_sends_ || packet.size() < 8)
    return false;
  testserver::BodyWriter body;
  body.Raw(packet.data() + 8, packet.size() - 8);
  const bool ok = (flags & kSendCompressed)
                      ? client_->SendCompressed(command, body)
                      : client_->Send(command, body);
  if (ok) {
    sent_.push_back(command);
    last_send_ = clock_->NowTicks();
    if (command == kCmdEntryRequest)
      last_entry_packet_ = packet;
  }
  return ok;
}

void LoopbackBusinessConnector::Close() {
  client_.reset();
  pending_connect_ = false;
}

bool LoopbackBusinessConnector::DeliverConnect() {
  if (!pending_connect_)
    return false;
  pending_connect_ = false;
  handler_->OnConnect(pending_result_);
  return true;
}

bool LoopbackBusinessConnector::Deliver(uint16_t command) {
  DeliverConnect();
  if (!client_)
    return false;
  std::optional<testserver::WireMessage> message = client_->Expect(command);
  if (!message)
    return false;
  handler_->OnPdu(command,
                  reinterpret_cast<const uint8_t*>(message->body.data()),
                  message->body.size());
  return true;
}

bool LoopbackBusinessConnector::Silent(uint16_t command) {
  return !client_ || client_->Silent(command);
}

bool LoopbackBusinessConnector::DeliverServerClose() {
  if (!client_ || !client_->WaitClosed())
    return false;
  handler_->OnError(net::ERR_CONNECTION_RESET);
  return true;
}

void LoopbackBusinessConnector::AdvanceSeconds(int seconds) {
  for (int i = 0; i < seconds; ++i) {
    clock_->Advance(base::TimeDelta::FromSeconds(1));
    if (client_ &&
        clock_->NowTicks() - last_send_ >=
            base::TimeDelta::FromMilliseconds(kBusinessKeepAliveMs)) {
      last_send_ = clock_->NowTicks();
      handler_->OnKeepAliveTimer();
    }
    handler_->OnTimer();
  }
}

}  // namespace conf
