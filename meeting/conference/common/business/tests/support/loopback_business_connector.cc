#include "meeting/conference/common/business/tests/support/loopback_business_connector.h"

#include <arpa/inet.h>

#include <utility>

#include "net/net_errors.h"

namespace conf {

namespace {

bool IsLoopbackLiteral(const std::string& host) {
  in_addr address;
  return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

}  // namespace

LoopbackBusinessConnector::LoopbackBusinessConnector(
    base::SimpleTestTickClock* clock)
    : clock_(clock) {}

LoopbackBusinessConnector::~LoopbackBusinessConnector() = default;

int32_t LoopbackBusinessConnector::ResolveHosts(
    const std::vector<std::string>& hosts) {
  resolutions_.push_back(hosts);
  pending_resolve_ = PendingResolve{next_id_++, hosts};
  return pending_resolve_->id;
}

void LoopbackBusinessConnector::CancelResolve(int32_t request_id) {
  if (pending_resolve_ && pending_resolve_->id == request_id)
    pending_resolve_.reset();
}

int32_t LoopbackBusinessConnector::StartSpeedTest(
    const std::vector<BusinessServer>& servers,
    int32_t rounds,
    int32_t,
    bool udp) {
  SpeedTest test;
  test.servers = servers;
  test.rounds = rounds;
  test.udp = udp;
  speed_tests_.push_back(test);
  pending_test_ = PendingTest{next_id_++, std::move(test)};
  return pending_test_->id;
}

void LoopbackBusinessConnector::CancelSpeedTest(int32_t test_id) {
  if (pending_test_ && pending_test_->id == test_id)
    pending_test_.reset();
}

bool LoopbackBusinessConnector::Connect(const BusinessServer& server,
                                        bool udp) {
  if (server.port <= 0 || server.port > 0xFFFF)
    return false;
  if (udp && udp_answered_without_session_)
    return false;
  pending_connect_ = true;
  pending_result_ = net::ERR_CONNECTION_REFUSED;
  // Every 127.x address stands for the loopback servers' 127.0.0.1.
  if (!udp && IsLoopbackLiteral(server.address) &&
      server.address.rfind("127.", 0) == 0) {
    client_ = std::make_unique<testserver::WireClient>();
    if (client_->Connect(static_cast<uint16_t>(server.port))) {
      pending_result_ = 0;
      connected_ports_.push_back(server.port);
    } else {
      client_.reset();
    }
  }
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
    last_packet_ = packet;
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

bool LoopbackBusinessConnector::Pump() {
  bool any = false;
  while (PumpOne())
    any = true;
  return any;
}

bool LoopbackBusinessConnector::PumpOne() {
  {
    if (pending_resolve_) {
      const PendingResolve resolve = std::move(*pending_resolve_);
      pending_resolve_.reset();
      std::vector<BusinessResolvedHost> results;
      for (const std::string& host : resolve.hosts) {
        BusinessResolvedHost result;
        result.host = host;
        if (host == "localhost" || IsLoopbackLiteral(host))
          result.addresses.push_back(host == "localhost" ? "127.0.0.1" : host);
        else
          result.error = net::ERR_NAME_NOT_RESOLVED;
        results.push_back(std::move(result));
      }
      handler_->OnHostResolved(resolve.id, results);
    } else if (pending_test_) {
      const PendingTest test = std::move(*pending_test_);
      pending_test_.reset();
      std::vector<BusinessTestResult> results;
      for (const BusinessServer& server : test.test.servers) {
        BusinessTestResult result;
        result.sent = test.test.rounds;
        const bool udp_lost = test.test.udp && !udp_answered_without_session_;
        result.lost = (udp_lost || server.port == unreachable_port_)
                          ? test.test.rounds
                          : 0;
        result.round_trip_ms = 1 + static_cast<double>(results.size());
        result.server = server;
        results.push_back(std::move(result));
      }
      // The first server that answered, else the first.
      int32_t best = 0;
      for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].lost < results[i].sent) {
          best = static_cast<int32_t>(i);
          break;
        }
      }
      handler_->OnTestSpeed(test.id, results, results.empty() ? -1 : best, 0);
    } else if (pending_connect_) {
      pending_connect_ = false;
      handler_->OnConnect(pending_result_);
    } else {
      return false;
    }
  }
  return true;
}

void LoopbackBusinessConnector::PumpUntilConnected() {
  Pump();
  for (int i = 0;
       i < 5 && !client_ && handler_->entry_state() == kEntryEntering &&
       handler_->session_state() == kBusinessSessionNone;
       ++i) {
    AdvanceSeconds(1);
  }
}

bool LoopbackBusinessConnector::Deliver(uint16_t command) {
  PumpUntilConnected();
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
    Pump();
    clock_->Advance(base::TimeDelta::FromSeconds(1));
    if (client_ &&
        clock_->NowTicks() - last_send_ >=
            base::TimeDelta::FromMilliseconds(kBusinessKeepAliveMs)) {
      last_send_ = clock_->NowTicks();
      handler_->OnKeepAliveTimer();
    }
    handler_->OnTimer();
    Pump();
  }
}

}  // namespace conf
