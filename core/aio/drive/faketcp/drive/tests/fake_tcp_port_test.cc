// The emulated completion port of the reliable-UDP socket API: one port per
// API object, socket ties, posted records, the stop record, failed
// completions, several producers and what a destroyed API releases.
#include <memory>
#include <thread>
#include <vector>

#include "core/aio/drive/faketcp/drive/fake_tcp_api.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

// Records the message-centre calls; every socket operation fails.
class RecordingApi : public FakeTcpApi {
 public:
  bool Start() override { return true; }
  void Stop() override {}
  int GetType() override { return 9; }
  Handle CreateSocket(int) override { return kNoHandle; }
  void CloseSocket(Handle, bool) override {}
  int Listen(Handle,
             const net::IPEndPoint&,
             scoped_refptr<IoEContext>,
             uint32_t) override {
    return -1;
  }
  int SendTo(Handle, scoped_refptr<IoEContext>, int64_t) override { return -1; }
  int SetSendBufferSize(Handle, int) override { return -1; }
  int SetReceiveBufferSize(Handle, int) override { return -1; }
  int GetSendBufferSize(Handle, int*) override { return -1; }
  int GetReceiveBufferSize(Handle, int*) override { return -1; }
  std::unique_ptr<net::IPEndPoint> GetLocalAddress(Handle) override {
    return std::make_unique<net::IPEndPoint>();
  }
  std::unique_ptr<net::IPEndPoint> GetRemoteAddress(Handle) override {
    return std::make_unique<net::IPEndPoint>();
  }
  int SetTransportOption1(Handle, int) override { return -1; }
  int GetTransportOption1(Handle, int*) override { return -1; }
  int SetTransportOption2(Handle, bool) override { return -1; }
  int GetTransportOption2(Handle, bool*) override { return -1; }
  int SetTransportOption3(Handle, bool) override { return -1; }
  int GetTransportOption3(Handle, bool*) override { return -1; }
  int SetTransportOption4(Handle, bool) override { return -1; }
  int GetTransportOption4(Handle, bool*) override { return -1; }
  int SetTransportFlag(Handle, bool) override { return -1; }
  bool Connect(Handle,
               const net::IPEndPoint&,
               scoped_refptr<IoEContext>,
               uint32_t) override {
    return false;
  }
  int Send(Handle, scoped_refptr<IoEContext>, int* result) override {
    *result = -100;
    return -1;
  }
  int Recv(Handle, scoped_refptr<IoEContext>) override { return -1; }
  int RecvFrom(Handle, scoped_refptr<IoEContext>) override { return -1; }
  bool SetMessageCenter(Handle handle,
                        scoped_refptr<IoEMessageCenter> centre) override {
    tied.push_back(handle);
    tied_centre = std::move(centre);
    return handle != refused;
  }
  void ExitMessageCenter(scoped_refptr<IoEMessageCenter> centre) override {
    // What is queued at this moment comes before the stop record.
    exits.push_back(centre.get());
    if (centre) {
      centre->Post(std::make_unique<IoECompletionItem>(
          77, 0, base::MakeRefCounted<IoEContext>()));
    }
  }

  std::vector<Handle> tied;
  scoped_refptr<IoEMessageCenter> tied_centre;
  std::vector<IoEMessageCenter*> exits;
  Handle refused = -2;
};

struct Taken {
  bool status = false;
  uint32_t bytes = 0;
  FakeTcpApi::Handle key = 0;
  scoped_refptr<IoEContext> context;
};

Taken Take(FakeTcpApi* api, FakeTcpApi::Port port) {
  Taken t;
  t.status = api->GetQueuedCompletionStatus(port, &t.bytes, &t.key, &t.context);
  return t;
}

TEST(FakeTcpPortTest, OnePortPerApiAndOnlyWholeRequestsMakeIt) {
  RecordingApi api;
  // A handle without a port and a port without a handle make nothing.
  EXPECT_EQ(FakeTcpApi::kNoPort,
            api.CreateIoCompletionPort(5, FakeTcpApi::kNoPort, 5, 0));
  EXPECT_FALSE(api.centre_for_testing(12345));
  const FakeTcpApi::Port port =
      api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1);
  ASSERT_NE(FakeTcpApi::kNoPort, port);
  EXPECT_EQ(port, api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1));
  EXPECT_EQ(FakeTcpApi::kNoPort, api.CreateIoCompletionPort(-1, port, -1, 0));
  EXPECT_TRUE(api.tied.empty());

  // Ties: the key is the socket; a refused tie, key -1 or a foreign port
  // fail.
  EXPECT_EQ(port, api.CreateIoCompletionPort(7, port, 7, 0));
  EXPECT_EQ(api.centre_for_testing(port), api.tied_centre);
  api.refused = 8;
  EXPECT_EQ(FakeTcpApi::kNoPort, api.CreateIoCompletionPort(8, port, 8, 0));
  EXPECT_EQ(FakeTcpApi::kNoPort, api.CreateIoCompletionPort(9, port, -1, 0));
  EXPECT_EQ(FakeTcpApi::kNoPort,
            api.CreateIoCompletionPort(9, port + 16, 9, 0));
  EXPECT_EQ((std::vector<FakeTcpApi::Handle>{7, 8}), api.tied);

  // A closed port names nothing any more; a new one may be made.
  api.CloseIoCompletionPort(port);
  EXPECT_FALSE(api.centre_for_testing(port));
  EXPECT_FALSE(api.PostQueuedCompletionStatus(port, 0, -1, nullptr));
  EXPECT_NE(FakeTcpApi::kNoPort,
            api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1));
}

TEST(FakeTcpPortTest, PostedRecordsAndTheStopRecordComeOutInOrder) {
  RecordingApi api;
  const FakeTcpApi::Port port =
      api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1);
  auto posted = base::MakeRefCounted<IoEContext>();
  posted->result = -105;
  EXPECT_FALSE(api.PostQueuedCompletionStatus(port, 3, 4, posted));
  EXPECT_FALSE(
      api.PostQueuedCompletionStatus(FakeTcpApi::kNoPort, 0, -1, posted));
  EXPECT_EQ(-105, posted->result);  // refused posts leave it alone
  ASSERT_TRUE(api.PostQueuedCompletionStatus(port, 99, -1, posted));
  EXPECT_EQ(0, posted->result);
  ASSERT_TRUE(api.PostQueuedCompletionStatus(port, 0, -1, nullptr));
  ASSERT_EQ(1u, api.exits.size());
  EXPECT_EQ(api.centre_for_testing(port).get(), api.exits[0]);

  Taken first = Take(&api, port);
  EXPECT_TRUE(first.status);
  EXPECT_EQ(-1, first.key);
  EXPECT_EQ(0u, first.bytes);
  EXPECT_EQ(posted, first.context);
  // What the sockets completed while letting go precedes the stop record.
  Taken detached = Take(&api, port);
  EXPECT_EQ(77, detached.key);
  ASSERT_TRUE(detached.context);
  Taken stop = Take(&api, port);
  EXPECT_TRUE(stop.status);
  EXPECT_EQ(-1, stop.key);
  EXPECT_EQ(0u, stop.bytes);
  EXPECT_FALSE(stop.context);
  EXPECT_FALSE(Take(&api, FakeTcpApi::kNoPort).status);
}

TEST(FakeTcpPortTest, StatusFollowsTheContextsResult) {
  RecordingApi api;
  const FakeTcpApi::Port port =
      api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1);
  scoped_refptr<IoEMessageCenter> centre = api.centre_for_testing(port);
  const struct {
    int32_t result;
    bool status;
  } cases[] = {{0, true}, {-1, true}, {-101, false}, {-7, false}, {-2, false}};
  for (const auto& c : cases) {
    auto context = base::MakeRefCounted<IoEContext>();
    CompleteItem(centre.get(),
                 std::make_unique<IoECompletionItem>(0, 12, context), 31,
                 c.result);
    Taken t = Take(&api, port);
    EXPECT_EQ(c.status, t.status) << c.result;
    EXPECT_EQ(31, t.key);
    EXPECT_EQ(12u, t.bytes);
    EXPECT_EQ(context, t.context);
    EXPECT_EQ(c.result, t.context->result);
  }
}

TEST(FakeTcpPortTest, RecordsOfSeveralProducersKeepEachProducersOrder) {
  RecordingApi api;
  const FakeTcpApi::Port port =
      api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1);
  scoped_refptr<IoEMessageCenter> centre = api.centre_for_testing(port);
  constexpr int kProducers = 4;
  constexpr uint32_t kEach = 2000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([centre, p] {
      for (uint32_t i = 0; i < kEach; ++i)
        centre->Post(std::make_unique<IoECompletionItem>(p, i, nullptr));
    });
  }
  std::vector<uint32_t> next(kProducers, 0);
  for (uint32_t n = 0; n < kProducers * kEach; ++n) {
    Taken t = Take(&api, port);
    ASSERT_GE(t.key, 0);
    ASSERT_LT(t.key, kProducers);
    EXPECT_EQ(next[t.key], t.bytes) << "producer " << t.key;
    next[t.key] = t.bytes + 1;
  }
  for (std::thread& producer : producers)
    producer.join();
  for (uint32_t count : next)
    EXPECT_EQ(kEach, count);
}

TEST(FakeTcpPortTest, DestroyingTheApiReleasesQueuedAndTakenRecords) {
  auto queued = base::MakeRefCounted<IoEContext>();
  auto batched = base::MakeRefCounted<IoEContext>();
  {
    RecordingApi api;
    const FakeTcpApi::Port port =
        api.CreateIoCompletionPort(-1, FakeTcpApi::kNoPort, -1, 1);
    scoped_refptr<IoEMessageCenter> centre = api.centre_for_testing(port);
    centre->Post(std::make_unique<IoECompletionItem>(1, 0, nullptr));
    centre->Post(std::make_unique<IoECompletionItem>(2, 0, batched));
    // The first take moves both into the batch; the second stays there.
    EXPECT_EQ(1, Take(&api, port).key);
    centre->Post(std::make_unique<IoECompletionItem>(3, 0, queued));
    centre = nullptr;
    EXPECT_FALSE(queued->HasOneRef());
    EXPECT_FALSE(batched->HasOneRef());
  }
  EXPECT_TRUE(queued->HasOneRef());
  EXPECT_TRUE(batched->HasOneRef());
}

}  // namespace
}  // namespace aio
