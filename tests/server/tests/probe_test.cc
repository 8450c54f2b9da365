// The clients probe the access server and the data servers with the
// engine's speed test over framed TCP before they connect; the servers'
// ports answer those probes.
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "tests/server/test_server.h"

namespace testserver {
namespace {

// A client service that runs one speed test and keeps its report.
class ProbingClient : public aio::Handler {
 public:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    callbacks->on_test_result = base::BindRepeating(
        [](ProbingClient* self, int32_t, const std::vector<aio::TestResult>& r,
           int32_t best, const uint64_t&, int32_t code) {
          std::lock_guard<std::mutex> hold(self->lock_);
          self->results_ = r;
          self->best_ = best;
          self->code_ = code;
          self->done_ = true;
          self->changed_.notify_all();
        },
        this);
  }
  void OnUninitialize() override {}

  bool Start(const std::vector<aio::TestAddress>& addresses) {
    int32_t id = -1;
    base::WaitableEvent started(
        base::WaitableEvent::ResetPolicy::MANUAL,
        base::WaitableEvent::InitialState::NOT_SIGNALED);
    service_->GetTaskRunner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](ProbingClient* self,
                          const std::vector<aio::TestAddress>* addresses,
                          int32_t* id, base::WaitableEvent* started) {
                         *id = self->service_->StartTestRequest(
                             *addresses, 5, 100, aio::kTestProtocolTcp, 0);
                         started->Signal();
                       },
                       this, &addresses, &id, &started));
    started.Wait();
    return id != -1;
  }
  bool Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(60),
                             [&] { return done_; });
  }
  std::vector<aio::TestResult> results() {
    std::lock_guard<std::mutex> hold(lock_);
    return results_;
  }
  int32_t best() {
    std::lock_guard<std::mutex> hold(lock_);
    return best_;
  }
  int32_t code() {
    std::lock_guard<std::mutex> hold(lock_);
    return code_;
  }

 private:
  aio::IoEService* service_ = nullptr;
  std::mutex lock_;
  std::condition_variable changed_;
  bool done_ = false;
  std::vector<aio::TestResult> results_;
  int32_t best_ = -1;
  int32_t code_ = -1;
};

TEST(TestServerProbeTest, EveryPortAnswersTheSpeedTest) {
  TestServer server{RoomDescription()};
  std::string error;
  ASSERT_TRUE(server.Start(ServerOptions(), &error)) << error;

  IoESharedData engine;
  aio::EngineOptions options;
  options.iocp_drive = 1;
  ASSERT_TRUE(engine.Initialize(options));
  aio::ServiceFactory services(&engine);
  ProbingClient client;
  ASSERT_TRUE(services.RegisterHandler(&client, 41, true, 64));

  std::vector<aio::TestAddress> addresses;
  aio::TestAddress access;
  access.host = "127.0.0.1";
  access.port = server.access_port();
  addresses.push_back(access);
  for (int kind = 0; kind < kDataServerKindCount; ++kind) {
    aio::TestAddress data = access;
    data.port = server.data_port(kind);
    addresses.push_back(data);
  }
  ASSERT_TRUE(client.Start(addresses));
  ASSERT_TRUE(client.Wait());
  EXPECT_EQ(client.code(), 0);
  const std::vector<aio::TestResult> results = client.results();
  ASSERT_EQ(results.size(), addresses.size());
  for (const aio::TestResult& result : results) {
    SCOPED_TRACE(result.address.port);
    EXPECT_EQ(result.sent, 5);
    EXPECT_LT(result.lost, result.sent);
  }
  EXPECT_GE(client.best(), 0);
  services.DeRegisterAllModule();
  engine.Uninitialize();
}

}  // namespace
}  // namespace testserver
