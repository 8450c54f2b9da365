// A peer that ends its input, with a message half sent or a broken one, has
// its session ended every time, however its bytes and its end meet the
// session's receive: on a service that reads its sockets on its own I/O
// loop, and on one whose receives go through the drive's thread.
#include <string>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"

namespace aio {
namespace {

using test::Event;

constexpr uint8_t kEndOfInputService = 45;
// Rounds per case and timing; each is a connection of its own.
constexpr int kRounds = 60;

class EndOfInputTest : public ::testing::TestWithParam<bool> {
 protected:
  bool own_io_loop() const { return GetParam(); }

  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    if (own_io_loop()) {
      ASSERT_TRUE(
          registry_.RegisterHandler(&server_, kEndOfInputService, true, 64));
    } else {
      // A plain loop: the service cannot watch sockets itself.
      ASSERT_TRUE(plain_.Start());
      bool registered = false;
      OnPlainThread([&] {
        registered =
            registry_.RegisterHandler(&server_, kEndOfInputService, false, 64);
      });
      ASSERT_TRUE(registered);
    }
    port_ = test::ListenOnFreePort(&server_, kDriveNative, kSocketTcp, true);
    ASSERT_NE(port_, 0);
  }
  void TearDown() override {
    if (!own_io_loop())
      OnPlainThread([&] { registry_.DeRegisterHandler(kEndOfInputService); });
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
    plain_.Stop();
  }

  template <typename Fn>
  void OnPlainThread(Fn fn) {
    base::WaitableEvent done;
    plain_.task_runner()->PostTask(FROM_HERE,
                                   base::BindOnce(
                                       [](Fn* f, base::WaitableEvent* d) {
                                         (*f)();
                                         d->Signal();
                                       },
                                       &fn, &done));
    done.Wait();
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  ServiceFactory registry_{&shared_};
  base::Thread plain_{"PlainServiceLoop"};
  uint16_t port_ = 0;
};

TEST_P(EndOfInputTest, EveryEndOfInputEndsTheSession) {
  const std::string message = test::Whole(900, std::string(100, 'm'));
  struct Case {
    const char* name;
    std::string bytes;
    bool delivers_one;
  } const kCases[] = {
      {"a broken header", std::string("\x00\x42", 2) + std::string(64, '\xFF'),
       false},
      {"half a header", message.substr(0, 5), false},
      {"a header without all of its body", message.substr(0, 58), false},
      {"a message, then half of the next", message + message.substr(0, 30),
       true},
      // Its trailer states 9 MB, so the body is inflated away from the
      // service thread, and it does not inflate.
      {"a large compressed body cut short",
       test::Piece(12,
                   std::string("\x1f\x8b\x08\x00\x00\x00\x21\x00\x00"
                               "\x03\xab\xa8\x18\x1e\x00\x00\xa6\x6b"
                               "\xcb\x7e\xc8\x00\x8b\x00",
                               24),
                   1, kPduFlagGzip | kPduFlagFirst | kPduFlagLast),
       false},
  };
  // When the bytes go: before the server has the connection, once it has
  // it (its receive waits), or in two parts around the first receive.
  enum class When { kAtOnce, kAfterAccept, kSplit };
  const When kTimings[] = {When::kAtOnce, When::kAfterAccept, When::kSplit};
  size_t accepted = 0;
  size_t delivered = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (When when : kTimings) {
      SCOPED_TRACE(static_cast<int>(when));
      for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        test::PeerSocket peer;
        ASSERT_TRUE(peer.Connect(port_));
        ++accepted;
        if (when != When::kAtOnce) {
          ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, accepted));
        }
        if (when == When::kSplit) {
          ASSERT_TRUE(peer.Write(c.bytes.substr(0, 3)));
          ASSERT_TRUE(peer.Write(c.bytes.substr(3)));
        } else {
          ASSERT_TRUE(peer.Write(c.bytes));
        }
        peer.ShutdownWrite();
        // Ended by the service, not left waiting for more.
        ASSERT_TRUE(peer.WaitClosed(10));
        if (c.delivers_one) {
          ASSERT_TRUE(server_.WaitForCount(Event::kMessage, ++delivered));
          EXPECT_EQ(server_.Of(Event::kMessage).back().cmd, 900);
        }
      }
    }
  }
  EXPECT_EQ(server_.Count(Event::kMessage), delivered);
}

// A handler that stops receiving and asks again while its receive still
// waits has two receives waiting on the socket: on an I/O loop the first is
// watched there and the second waits in the port behind it. A whole message
// and then the end of input come; the message is delivered, and only then
// does the session end.
TEST_P(EndOfInputTest, AReceiveBehindAWaitingOneSeesTheEndAfterTheBytes) {
  const std::string message = test::Whole(901, std::string(40, 'w'));
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    test::PeerSocket peer;
    ASSERT_TRUE(peer.Connect(port_));
    ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, round + 1u));
    const uint64_t key = server_.Of(Event::kAccepted).back().key;
    server_.Do([&] {
      scoped_refptr<Session> session = server_.Get(key);
      ASSERT_TRUE(session);
      session->NeedMoreDataOn(0);
      session->NeedMoreData(kPduHeaderSize, 0);
    });
    // Both receives are posted by tasks queued before this one.
    server_.Do([] {});
    ASSERT_TRUE(peer.Write(message));
    peer.ShutdownWrite();
    ASSERT_TRUE(peer.WaitClosed(10));
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, round + 1u));
    ASSERT_TRUE(server_.WaitForCount(Event::kError, round + 1u));
    int delivered_at = -1;
    int ended_at = -1;
    const std::vector<Event> events = server_.events();
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].key != key)
        continue;
      if (events[i].kind == Event::kMessage)
        delivered_at = static_cast<int>(i);
      if (events[i].kind == Event::kError && ended_at < 0)
        ended_at = static_cast<int>(i);
    }
    ASSERT_GE(delivered_at, 0);
    EXPECT_EQ(server_.Of(Event::kMessage).back().cmd, 901);
    EXPECT_LT(delivered_at, ended_at);
  }
}

INSTANTIATE_TEST_SUITE_P(BothReceivePaths,
                         EndOfInputTest,
                         ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OwnIoLoop" : "DriveThread";
                         });

}  // namespace
}  // namespace aio
