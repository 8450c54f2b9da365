// Two engines in one process talk over loopback on a readiness drive (the
// select drive and the event-select drive of slot 0): framed and raw TCP and
// UDP sessions byte-exact both ways, a peer's close after its last bytes,
// a refused connect, more connections than one wait set holds, and an
// engine made with the default options, which ask for the event-select
// drive.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/native/drive_wsaevent_select.h"
#include "core/aio/drive/native/object_wait_pool.h"
#include "core/aio/drive/native/tests/support/drive_cases.h"
#include "core/aio/drive/native/tests/support/loopback_sockets.h"
#include "core/aio/engine_options.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

// Start registers and Stop deregisters with the same constant, so the pairs must stay matched. The
// ids differ although each lives in its own engine.
constexpr uint8_t kServerId = 31;
constexpr uint8_t kClientId = 32;

using testing::DriveCase;
using testing::OptionsFor;

// Not a gtest fixture itself: a test class derives from it and calls Start from SetUp and Stop
// from TearDown. Sessions are touched inside lambdas handed to the handlers' Call or Do, while the
// test body carries session keys and reads recorded events.
class EngineFixture {
 public:
  // The ASSERT macros return from the enclosing void function, so the first failure skips the
  // remaining steps. gtest then skips the test body but still runs TearDown, and with it Stop.
  void Start(const EngineOptions& server_options,
             const EngineOptions& client_options) {
    ASSERT_TRUE(server_engine_.Initialize(server_options));
    ASSERT_TRUE(client_engine_.Initialize(client_options));
    ASSERT_TRUE(server_engine_.RegisterHandler(&server_, kServerId, true, 512));
    ASSERT_TRUE(client_engine_.RegisterHandler(&client_, kClientId, true, 512));
  }
  // Undoes Start in reverse: both handlers come off before either engine is shut down, and the
  // client side goes first in each pair.
  void Stop() {
    client_engine_.DeRegisterHandler(kClientId);
    server_engine_.DeRegisterHandler(kServerId);
    client_engine_.Uninitialize();
    server_engine_.Uninitialize();
  }

  // Returns the bound port, or 0 on failure, since gtest's ASSERT cannot be used in a function
  // that returns a value. Callers must check for 0 before connecting. On success listener_ names
  // the new session.
  uint16_t Listen(int slot, int type, bool framed) {
    return static_cast<uint16_t>(server_.Call<int>([&]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(slot, framed, type, 0);
      // Port 0 lets the system pick a free port, which is read back below, so runs side by side do
      // not collide. A null session becomes ERR_FAILED, which the next check turns into 0.
      const int listened = s ? s->ListenOnPort(0, 128) : net::ERR_FAILED;
      // Both 0 and -1 (ERR_IO_PENDING) count as started; any other code is a failure.
      if (listened != 0 && listened != -1)
        return 0;
      server_.Keep(s);
      listener_ = s->GetKey();
      // UDP has no accept step: the datagrams arrive on the listening session itself, so it has to
      // ask for data here.
      if (type == kSocketUdp)
        s->NeedMoreData(8, 1);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  // A new client session's key and its connect result in `*result`.
  uint64_t Connect(int slot,
                   uint16_t port,
                   int type,
                   bool framed,
                   int* result) {
    // Connect events pile up in the handler, so the new one is found by position. With 3 already
    // recorded, the wait is for a count of 4 and the result is read at index 3. This holds only
    // while connects are made one at a time.
    const size_t before = client_.Count(Event::kConnected);
    const uint64_t key = client_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client_.impl()->CreateSession(slot, framed, type, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
                     base::TimeDelta::FromSeconds(10));
      // A connect that fails at once reports its code and gives key 0. With 0 or -1 the outcome is
      // still taken from the kConnected event.
      if (r != 0 && r != -1) {
        *result = r;
        return 0;
      }
      client_.Keep(s);
      return s->GetKey();
    });
    // If no session could be created, `*result` keeps the caller's starting value, so callers
    // start it with a value their check rejects.
    if (!key)
      return 0;
    // -999 is this file's own marker for a connect event that did not come in time.
    if (!client_.WaitForCount(Event::kConnected, before + 1)) {
      *result = -999;
      return 0;
    }
    *result = client_.Of(Event::kConnected)[before].code;
    // A UDP session asks for data only once its connect has succeeded.
    if (type == kSocketUdp && *result == 0) {
      client_.Do([&] { client_.Get(key)->NeedMoreData(8, 1); });
    }
    // The key comes back even when the event carried an error, so a nonzero key alone does not
    // mean connected; check `*result` too.
    return key;
  }

  // A stream send of `body` (framed as `cmd`, or raw).
  static int SendStream(test::RecordingHandler* h,
                        uint64_t key,
                        uint16_t cmd,
                        const std::string& body) {
    // Returns the SendBytes result, or -999 when the handler has no session for the key.
    return h->Call<int>([&]() -> int {
      scoped_refptr<Session> s = h->Get(key);
      if (!s)
        return -999;
      // The framed call passes body.size(), not the size of the buffer from WithRoom, so whatever
      // room was added is not counted as payload. The buffer dies when the lambda returns, so this
      // relies on SendBytes not needing the pointer afterwards.
      const std::string bytes = s->IsFramed() ? test::WithRoom(body) : body;
      return s->IsFramed()
                 ? s->SendBytes(cmd, bytes.data(),
                                static_cast<int>(body.size()), 0)
                 : s->SendBytes(bytes.data(), static_cast<int>(bytes.size()));
    });
  }

  // A datagram to `to` (the session's peer when null).
  static int SendDatagram(test::RecordingHandler* h,
                          uint64_t key,
                          const net::IPEndPoint* to,
                          uint16_t cmd,
                          const std::string& body,
                          int flags) {
    return h->Call<int>([&]() -> int {
      scoped_refptr<Session> s = h->Get(key);
      if (!s)
        return -999;
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      // `peer` is dereferenced only when `to` is null, so a null `to` needs a session with a
      // remote address. Sends from the listener pass the target explicitly.
      const net::IPEndPoint target = to ? *to : *peer;
      // A raw datagram carries the body alone; `cmd` and `flags` are ignored on this path.
      if (!s->IsFramed()) {
        return s->SendToBytes(target, body.data(),
                              static_cast<int>(body.size()));
      }
      const std::string bytes = test::WithRoom(body);
      return s->SendToBytes(target, cmd, bytes.data(),
                            static_cast<int>(body.size()), flags);
    });
  }

  // Members are destroyed in reverse order, so the handlers go before the engines. Stop must have
  // deregistered them by then.
  IoESharedData server_engine_;
  IoESharedData client_engine_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
  // Key of the session the last successful Listen made. The datagram tests send their answers
  // through it.
  uint64_t listener_ = 0;
};

// Concatenated bytes of the stream messages `of` received from session
// `key`.
std::string StreamBytes(test::RecordingHandler* h, uint64_t key) {
  // TCP keeps no message boundaries, so raw streams are compared as joined bytes rather than event
  // by event.
  std::string all;
  for (const Event& e : h->Of(Event::kMessage)) {
    if (e.key == key)
      all += e.bytes;
  }
  return all;
}

// The number of chunks is not known ahead, so each round waits for one more message and then adds
// up the bytes again. A message landing between the two reads can cost a wait but not the result.
// Surplus bytes also return true; the callers' exact comparison catches those.
bool WaitForBytes(test::RecordingHandler* h, uint64_t key, size_t n) {
  for (int i = 0; i < 600; ++i) {
    if (StreamBytes(h, key).size() >= n)
      return true;
    h->WaitForCount(Event::kMessage, h->Count(Event::kMessage) + 1, 1);
  }
  return false;
}

// Both engines get the options of the same case, so the two ends of a session run on the same kind
// of drive.
class EventDriveEnginesTest : public ::testing::TestWithParam<DriveCase>,
                              public EngineFixture {
 protected:
  void SetUp() override {
    Start(OptionsFor(GetParam()), OptionsFor(GetParam()));
  }
  void TearDown() override { Stop(); }
  int slot() const { return GetParam().slot; }
};

TEST_P(EventDriveEnginesTest, TheSlotRunsTheDriveAskedFor) {
  IoEDrive* drive = server_engine_.GetDrive(slot());
  ASSERT_NE(drive, nullptr);
  // Checks both directions: the event-select case must have this drive type, and the other case
  // must not, so a silent fallback to the other drive fails here.
  EXPECT_EQ(dynamic_cast<IoEWSAEvnetDrive*>(drive) != nullptr,
            GetParam().wsa_event);
}

TEST_P(EventDriveEnginesTest, FramedStreamBothWays) {
  const uint16_t port = Listen(slot(), kSocketTcp, true);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(slot(), port, kSocketTcp, true, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  // The client can see its connect finish before the server has recorded the accept, so wait
  // before reading index 0.
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  const uint64_t accepted = server_.Of(Event::kAccepted)[0].key;

  // The large bodies go out in many partial writes on the drive thread.
  const std::vector<size_t> sizes = {0, 1, 1000, 65528, 65529, 2000000, 5};
  // Sends go out without waiting for delivery, so messages queue up in both directions at once.
  // Size 0 covers a message with a command and no body. Client bodies use seeds 100 to 106 and
  // server bodies 150 to 156, so a body from the wrong side or position does not match.
  for (size_t i = 0; i < sizes.size(); ++i) {
    const uint16_t cmd = static_cast<uint16_t>(100 + i);
    ASSERT_EQ(SendStream(&client_, key, cmd, test::Body(sizes[i], cmd)), 0);
    ASSERT_EQ(
        SendStream(&server_, accepted, cmd, test::Body(sizes[i], cmd + 50)), 0);
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, sizes.size()));
  ASSERT_TRUE(client_.WaitForCount(Event::kMessage, sizes.size()));
  const std::vector<Event> at_server = server_.Of(Event::kMessage);
  const std::vector<Event> at_client = client_.Of(Event::kMessage);
  // Events are matched by index, which also checks that messages arrive in the order sent.
  for (size_t i = 0; i < sizes.size(); ++i) {
    const uint16_t cmd = static_cast<uint16_t>(100 + i);
    EXPECT_EQ(at_server[i].cmd, cmd);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing bodies of up to 2000000 bytes;
    // the index names the failing size.
    EXPECT_TRUE(at_server[i].bytes == test::Body(sizes[i], cmd)) << i;
    EXPECT_EQ(at_client[i].cmd, cmd);
    EXPECT_TRUE(at_client[i].bytes == test::Body(sizes[i], cmd + 50)) << i;
  }
  EXPECT_EQ(server_.Count(Event::kError), 0u);
  EXPECT_EQ(client_.Count(Event::kError), 0u);
}

TEST_P(EventDriveEnginesTest, RawStreamBothWays) {
  const uint16_t port = Listen(slot(), kSocketTcp, false);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(slot(), port, kSocketTcp, false, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  const uint64_t accepted = server_.Of(Event::kAccepted)[0].key;
  const std::string up = testing::Pattern(700000, 1);
  const std::string down = testing::Pattern(300001, 2);
  ASSERT_EQ(SendStream(&client_, key, 0, up), 0);
  ASSERT_EQ(SendStream(&server_, accepted, 0, down), 0);
  ASSERT_TRUE(WaitForBytes(&server_, accepted, up.size()));
  ASSERT_TRUE(WaitForBytes(&client_, key, down.size()));
  EXPECT_TRUE(StreamBytes(&server_, accepted) == up);
  EXPECT_TRUE(StreamBytes(&client_, key) == down);
}

TEST_P(EventDriveEnginesTest, FramedDatagramsBothWays) {
  const uint16_t port = Listen(slot(), kSocketUdp, true);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(slot(), port, kSocketUdp, true, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  struct Case {
    size_t size;
    int flags;
  };
  // Up to the largest body whose datagram fits a receive block; gzip too.
  const std::vector<Case> cases = {{0, 0},    {1, 0}, {100, 0}, {954, 0},
                                   {2040, 0}, {0, 1}, {100, 1}, {1500, 1}};
  net::IPEndPoint client_address;
  // Each datagram is answered before the next is sent. UDP promises no order, and this lockstep is
  // what lets index i stand for case i on both sides.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const uint16_t cmd = static_cast<uint16_t>(300 + i);
    // The gzip cases use a run of one letter, which compresses well. Reversing such a body changes
    // nothing, so there only the command tells the answer from the request: 305 against 405.
    const std::string body = cases[i].flags ? std::string(cases[i].size, 'g')
                                            : test::Body(cases[i].size, cmd);
    ASSERT_EQ(SendDatagram(&client_, key, nullptr, cmd, body, cases[i].flags),
              0);
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1));
    const Event got = server_.Of(Event::kDatagram)[i];
    EXPECT_EQ(got.cmd, cmd);
    EXPECT_TRUE(got.bytes == body);
    client_address = got.from;
    // The answer goes back to the sender's address.
    const std::string answer(body.rbegin(), body.rend());
    ASSERT_EQ(SendDatagram(&server_, listener_, &client_address, cmd + 100,
                           answer, cases[i].flags),
              0);
    ASSERT_TRUE(client_.WaitForCount(Event::kDatagram, i + 1));
    const Event back = client_.Of(Event::kDatagram)[i];
    EXPECT_EQ(back.cmd, cmd + 100);
    EXPECT_TRUE(back.bytes == answer);
  }
  // Over the session's datagram limit: refused before anything is sent.
  EXPECT_EQ(SendDatagram(&client_, key, nullptr, 9, std::string(2049, 'x'), 0),
            net::ERR_MSG_TOO_BIG);
  // Read after the oversized send, so its refusal must show in the return value alone and not as
  // an error event.
  EXPECT_EQ(server_.Count(Event::kError), 0u);
  EXPECT_EQ(client_.Count(Event::kError), 0u);
}

TEST_P(EventDriveEnginesTest, RawDatagramsBothWays) {
  const uint16_t port = Listen(slot(), kSocketUdp, false);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(slot(), port, kSocketUdp, false, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  const std::vector<size_t> sizes = {1, 7, 512, 2048};
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string body = testing::Pattern(sizes[i], static_cast<int>(i));
    ASSERT_EQ(SendDatagram(&client_, key, nullptr, 0, body, 0), 0);
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1));
    // `got` is a local copy, so the address passed below stays valid while the answer is sent.
    const Event got = server_.Of(Event::kDatagram)[i];
    EXPECT_TRUE(got.bytes == body);
    const std::string answer(body.rbegin(), body.rend());
    ASSERT_EQ(SendDatagram(&server_, listener_, &got.from, 0, answer, 0), 0);
    ASSERT_TRUE(client_.WaitForCount(Event::kDatagram, i + 1));
    EXPECT_TRUE(client_.Of(Event::kDatagram)[i].bytes == answer);
  }
}

TEST_P(EventDriveEnginesTest, PeerCloseComesAfterItsLastBytes) {
  const uint16_t port = Listen(slot(), kSocketTcp, true);
  int result = -999;
  const uint64_t key = Connect(slot(), port, kSocketTcp, true, &result);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  const uint64_t accepted = server_.Of(Event::kAccepted)[0].key;
  // The server's last message and its close leave together; the client
  // gets the message whole, then the orderly close.
  const std::string last = test::Body(300000, 9);
  server_.Do([&] {
    scoped_refptr<Session> s = server_.Get(accepted);
    const std::string bytes = test::WithRoom(last);
    EXPECT_EQ(s->SendBytes(77, bytes.data(), static_cast<int>(last.size()), 0),
              0);
  });
  // The close is issued only after the send is reported done, so the test does not depend on what
  // closing does to bytes still queued.
  ASSERT_TRUE(server_.WaitForCount(Event::kSendDone, 1));
  server_.Do([&] { server_.CloseAndForget(server_.Get(accepted)); });
  ASSERT_TRUE(client_.WaitForCount(Event::kError, 1));
  // No wait for the message here: it must already be recorded when the close is reported, which is
  // the order under test.
  ASSERT_EQ(client_.Count(Event::kMessage), 1u);
  EXPECT_TRUE(client_.Of(Event::kMessage)[0].bytes == last);
  EXPECT_EQ(client_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
}

TEST_P(EventDriveEnginesTest, ConnectToAClosedPortIsRefused) {
  // Starts at 0 so that a connect that succeeds, or never writes a result, fails the check. The
  // returned key is ignored because a refusal may come at once or through the event, and both
  // leave the code in `result`.
  int result = 0;
  Connect(slot(), testing::UnusedPort(), kSocketTcp, true, &result);
  EXPECT_EQ(result, net::ERR_CONNECTION_REFUSED);
}

TEST_P(EventDriveEnginesTest, MoreConnectionsThanOneWaitSetHolds) {
  const uint16_t port = Listen(slot(), kSocketTcp, true);
  ASSERT_NE(port, 0);
  // Two threads hold at most 2 * kWaitsPerThread waits, so ten more sockets force a third thread,
  // whatever the constant is.
  constexpr size_t kSockets = 2 * ObjectWaitPool::kWaitsPerThread + 10;
  std::vector<uint64_t> keys;
  for (size_t i = 0; i < kSockets; ++i) {
    int result = -999;
    const uint64_t key = Connect(slot(), port, kSocketTcp, true, &result);
    ASSERT_NE(key, 0u) << i;
    ASSERT_EQ(result, 0) << i;
    keys.push_back(key);
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, kSockets));
  // Every connection waits for its next message on both sides now.
  if (GetParam().wsa_event) {
    auto* drive =
        static_cast<IoEWSAEvnetDrive*>(server_engine_.GetDrive(kDriveNative));
    // Counts the server's drive, which serves the accepted sessions as well as the listener.
    EXPECT_GE(drive->wait_thread_count(), 3u);
  }
  for (size_t i = 0; i < kSockets; ++i)
    ASSERT_EQ(SendStream(&client_, keys[i], 7, "hello " + std::to_string(i)),
              0);
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, kSockets));
  std::vector<std::string> got;
  for (const Event& e : server_.Of(Event::kMessage))
    got.push_back(e.bytes);
  std::vector<std::string> expected;
  for (size_t i = 0; i < kSockets; ++i)
    expected.push_back("hello " + std::to_string(i));
  // Messages on different connections arrive in no fixed order, so both lists are sorted the same
  // way ("hello 10" before "hello 2" in each). Comparing whole lists still catches a lost,
  // repeated or altered message.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

// Runs each TEST_P above once for every case ReadinessDrives supplies.
INSTANTIATE_TEST_SUITE_P(Drives,
                         EventDriveEnginesTest,
                         testing::ReadinessDrives(),
                         testing::DriveCaseName);

// The options a program gets by default ask for the event-select drive in
// slot 0; two such engines exchange framed messages over it.
class DefaultOptionsTest : public ::testing::Test, public EngineFixture {
 protected:
  void SetUp() override {
    Start(MakeDefaultEngineOptions(false), MakeDefaultEngineOptions(false));
  }
  void TearDown() override { Stop(); }
};

TEST_F(DefaultOptionsTest, SlotZeroIsTheEventSelectDriveAndCarriesSessions) {
  // The option and the drive actually built are checked apart, since asking for the event-select
  // drive does not by itself show that slot 0 got it.
  ASSERT_EQ(server_engine_.GetOptions().wsa_event_drive, 1);
  ASSERT_NE(
      dynamic_cast<IoEWSAEvnetDrive*>(server_engine_.GetDrive(kDriveNative)),
      nullptr);
  const uint16_t port = Listen(kDriveNative, kSocketTcp, true);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(kDriveNative, port, kSocketTcp, true, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  const std::string body = test::Body(100000, 5);
  ASSERT_EQ(SendStream(&client_, key, 42, body), 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 1));
  EXPECT_EQ(server_.Of(Event::kMessage)[0].cmd, 42);
  EXPECT_TRUE(server_.Of(Event::kMessage)[0].bytes == body);
}

}  // namespace
}  // namespace aio
