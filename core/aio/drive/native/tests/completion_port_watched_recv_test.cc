// Receives whose readiness the starter watches itself, and the events the
// waiting thread asks epoll for.
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core/aio/drive/native/completion_port.h"
#include "core/aio/drive/native/tests/support/loopback_sockets.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

constexpr int kWatchedWaitMs = 10000;
// Long enough for the waiting thread to have looked at a ready socket.
constexpr int kWatchedQuietMs = 30;

class WatchedReceiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(port_.Open());
    Reconnect();
  }
  // A fresh connection: `a_` the engine's end, `b_` the peer's.
  void Reconnect() {
    if (a_ >= 0)
      port_.CloseSocket(a_);
    if (b_ >= 0)
      close(b_);
    a_ = b_ = -1;
    uint16_t port = 0;
    const int listener = testing::MakeListener(&port);
    ASSERT_GE(listener, 0);
    b_ = testing::ConnectTo(port);
    a_ = accept(listener, nullptr, nullptr);
    close(listener);
    ASSERT_GE(a_, 0);
    ASSERT_GE(b_, 0);
    testing::SetNonBlocking(a_);
    ASSERT_EQ(port_.Associate(a_, static_cast<uintptr_t>(a_)), 0);
  }
  void TearDown() override {
    port_.Close();
    if (a_ >= 0)
      close(a_);
    if (b_ >= 0)
      close(b_);
  }

  CompletionPort::Completion Next() {
    CompletionPort::Completion completion;
    EXPECT_TRUE(port_.GetQueuedCompletionStatus(&completion, kWatchedWaitMs));
    return completion;
  }
  // Lets the waiting thread look at the sockets; true when it queued
  // nothing.
  bool WaiterQueuesNothing() {
    CompletionPort::Completion completion;
    return !port_.GetQueuedCompletionStatus(&completion, kWatchedQuietMs);
  }
  // Waits until `a_` has something to report to a reader.
  void AwaitReadable() {
    pollfd ready = {a_, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, kWatchedWaitMs), 1);
  }
  // Waits until the peer's end of input has reached `a_`.
  void AwaitEndOfInput() {
    pollfd ended = {a_, POLLRDHUP, 0};
    ASSERT_EQ(poll(&ended, 1, kWatchedWaitMs), 1);
  }
  void PeerWrites(const std::string& text) {
    ASSERT_EQ(write(b_, text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }
  int StartWatched(int index, uint32_t* bytes) {
    return port_.StartWatchedRecv(a_, &ov_[index], buf_[index],
                                  sizeof(buf_[index]), bytes);
  }
  std::string Received(int index, uint32_t bytes) const {
    return std::string(reinterpret_cast<const char*>(buf_[index]), bytes);
  }

  CompletionPort port_;
  int a_ = -1;
  int b_ = -1;
  IoEOverlapped ov_[2];
  uint8_t buf_[2][64] = {};
};

TEST_F(WatchedReceiveTest, BytesAlreadyThereAreReadAtOnceWithoutACompletion) {
  PeerWrites("ready");
  AwaitReadable();
  uint32_t bytes = 0;
  ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kDoneNow);
  EXPECT_EQ(Received(0, bytes), "ready");
  EXPECT_TRUE(WaiterQueuesNothing());
}

TEST_F(WatchedReceiveTest, TheWaitingThreadLeavesAWatchedReceiveToItsWatcher) {
  uint32_t bytes = 0;
  ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
  EXPECT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
            CompletionPort::kPending);
  PeerWrites("hello");
  AwaitReadable();
  // The waiting thread sees the socket turn readable and does not read it.
  EXPECT_TRUE(WaiterQueuesNothing());
  ASSERT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
            CompletionPort::kDoneNow);
  EXPECT_EQ(Received(0, bytes), "hello");
  EXPECT_TRUE(WaiterQueuesNothing());
  // Finished once: the record is not the port's any more.
  EXPECT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
            CompletionPort::kGone);
  // A plain receive afterwards is the waiting thread's again, though that
  // thread stopped listening to the socket while the watched one waited.
  ASSERT_EQ(port_.StartRecv(a_, &ov_[1], buf_[1], sizeof(buf_[1])),
            CompletionPort::kPending);
  PeerWrites("again");
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[1]);
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(Received(1, c.bytes), "again");
}

TEST_F(WatchedReceiveTest, AHandedBackReceiveCompletesOnTheWaitingThread) {
  struct Case {
    const char* name;
    bool data_before_hand_back;
  } const kCases[] = {{"bytes came while watched", true},
                      {"bytes come after", false}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    uint32_t bytes = 0;
    ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
    if (test.data_before_hand_back) {
      PeerWrites("early");
      // Its readiness went by while nobody but the watcher listened.
      EXPECT_TRUE(WaiterQueuesNothing());
    }
    port_.UnwatchRecv(a_);
    if (!test.data_before_hand_back) {
      EXPECT_TRUE(WaiterQueuesNothing());
      PeerWrites("early");
    }
    CompletionPort::Completion c = Next();
    EXPECT_EQ(c.overlapped, &ov_[0]);
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(Received(0, c.bytes), "early");
    EXPECT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
              CompletionPort::kGone);
  }
}

TEST_F(WatchedReceiveTest, AWithdrawnReceiveLeavesItsBytesForTheNextReader) {
  uint32_t bytes = 0;
  ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
  PeerWrites("kept");
  AwaitReadable();
  EXPECT_TRUE(port_.WithdrawWatchedRecv(a_, &ov_[0]));
  EXPECT_FALSE(port_.WithdrawWatchedRecv(a_, &ov_[0]));
  EXPECT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
            CompletionPort::kGone);
  EXPECT_TRUE(WaiterQueuesNothing());
  ASSERT_EQ(port_.StartRecv(a_, &ov_[1], buf_[1], sizeof(buf_[1])),
            CompletionPort::kPending);
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[1]);
  EXPECT_EQ(Received(1, c.bytes), "kept");
  // Only a watched receive can be withdrawn.
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_[0], sizeof(buf_[0])),
            CompletionPort::kPending);
  EXPECT_FALSE(port_.WithdrawWatchedRecv(a_, &ov_[0]));
  PeerWrites("plain");
  c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(Received(0, c.bytes), "plain");
}

TEST_F(WatchedReceiveTest, ACloseOrTheEndOfThePortCancelsAWatchedReceive) {
  uint32_t bytes = 0;
  ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
  const int closed = a_;
  ASSERT_EQ(port_.CloseSocket(a_), 0);
  a_ = -1;
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(c.error, ECANCELED);
  EXPECT_EQ(port_.FinishWatchedRecv(closed, &ov_[0], &bytes),
            CompletionPort::kGone);

  // A new socket, watched when the port closes: handed back with the rest.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  ASSERT_EQ(port_.StartWatchedRecv(pair[0], &ov_[1], buf_[1], sizeof(buf_[1]),
                                   &bytes),
            CompletionPort::kPending);
  std::vector<CompletionPort::Completion> left = port_.Close();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].overlapped, &ov_[1]);
  EXPECT_EQ(left[0].error, ECANCELED);
  EXPECT_EQ(port_.FinishWatchedRecv(pair[0], &ov_[1], &bytes),
            CompletionPort::kGone);
  close(pair[0]);
  close(pair[1]);
}

TEST_F(WatchedReceiveTest, TheWatcherHearsOfAnOrderlyCloseAndAFailure) {
  struct Case {
    const char* name;
    bool reset;
  } const kCases[] = {{"orderly close", false}, {"reset", true}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    Reconnect();
    uint32_t bytes = 99;
    ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
    if (test.reset) {
      const linger abortive = {1, 0};
      ASSERT_EQ(
          setsockopt(b_, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive)),
          0);
      close(b_);
      b_ = -1;
    } else {
      shutdown(b_, SHUT_WR);
    }
    AwaitReadable();
    const int result = port_.FinishWatchedRecv(a_, &ov_[0], &bytes);
    if (test.reset) {
      // The failure completes through the queue, as it would have.
      EXPECT_EQ(result, CompletionPort::kGone);
      CompletionPort::Completion c = Next();
      EXPECT_EQ(c.overlapped, &ov_[0]);
      EXPECT_EQ(c.error, ECONNRESET);
    } else {
      EXPECT_EQ(result, CompletionPort::kDoneNow);
      EXPECT_EQ(bytes, 0u);
      EXPECT_TRUE(WaiterQueuesNothing());
    }
  }
}

TEST_F(WatchedReceiveTest, AReceiveBehindAWaitingOneIsTheWaitingThreads) {
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_[0], sizeof(buf_[0])),
            CompletionPort::kPending);
  uint32_t bytes = 0;
  ASSERT_EQ(StartWatched(1, &bytes), CompletionPort::kPending);
  EXPECT_EQ(port_.FinishWatchedRecv(a_, &ov_[1], &bytes),
            CompletionPort::kGone);
  PeerWrites("first");
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(Received(0, c.bytes), "first");
  PeerWrites("second");
  c = Next();
  EXPECT_EQ(c.overlapped, &ov_[1]);
  EXPECT_EQ(Received(1, c.bytes), "second");
}

// A receive queued behind a watched one reads what comes after the watched
// one's bytes, the end of input included: it waits until the watcher has
// reported those bytes and hands the socket back, or its outcome could reach
// the session first.
TEST_F(WatchedReceiveTest, AReceiveBehindAWatchedOneWaitsForTheHandBack) {
  struct Case {
    const char* name;
    std::string after;  // what the receive behind reads; empty: the end
  } const kCases[] = {{"the end of input", ""}, {"more bytes", "tail"}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    Reconnect();
    uint32_t bytes = 0;
    // The watched receive takes exactly the first part, so that the rest is
    // there for the receive behind it.
    const std::string first(sizeof(buf_[0]), 'h');
    ASSERT_EQ(StartWatched(0, &bytes), CompletionPort::kPending);
    ASSERT_EQ(port_.StartRecv(a_, &ov_[1], buf_[1], sizeof(buf_[1])),
              CompletionPort::kPending);
    PeerWrites(first + test.after);
    if (test.after.empty()) {
      shutdown(b_, SHUT_WR);
      AwaitEndOfInput();
    } else {
      AwaitReadable();
    }
    ASSERT_EQ(port_.FinishWatchedRecv(a_, &ov_[0], &bytes),
              CompletionPort::kDoneNow);
    EXPECT_EQ(Received(0, bytes), first);
    // Nothing behind the finished receive has run yet, on this thread or
    // the waiting one.
    CompletionPort::Completion early;
    ASSERT_FALSE(port_.TakeQueuedCompletion(&early));
    port_.UnwatchRecv(a_);
    CompletionPort::Completion c = Next();
    EXPECT_EQ(c.overlapped, &ov_[1]);
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(Received(1, c.bytes), test.after);
  }
}

// The waiting thread stops listening to a direction that woke it with
// nothing waiting; an operation that has to wait later must still be
// woken, in each direction.
TEST_F(WatchedReceiveTest, OperationsAfterAQuietSpellAreStillWoken) {
  // Readable with no receive waiting, then drained behind the port's back.
  PeerWrites("stray");
  AwaitReadable();
  EXPECT_TRUE(WaiterQueuesNothing());
  char stray[8];
  ASSERT_EQ(recv(a_, stray, sizeof(stray), 0), 5);
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_[0], sizeof(buf_[0])),
            CompletionPort::kPending);
  PeerWrites("woken");
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(Received(0, c.bytes), "woken");

  // Writable with no send waiting, then a send too large to go at once.
  const int small = 4096;
  setsockopt(a_, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  EXPECT_TRUE(WaiterQueuesNothing());
  const std::string big = testing::Pattern(1 << 20, 7);
  std::vector<GatherPiece> pieces = {
      {static_cast<uint32_t>(big.size()),
       reinterpret_cast<const uint8_t*>(big.data())}};
  ASSERT_EQ(port_.StartSend(a_, &ov_[1], pieces), CompletionPort::kPending);
  std::string got;
  std::thread reader([&] { got = testing::ReadExactly(b_, big.size()); });
  c = Next();
  reader.join();
  EXPECT_EQ(c.overlapped, &ov_[1]);
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(c.bytes, big.size());
  EXPECT_TRUE(got == big);
}

}  // namespace
}  // namespace aio
