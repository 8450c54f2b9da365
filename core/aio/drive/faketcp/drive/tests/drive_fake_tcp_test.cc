// The reliable-UDP drive, its socket API facade and its socket objects in
// one engine: start and stop, what the drive does with each kind of
// completion (delivered through a client record of the test's own), the
// facade's routing by handle kind and the sockets' immediate answers.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/bind.h"
#include "core/aio/drive/faketcp/drive/drive_fake_tcp.h"
#include "core/aio/drive/faketcp/drive/fake_tcp_facade.h"
#include "core/aio/drive/faketcp/drive/fake_tcp_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_united.h"
#include "core/aio/drive/faketcp/multiplexer_factory.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

constexpr uint8_t kClient = 40;
constexpr uint8_t kClientWithoutAccept = 41;

EngineOptions RudpOptions() {
  EngineOptions options;
  options.iocp_drive = 1;
  options.rudp_drives = 1;
  options.rudp_table_size = 256;
  return options;
}

// The drive events of one client, recorded from the drive thread.
class EventLog {
 public:
  struct Entry {
    std::string what;
    int code = 0;
    uint32_t length = 0;
    SocketHandle handle = -1;
  };

  IoEDriveClient Record(uint8_t id, bool with_accept) {
    IoEDriveClient client;
    client.client_id = id;
    client.OnError = base::BindRepeating(
        [](EventLog* log, int error, scoped_refptr<IoEContext> context) {
          log->Add({"error", error, 0, context->socket});
        },
        this);
    client.OnConnect = base::BindRepeating(
        [](EventLog* log, int result, int, int) {
          log->Add({"connect", result, 0, -1});
        },
        this);
    if (with_accept) {
      client.OnAccept = base::BindRepeating(
          [](EventLog* log, SocketHandle handle, int, int, net::IPEndPoint,
             net::IPEndPoint remote) {
            log->Add({"accept", remote.port(), 0, handle});
          },
          this);
    }
    client.OnRecvFromDatagramChannel = base::BindRepeating(
        [](EventLog* log, scoped_refptr<IoEContext> context) {
          log->Add({"datagram", 0, context->buffer->length(), context->socket});
        },
        this);
    client.OnRecvFromStreamChannel = base::BindRepeating(
        [](EventLog* log, scoped_refptr<IoEContext> context) {
          log->Add({"stream", 0, context->buffer->length(), context->socket});
        },
        this);
    client.OnSendFromStreamChannel = base::BindRepeating(
        [](EventLog* log, scoped_refptr<IoEContext> context) {
          log->Add({"sent", 0, 0, context->socket});
        },
        this);
    return client;
  }

  void Add(Entry entry) {
    std::lock_guard<std::mutex> hold(mutex_);
    entries_.push_back(std::move(entry));
    changed_.notify_all();
  }
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(60),
                             [&] { return entries_.size() >= n; });
  }
  std::vector<Entry> entries() {
    std::lock_guard<std::mutex> hold(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

class FakeTcpDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Initialize(RudpOptions()));
    drive_ = static_cast<IoEFakeTcpDrive*>(engine_.GetDrive(kDriveRudp));
    ASSERT_TRUE(drive_);
    api_ = drive_->provider();
    ASSERT_TRUE(api_);
    drive_->RegClient(log_.Record(kClient, true));
    drive_->RegClient(without_accept_.Record(kClientWithoutAccept, false));
    // A posted hop behind the registrations shows they are filed.
    Post(kClient, kOperConnect, 0, 0, 0);
    ASSERT_TRUE(log_.WaitFor(1));
  }
  void TearDown() override { engine_.Uninitialize(); }

  // A completion as the transport would make it.
  scoped_refptr<IoEContext> Post(uint8_t client,
                                 int operation,
                                 int32_t result,
                                 uint32_t bytes,
                                 SocketHandle handle,
                                 SocketHandle socket = -1) {
    auto context = base::MakeRefCounted<IoEContext>();
    context->service_id = client;
    context->operation = operation;
    // Filled before the hand-over: the drive thread reads it at once.
    context->socket = socket == -1 ? handle : socket;
    context->buffer = base::MakeRefCounted<PooledBlock>(512);
    scoped_refptr<IoEMessageCenter> centre =
        api_->centre_for_testing(drive_->GetCompletionPort());
    CompleteItem(centre.get(),
                 std::make_unique<IoECompletionItem>(0, bytes, context),
                 static_cast<uint32_t>(handle), result);
    return context;
  }

  IoESharedData engine_;
  IoEFakeTcpDrive* drive_ = nullptr;
  FakeTcpApi* api_ = nullptr;
  EventLog log_;
  EventLog without_accept_;
};

TEST(FakeTcpDriveLifeTest, StartsOnceStopsCleanlyAndOnlySlotFourRuns) {
  IoESharedData engine;
  EngineOptions options = RudpOptions();
  options.rudp_drives = 0;  // the engine itself makes no drive 4
  ASSERT_TRUE(engine.Initialize(options));
  {
    IoEFakeTcpDrive drive(kDriveRudp, &engine);
    drive.Terminate();  // before Start: nothing
    EXPECT_EQ(0, drive.GetCompletionPort());
    EXPECT_EQ(kDriveRudp, drive.GetDriveIndex());
    ASSERT_TRUE(drive.Start());
    EXPECT_NE(0, drive.GetCompletionPort());
    EXPECT_FALSE(drive.Start());
    int error = 12345;
    EXPECT_EQ(kInvalidSocket, drive.CreatePlatformSocket(2, 1, 0, &error));
    EXPECT_EQ(12345, error);
    // With the switch off the facade serves no socket type.
    EXPECT_FALSE(drive.CreateSocket(2));
    drive.Terminate();
    EXPECT_EQ(0, drive.GetCompletionPort());
    drive.Terminate();
  }
  IoEFakeTcpDrive second(kDriveRudp2, &engine);
  EXPECT_FALSE(second.provider());
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(kDriveRudp2, second.GetDriveIndex());
  engine.Uninitialize();
}

TEST_F(FakeTcpDriveTest, CompletionsBecomeTheRightEvents) {
  Post(kClient, kOperConnect, -7, 0, 5);   // failed status: OnConnect
  Post(kClient, kOperRecvFrom, 0, 0, 6);   // empty datagram
  Post(kClient, kOperRecvFrom, 0, 33, 6);  // datagram
  Post(kClient, kOperRecv, 0, 0, 7);       // nothing moved: error
  Post(kClient, kOperRecv, 0, 100, 7);     // stream bytes
  Post(kClient, kOperSend, 0, 100, 7);     // stream send
  Post(kClient, kOperSend, -101, 0, 7);    // failed send
  Post(kClient, kOperSendTo, 0, 10, 8);    // no event
  Post(kClient, kOperRecv, -103, 0, 7);    // failed receive
  ASSERT_TRUE(log_.WaitFor(9));
  const std::vector<EventLog::Entry> got = log_.entries();
  const std::vector<std::pair<std::string, int>> want = {
      {"connect", 0},   {"connect", -7}, {"datagram", 0},
      {"datagram", 33}, {"error", -100}, {"stream", 100},
      {"sent", 0},      {"error", -101}, {"error", -103}};
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].first, got[i].what) << i;
    const int value = got[i].what == "datagram" || got[i].what == "stream"
                          ? static_cast<int>(got[i].length)
                          : got[i].code;
    EXPECT_EQ(want[i].second, value) << i;
  }
}

TEST_F(FakeTcpDriveTest, AcceptsWithoutTakerOrFailedAreClosedListenerKept) {
  KcpUnited* kcp = static_cast<FakeTcpFacade*>(api_)->kcp_for_testing();
  ASSERT_TRUE(kcp);
  const SocketHandle listener = api_->CreateSocket(2);
  const SocketHandle unwanted = api_->CreateSocket(2);
  const SocketHandle failed = api_->CreateSocket(2);
  const SocketHandle taken = api_->CreateSocket(2);
  ASSERT_NE(-1, listener);
  ASSERT_NE(-1, taken);
  // A service without OnAccept: closed abortively.
  Post(kClientWithoutAccept, kOperAccept, 0, 256, listener, unwanted);
  // A failed accept: its connection closed, the listener (the key) kept.
  Post(kClient, kOperAccept, -100, 0, listener, failed);
  Post(kClient, kOperAccept, 0, 0, listener, taken);
  Post(kClient, kOperConnect, 0, 0, 0);  // marks the end
  ASSERT_TRUE(log_.WaitFor(3));
  const std::vector<EventLog::Entry> got = log_.entries();
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ("accept", got[1].what);
  EXPECT_EQ(taken, got[1].handle);
  EXPECT_EQ("connect", got[2].what);
  EXPECT_EQ(-1, kcp->kind_for_testing(static_cast<uint32_t>(unwanted)));
  EXPECT_EQ(-1, kcp->kind_for_testing(static_cast<uint32_t>(failed)));
  EXPECT_NE(-1, kcp->kind_for_testing(static_cast<uint32_t>(listener)));
  EXPECT_NE(-1, kcp->kind_for_testing(static_cast<uint32_t>(taken)));
  EXPECT_TRUE(without_accept_.entries().empty());
}

TEST_F(FakeTcpDriveTest, FacadeRoutesByHandleKind) {
  EXPECT_EQ(4, api_->GetType());
  EXPECT_EQ(-1, api_->CreateSocket(3));
  EXPECT_EQ(-1, api_->CreateSocket(6));
  const SocketHandle shared = api_->CreateSocket(5);
  ASSERT_NE(-1, shared);
  EXPECT_EQ(FakeTcpFacade::kSharedUdp, FakeTcpFacade::KindOf(shared));
  const SocketHandle stream = api_->CreateSocket(2);
  EXPECT_EQ(FakeTcpFacade::kKcp, FakeTcpFacade::KindOf(stream));
  EXPECT_EQ(FakeTcpFacade::kNone, FakeTcpFacade::KindOf(0x80000001));
  EXPECT_EQ(FakeTcpFacade::kNone, FakeTcpFacade::KindOf(-1));

  auto context = base::MakeRefCounted<IoEContext>();
  int result = 0;
  EXPECT_EQ(-1, api_->Send(shared, context, &result));
  EXPECT_EQ(net::ERR_CONNECTION_CLOSED, result);
  EXPECT_TRUE(context->HasOneRef());  // no engine kept it
  EXPECT_EQ(0, api_->Recv(shared, context));
  EXPECT_TRUE(context->HasOneRef());
  std::unique_ptr<net::IPEndPoint> local = api_->GetLocalAddress(shared);
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->address().empty());
  EXPECT_EQ(-1, api_->Listen(shared, net::IPEndPoint(), context, 0));
  EXPECT_EQ(-1, api_->SetSendBufferSize(shared, 1000));
  EXPECT_EQ(-1, api_->Recv(0x80000001, context));
  EXPECT_FALSE(api_->Connect(0x80000001, net::IPEndPoint(), context, 0));

  // Options of a stream handle reach the conversation table.
  EXPECT_EQ(0, api_->SetSendBufferSize(stream, 65536));
  int size = 0;
  EXPECT_EQ(0, api_->GetSendBufferSize(stream, &size));
  EXPECT_EQ(65536, size);
  bool stream_mode = true;
  EXPECT_EQ(0, api_->SetTransportOption4(stream, false));
  EXPECT_EQ(0, api_->GetTransportOption4(stream, &stream_mode));
  EXPECT_FALSE(stream_mode);

  // The multiplexer factory runs from the first multiplexer asked for.
  MultiplexerFactory* factory =
      static_cast<FakeTcpFacade*>(api_)->factory_for_testing();
  ASSERT_TRUE(factory);
  EXPECT_FALSE(factory->task_runner());
  ASSERT_NE(FakeTcpApi::kNoPort,
            api_->CreateIoCompletionPort(shared, drive_->GetCompletionPort(),
                                         shared, 0));
  EXPECT_TRUE(api_->Connect(shared,
                            net::IPEndPoint(net::IPAddress::IPv4Localhost(), 9),
                            base::MakeRefCounted<IoEContext>(), 0));
  EXPECT_TRUE(factory->task_runner());
  EXPECT_EQ(1u, factory->GetMultiplexerCount());
  api_->CloseSocket(shared, true);
  api_->CloseSocket(stream, true);
  api_->CloseSocket(-1, true);
}

// Stream sends go to the transport while the ones it holds stay under the
// budget of bytes and of sends (one send goes whatever its size); beyond it
// they wait in the queue, and the completion that brings the transport's
// share back under the budget hands the next one over.
TEST_F(FakeTcpDriveTest, StreamSendsWaitBeyondTheTransportsBudget) {
  struct Case {
    const char* name;
    std::vector<uint32_t> handed;  // sizes the transport takes at once
    size_t freeing;                // the completion that makes room
  };
  const uint32_t budget = FakeTcpSocket::kSendsInFlightBytes;
  const Case cases[] = {
      {"bytes", {3, budget}, 1},
      {"one send beyond the budget", {budget * 2}, 0},
      {"sends", std::vector<uint32_t>(FakeTcpSocket::kSendsInFlight, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IoESocket> stream(drive_->CreateSocket(2));
    ASSERT_TRUE(stream);
    auto send = [&](uint32_t size) {
      auto context = base::MakeRefCounted<IoEContext>();
      const std::string bytes(size, 'x');
      context->buffer = base::MakeRefCounted<PacketBuffer>(bytes.data(), size);
      EXPECT_EQ(net::ERR_IO_PENDING, stream->Send(1, context));
      return context;
    };
    std::vector<scoped_refptr<IoEContext>> handed;
    for (uint32_t size : c.handed) {
      handed.push_back(send(size));
      EXPECT_EQ(1, handed.back()->pending);
      EXPECT_EQ(0, stream->GetPendingSendCount(kStreamChannel));
    }
    scoped_refptr<IoEContext> waiting = send(1);
    EXPECT_EQ(0, waiting->pending);
    EXPECT_EQ(1, stream->GetPendingSendCount(kStreamChannel));

    for (size_t i = 0; i <= c.freeing; ++i) {
      EXPECT_EQ(0, waiting->pending) << "before completion " << i;
      stream->DrainStreamSendQueue(1, handed[i]);
    }
    EXPECT_EQ(1, waiting->pending);
    EXPECT_EQ(0, stream->GetPendingSendCount(kStreamChannel));
    stream->Close(true);
  }
}

TEST_F(FakeTcpDriveTest, SocketsAnswerAtOnceWhereTheyCan) {
  KcpUnited* kcp = static_cast<FakeTcpFacade*>(api_)->kcp_for_testing();
  std::unique_ptr<IoESocket> stream(drive_->CreateSocket(2));
  ASSERT_TRUE(stream);
  const SocketHandle handle =
      static_cast<FakeTcpSocket*>(stream.get())->handle();
  EXPECT_EQ(2, stream->GetType());
  EXPECT_EQ(0, stream->GetFamily());
  // Bad endpoints are refused before the transport sees anything.
  const net::IPEndPoint no_port(net::IPAddress::IPv4Localhost(), 0);
  const net::IPEndPoint no_address(net::IPAddress(), 4000);
  EXPECT_EQ(net::ERR_ADDRESS_INVALID, stream->Connect(kClient, 1, 1, no_port));
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            stream->Connect(kClient, 1, 1, no_address));
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            stream->Listen(kClient, 1, 1, no_port, 5));
  EXPECT_EQ(KcpSocket::kPlaceholder,
            kcp->kind_for_testing(static_cast<uint32_t>(handle)));
  EXPECT_EQ(0, stream->SetNoDelay(true));
  EXPECT_EQ(0, stream->SetSendBufferSize(40000));
  int size = 0;
  EXPECT_EQ(0, stream->GetSendBufferSize(&size));
  EXPECT_EQ(40000, size);

  // The transport takes a receive; a handle no engine made refuses it.
  auto receive = base::MakeRefCounted<IoEContext>();
  receive->buffer = base::MakeRefCounted<PooledBlock>(1024);
  EXPECT_EQ(net::ERR_IO_PENDING, stream->Recv(receive));
  std::unique_ptr<IoESocket> stranger(drive_->CreateSocket(0x80000001, 2, 0));
  auto refused = base::MakeRefCounted<IoEContext>();
  EXPECT_EQ(net::ERR_FAILED, stranger->Recv(refused));
  EXPECT_EQ(net::ERR_FAILED, stranger->RecvFrom(refused));
  EXPECT_TRUE(stranger->IsReceiveIdle(kDatagramChannel));

  // The labelled kind keeps a text and a port and never listens or
  // connects.
  std::unique_ptr<IoESocket> labelled(
      drive_->CreateSocket(api_->CreateSocket(2), 7, 0));
  ASSERT_TRUE(labelled);
  EXPECT_EQ(7, labelled->GetType());
  EXPECT_EQ(-1, labelled->GetUserPort());
  EXPECT_EQ("", labelled->GetUserText());
  labelled->SetUserText("room 7");
  labelled->SetUserPort(4711);
  EXPECT_EQ("room 7", labelled->GetUserText());
  EXPECT_EQ(4711, labelled->GetUserPort());
  EXPECT_EQ(
      net::ERR_FAILED,
      labelled->Connect(kClient, 1, 1,
                        net::IPEndPoint(net::IPAddress::IPv4Localhost(), 9)));
  EXPECT_EQ(net::ERR_FAILED, labelled->ListenOnPort(kClient, 1, 1, 9, 5));

  // Closing hands the handle to the drive, which closes it in the table.
  stream->Close(false);
  EXPECT_EQ(-1, kcp->kind_for_testing(static_cast<uint32_t>(handle)));
  stream->Close(false);  // a second close has nothing left to do
}

}  // namespace
}  // namespace aio
