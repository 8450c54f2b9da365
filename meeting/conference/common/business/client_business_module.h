// The business module as the network engine sees it: an aio service
// handler (registered by the module hub as service 11, without a thread of
// its own) that owns the business handler and is its connector. It turns
// the service's events (the one-second timer, host names resolved, speed
// test reports, the business session's connect, errors, time-outs and
// messages) into the handler's operations, and the handler's resolutions,
// tests, connects and sends into service and session calls. Events of a
// session other than the current business session are dropped.
//
// The keep-alive (582) goes out every 5 s on a session timer, however busy
// the send side is: the server may send nothing but its answers, and a
// session that only sends would otherwise meet the 30 s receive time-out.
//
// Lives on the thread that registers it (the UI thread): the engine runs
// every callback of a service without a thread there, and every operation
// of the handler is called there too.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_CLIENT_BUSINESS_MODULE_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_CLIENT_BUSINESS_MODULE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "core/aio/handler.h"
#include "core/aio/service_facets.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/conference/common/business/business_connection.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

// The network service id of the business module.
constexpr uint8_t kBusinessServiceId = 11;
constexpr int kBusinessMaxSessions = 64;

class ClientBusinessModule : public aio::Handler, public BusinessConnector {
 public:
  // `shared_data` outlives the module.
  ClientBusinessModule(BasicConfSharedData* shared_data,
                       const BusinessSettings& settings);
  ClientBusinessModule(const ClientBusinessModule&) = delete;
  ClientBusinessModule& operator=(const ClientBusinessModule&) = delete;
  ~ClientBusinessModule();

  BusinessHandler* handler() { return &handler_; }
  bool initialized() const { return facets_ != nullptr; }

  // aio::Handler:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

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
  std::string LocalAddresses() override;

 private:
  using SessionRef = scoped_refptr<aio::Session>;

  bool IsBusinessSession(const SessionRef& session) const;
  uint64_t ContextValue() const;

  void OnServiceTimer(int32_t id, const uint64_t& value);
  void OnServiceHostResolved(int32_t id,
                             const std::vector<aio::ResolvedHost>& results,
                             const uint64_t& user_data);
  void OnServiceTestResult(int32_t id,
                           const std::vector<aio::TestResult>& results,
                           int32_t best,
                           const uint64_t& user_data,
                           int32_t code);
  void OnServicePdu(const SessionRef& session,
                    uint16_t command,
                    const uint8_t* body,
                    uint32_t* length);
  void OnServiceReceiveTimeout(const SessionRef& session);
  // The business session's keep-alive period came round.
  void OnServiceSessionTimer(const SessionRef& session, int32_t id);
  void OnServiceConnected(int32_t result, const SessionRef& session);
  void OnServiceSessionError(int32_t error, const SessionRef& session);

  BasicConfSharedData* const shared_data_;
  aio::IoEService* service_ = nullptr;
  std::unique_ptr<aio::ServiceFacets> facets_;
  common::AioSessionWrapper to_server_session_;
  BusinessHandler handler_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_CLIENT_BUSINESS_MODULE_H_
