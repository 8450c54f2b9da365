// A stand-in for an upgrade-centre server: an engine of its own listening on
// 127.0.0.1, which answers keep-alive logins with the real login module and
// answers each upgrade request (command 4034) as its mode says. It runs on
// its service's own thread; the test thread sets it up and reads what it
// saw through the thread-safe accessors.
#ifndef MEETING_CP_UPGRADE_TESTS_SUPPORT_UPGRADE_RESPONDER_H_
#define MEETING_CP_UPGRADE_TESTS_SUPPORT_UPGRADE_RESPONDER_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/shared_data.h"
#include "meeting/common/keepalive_server_connection_handle_module.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_upgrade {
namespace test {

// Engine options with only the completion-port drive.
aio::EngineOptions NativeOnlyOptions();

enum class ResponderMode {
  // Answers with the configured answer.
  kAnswer,
  // Closes the connection instead of answering.
  kClose,
  // Sends an answer whose message does not parse (a good first field, then
  // an invalid field key), then the configured answer.
  kGarbageThenAnswer,
  // Sends an answer whose length prefix claims more than the body holds,
  // then the configured answer.
  kTruncatedThenAnswer,
  // Sends a request (4034) to the client, then the configured answer.
  kRequestThenAnswer,
  // Reads the request and never answers anything again.
  kSilent,
};

class UpgradeResponder : public aio::Handler,
                         public common::KeepaliveLoginValidator {
 public:
  explicit UpgradeResponder(ResponderMode mode);
  ~UpgradeResponder() override;

  // Opens the listening session; the port, or 0 on failure.
  uint16_t Listen();

  void set_answer(const cp_handler::ClientToUC_GetUpgradeInfoRespond& answer);
  // In mode kAnswer: these (command, body) messages go before the answer
  // to each request.
  void set_preface(std::vector<std::pair<uint16_t, std::string>> messages);
  int requests() const { return requests_; }
  int logins() const { return logins_; }
  // The last request, decoded.
  cp_handler::ClientToUC_GetUpgradeInfoRequest last_request();

  // aio::Handler:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // common::KeepaliveLoginValidator:
  bool AcceptsClient(int32_t local_id) override;
  bool IsMainServer(int32_t peer_id) override;

 private:
  void OnStreamPdu(const scoped_refptr<aio::Session>& session,
                   uint16_t command,
                   const uint8_t* body,
                   uint32_t* length);
  void HandleRequest(const scoped_refptr<aio::Session>& session,
                     const uint8_t* body,
                     uint32_t length);
  void RunOnService(std::function<void()> fn);

  const ResponderMode mode_;
  IoESharedData shared_;
  bool registered_ = false;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  common::KeepaliveServerConnectionHandleModule module_{this, nullptr};
  scoped_refptr<aio::Session> listener_;
  std::atomic<int> requests_{0};
  std::atomic<int> logins_{0};
  std::mutex mutex_;
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer_;
  std::vector<std::pair<uint16_t, std::string>> preface_;
  cp_handler::ClientToUC_GetUpgradeInfoRequest last_request_;
};

}  // namespace test
}  // namespace cp_upgrade

#endif  // MEETING_CP_UPGRADE_TESTS_SUPPORT_UPGRADE_RESPONDER_H_
