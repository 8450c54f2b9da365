#include "meeting/conference/common/business/client_business_module.h"

#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/logging.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "net/host_port_pair.h"

namespace conf {

namespace {

// The handler's one-second tick.
constexpr int32_t kTickTimerId = 0;
constexpr base::TimeDelta kTickInterval = base::TimeDelta::FromSeconds(1);
// The business session's context value, also the high word of the
// context of resolutions and tests.
constexpr int32_t kBusinessContext = 10;
// The business session's timer of its own that sends the keep-alive.
constexpr int32_t kBusinessKeepAliveTimerId = 0;
// Reliable-UDP sessions of the business connection.
constexpr int kBusinessReliableUdpKind = 0;

}  // namespace

BusinessResolvedHost::BusinessResolvedHost() = default;
BusinessResolvedHost::BusinessResolvedHost(const BusinessResolvedHost&) =
    default;
BusinessResolvedHost::~BusinessResolvedHost() = default;

ClientBusinessModule::ClientBusinessModule(BasicConfSharedData* shared_data,
                                           const BusinessSettings& settings)
    : shared_data_(shared_data),
      handler_(shared_data,
               this,
               base::DefaultTickClock::GetInstance(),
               settings) {}

ClientBusinessModule::~ClientBusinessModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (facets_)
    OnUninitialize();
}

void ClientBusinessModule::OnInitialize(aio::IoEService* service,
                                        aio::ServiceCallbacks* callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Unretained: the service and its callbacks end with OnUninitialize,
  // which comes before the module goes.
  callbacks->on_timer = base::BindRepeating(
      &ClientBusinessModule::OnServiceTimer, base::Unretained(this));
  callbacks->on_host_resolved = base::BindRepeating(
      &ClientBusinessModule::OnServiceHostResolved, base::Unretained(this));
  callbacks->on_test_result = base::BindRepeating(
      &ClientBusinessModule::OnServiceTestResult, base::Unretained(this));
  callbacks->on_stream_pdu = base::BindRepeating(
      &ClientBusinessModule::OnServicePdu, base::Unretained(this));
  callbacks->on_receive_timeout = base::BindRepeating(
      &ClientBusinessModule::OnServiceReceiveTimeout, base::Unretained(this));
  callbacks->on_session_timer = base::BindRepeating(
      &ClientBusinessModule::OnServiceSessionTimer, base::Unretained(this));
  callbacks->on_connected = base::BindRepeating(
      &ClientBusinessModule::OnServiceConnected, base::Unretained(this));
  callbacks->on_session_error = base::BindRepeating(
      &ClientBusinessModule::OnServiceSessionError, base::Unretained(this));
  service_ = service;
  facets_ = std::make_unique<aio::ServiceFacets>(service);
  service_->SetTimer(kTickTimerId, kTickInterval, 0, false, false);
}

void ClientBusinessModule::OnUninitialize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  handler_.Stop();
  // No session outlives the service that made it.
  Close();
  if (service_)
    service_->KillTimer(kTickTimerId);
  facets_.reset();
  service_ = nullptr;
}

uint64_t ClientBusinessModule::ContextValue() const {
  const int32_t conference_id = static_cast<int32_t>(
      shared_data_->GetOwnAttendee().Get().base().conf_id());
  return (static_cast<uint64_t>(kBusinessContext) << 32) |
         static_cast<uint32_t>(conference_id);
}

bool ClientBusinessModule::IsBusinessSession(const SessionRef& session) const {
  return session && to_server_session_.session() &&
         session->IsSameSession(to_server_session_.session());
}

int32_t ClientBusinessModule::ResolveHosts(
    const std::vector<std::string>& hosts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!service_ || hosts.empty())
    return -1;
  return service_->HostResolve(hosts, ContextValue());
}

void ClientBusinessModule::CancelResolve(int32_t request_id) {
  if (service_)
    service_->CancelHostResolve(request_id);
}

int32_t ClientBusinessModule::StartSpeedTest(
    const std::vector<BusinessServer>& servers,
    int32_t rounds,
    int32_t size,
    bool udp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!service_ || servers.empty())
    return -1;
  std::vector<aio::TestAddress> addresses;
  for (const BusinessServer& server : servers) {
    aio::TestAddress address;
    address.host = server.address;
    address.port = server.port & 0xFFFF;
    addresses.push_back(std::move(address));
  }
  return service_->StartTestRequest(
      addresses, rounds, size,
      udp ? aio::kTestProtocolUdp : aio::kTestProtocolTcp, ContextValue());
}

void ClientBusinessModule::CancelSpeedTest(int32_t test_id) {
  if (service_ && test_id != -1)
    service_->CancelTestRequest(test_id);
}

bool ClientBusinessModule::Connect(const BusinessServer& server, bool udp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!facets_)
    return false;
  SessionRef session;
  if (udp && facets_->reliable_udp_factory()) {
    session = facets_->reliable_udp_factory()->CreateSession(
        true, kBusinessReliableUdpKind);
  } else if (!udp && facets_->native_factory()) {
    session = facets_->native_factory()->CreateSession(0, true);
  }
  if (!session) {
    LOG(INFO) << "business_mgr ConnectAccessServer error "
                 "to_server_session_->GetSession()=null Address="
              << server.address;
    return false;
  }
  to_server_session_.SetSession(session);
  const int result = session->Connect(
      net::HostPortPair(server.address,
                        static_cast<uint16_t>(server.port & 0xFFFF)),
      base::TimeDelta::FromMilliseconds(kBusinessConnectTimeoutMs));
  if (result != 0 && result != -1) {
    LOG(INFO) << "business_mgr ConnectAccessServer connect error " << result
              << " Address=" << server.address;
    to_server_session_.Close();
    return false;
  }
  to_server_session_.Attach(kBusinessContext, ContextValue() & 0xFFFFFFFF, 0);
  to_server_session_.state = common::kWrapperConnecting;
  return true;
}

bool ClientBusinessModule::Send(uint16_t command,
                                const std::string& packet,
                                int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const SessionRef& session = to_server_session_.session();
  if (!session || packet.size() < 8)
    return false;
  return session->SendBytes(command, packet.data(),
                            static_cast<int>(packet.size() - 8), flags) == 0;
}

void ClientBusinessModule::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (to_server_session_.session())
    to_server_session_.Close();
}

std::string ClientBusinessModule::LocalAddresses() {
  std::vector<net::IPAddress> addresses;
  GetLocalAddresses(&addresses, 0);
  std::string text;
  for (const net::IPAddress& address : addresses) {
    if (!text.empty())
      text += ";";
    text += "[" + address.ToString() + "]:0";
  }
  return text;
}

void ClientBusinessModule::OnServiceTimer(int32_t id, const uint64_t&) {
  if (id == kTickTimerId)
    handler_.OnTimer();
}

void ClientBusinessModule::OnServiceHostResolved(
    int32_t id,
    const std::vector<aio::ResolvedHost>& results,
    const uint64_t&) {
  std::vector<BusinessResolvedHost> hosts;
  for (const aio::ResolvedHost& result : results) {
    BusinessResolvedHost host;
    host.error = result.error;
    host.host = result.host;
    for (const net::IPAddress& address : result.addresses)
      host.addresses.push_back(address.ToString());
    hosts.push_back(std::move(host));
  }
  handler_.OnHostResolved(id, hosts);
}

void ClientBusinessModule::OnServiceTestResult(
    int32_t id,
    const std::vector<aio::TestResult>& results,
    int32_t best,
    const uint64_t&,
    int32_t code) {
  std::vector<BusinessTestResult> converted;
  for (const aio::TestResult& result : results) {
    BusinessTestResult out;
    out.sent = result.sent;
    out.lost = result.lost;
    out.round_trip_ms = result.lost < result.sent ? result.avg_ms : 0;
    out.server.address = result.address.host;
    out.server.port = result.address.port;
    converted.push_back(std::move(out));
  }
  handler_.OnTestSpeed(id, converted, best, code);
}

void ClientBusinessModule::OnServicePdu(const SessionRef& session,
                                        uint16_t command,
                                        const uint8_t* body,
                                        uint32_t* length) {
  // A late message of a replaced session asks for nothing more.
  if (!IsBusinessSession(session))
    return;
  // Held here: the handler may close the session while it handles this.
  const SessionRef keep = session;
  handler_.OnPdu(command, body, *length);
  // A session the handler closed meanwhile reads nothing more.
  if (IsBusinessSession(keep))
    keep->NeedMoreData(8, 0);
}

void ClientBusinessModule::OnServiceReceiveTimeout(const SessionRef& session) {
  if (IsBusinessSession(session))
    handler_.OnUnrecvTimer();
}

void ClientBusinessModule::OnServiceSessionTimer(const SessionRef& session,
                                                 int32_t id) {
  if (id == kBusinessKeepAliveTimerId && IsBusinessSession(session))
    handler_.OnKeepAliveTimer();
}

void ClientBusinessModule::OnServiceConnected(int32_t result,
                                              const SessionRef& session) {
  if (!IsBusinessSession(session))
    return;
  if (result == 0 || result == -1) {
    session->SetReceiveTimeout(
        base::TimeDelta::FromMilliseconds(kBusinessReceiveTimeoutMs));
    // On its period, not on send idleness (see the header).
    session->SetTimer(kBusinessKeepAliveTimerId,
                      base::TimeDelta::FromMilliseconds(kBusinessKeepAliveMs),
                      false, false);
    session->NeedMoreData(8, 0);
    session->RegTrafficStatistics();
    to_server_session_.state = common::kWrapperLoginSent;
  }
  handler_.OnConnect(result);
}

void ClientBusinessModule::OnServiceSessionError(int32_t error,
                                                 const SessionRef& session) {
  if (IsBusinessSession(session))
    handler_.OnError(error);
}

}  // namespace conf
