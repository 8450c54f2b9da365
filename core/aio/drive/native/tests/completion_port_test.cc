#include "core/aio/drive/native/completion_port.h"

#include <arpa/inet.h>
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core/aio/drive/native/tests/support/loopback_sockets.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using testing::Loopback;
using testing::Pattern;
using testing::ReadExactly;

constexpr int kWaitMs = 10000;

class CompletionPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(port_.Open());
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    a_ = pair[0];
    b_ = pair[1];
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
    EXPECT_TRUE(port_.GetQueuedCompletionStatus(&completion, kWaitMs));
    return completion;
  }
  bool NothingWithin(int ms) {
    CompletionPort::Completion completion;
    return !port_.GetQueuedCompletionStatus(&completion, ms);
  }

  CompletionPort port_;
  int a_ = -1;
  int b_ = -1;
  IoEOverlapped ov_[4];
  uint8_t buf_[64] = {};
};

TEST_F(CompletionPortTest, OpenTwiceFailsAndPostedCompletionsKeepTheirOrder) {
  EXPECT_FALSE(port_.Open());
  for (uintptr_t key = 1; key <= 3; ++key)
    ASSERT_TRUE(port_.Post(key, static_cast<uint32_t>(key * 10), &ov_[key]));
  for (uintptr_t key = 1; key <= 3; ++key) {
    CompletionPort::Completion c = Next();
    EXPECT_EQ(c.key, key);
    EXPECT_EQ(c.bytes, key * 10);
    EXPECT_EQ(c.overlapped, &ov_[key]);
    EXPECT_EQ(c.error, 0);
  }
  EXPECT_TRUE(NothingWithin(10));
}

TEST_F(CompletionPortTest, TakingQueuedCompletionsNeverWaitsNorReadsSockets) {
  CompletionPort::Completion c;
  EXPECT_FALSE(port_.TakeQueuedCompletion(&c));
  // A receive waits on a socket that has data: only a wait attempts it.
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  ASSERT_EQ(write(b_, "ready", 5), 5);
  EXPECT_FALSE(port_.TakeQueuedCompletion(&c));
  ASSERT_TRUE(port_.Post(2, 20, &ov_[1]));
  ASSERT_TRUE(port_.Post(3, 30, &ov_[2]));
  ASSERT_TRUE(port_.TakeQueuedCompletion(&c));
  EXPECT_EQ(c.overlapped, &ov_[1]);
  ASSERT_TRUE(port_.TakeQueuedCompletion(&c));
  EXPECT_EQ(c.overlapped, &ov_[2]);
  EXPECT_EQ(c.bytes, 30u);
  EXPECT_FALSE(port_.TakeQueuedCompletion(&c));
  // The wait finds the socket ready and completes the receive; what that
  // wake-up queued behind it is taken without waiting.
  c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(c.bytes, 5u);
  EXPECT_FALSE(port_.TakeQueuedCompletion(&c));
  // Completions queued before the port closed are handed back by Close,
  // and none is taken afterwards.
  ASSERT_TRUE(port_.Post(4, 0, &ov_[3]));
  std::vector<CompletionPort::Completion> left = port_.Close();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].overlapped, &ov_[3]);
  EXPECT_FALSE(port_.TakeQueuedCompletion(&c));
}

TEST_F(CompletionPortTest, WaiterWakesForAPostFromAnotherThread) {
  std::thread poster([this] { port_.Post(7, 0, &ov_[0]); });
  CompletionPort::Completion c;
  ASSERT_TRUE(port_.GetQueuedCompletionStatus(&c, -1));
  EXPECT_EQ(c.key, 7u);
  poster.join();
}

TEST_F(CompletionPortTest, ReceiveWaitsForDataAndCompletesOnTheWaiter) {
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  EXPECT_TRUE(port_.IsAssociated(a_));
  EXPECT_TRUE(NothingWithin(20));
  ASSERT_EQ(write(b_, "hello", 5), 5);
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(c.key, static_cast<uintptr_t>(a_));
  EXPECT_EQ(c.bytes, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf_), 5), "hello");
}

TEST_F(CompletionPortTest, DataAlreadyThereStillCompletesThroughTheQueue) {
  ASSERT_EQ(write(b_, "abc", 3), 3);
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  EXPECT_EQ(Next().bytes, 3u);
}

TEST_F(CompletionPortTest, ReceivesCompleteInTheOrderTheyWereStarted) {
  uint8_t first[2], second[2];
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], first, 2), CompletionPort::kPending);
  ASSERT_EQ(port_.StartRecv(a_, &ov_[1], second, 2), CompletionPort::kPending);
  ASSERT_EQ(write(b_, "wxyz", 4), 4);
  EXPECT_EQ(Next().overlapped, &ov_[0]);
  EXPECT_EQ(Next().overlapped, &ov_[1]);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first), 2), "wx");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(second), 2), "yz");
}

TEST_F(CompletionPortTest, PeerCloseCompletesAReceiveWithZeroBytes) {
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  close(b_);
  b_ = -1;
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.bytes, 0u);
  EXPECT_EQ(c.error, 0);
}

TEST_F(CompletionPortTest, ClosingASocketCancelsWhatWaitsOnIt) {
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  EXPECT_EQ(port_.CloseSocket(a_), 0);
  const int closed = a_;
  a_ = -1;
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(c.error, ECANCELED);
  EXPECT_FALSE(port_.IsAssociated(closed));
  // The number is gone: a new operation on it fails at once.
  EXPECT_EQ(port_.StartRecv(closed, &ov_[1], buf_, sizeof(buf_)), EBADF);
  EXPECT_TRUE(NothingWithin(10));
}

TEST_F(CompletionPortTest, ImmediateFailuresReturnTheErrorAndQueueNothing) {
  const int unconnected = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  EXPECT_EQ(port_.StartRecv(unconnected, &ov_[0], buf_, sizeof(buf_)),
            ENOTCONN);
  EXPECT_EQ(port_.StartRecv(a_, &ov_[0], nullptr, 4), EINVAL);
  EXPECT_TRUE(NothingWithin(10));
  port_.CloseSocket(unconnected);
}

TEST_F(CompletionPortTest, LargeGatherSendContinuesAfterPartialWrites) {
  uint16_t port;
  const int listener = testing::MakeListener(&port);
  const int sender = testing::ConnectTo(port);
  const int receiver = accept(listener, nullptr, nullptr);
  ASSERT_GE(receiver, 0);
  testing::SetNonBlocking(sender);
  const int small = 4096;
  setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  const std::string parts[] = {Pattern(3 << 20, 1), Pattern(1, 2),
                               Pattern(5 << 20, 3)};
  std::vector<GatherPiece> pieces;
  std::string expected;
  for (const std::string& part : parts) {
    pieces.push_back({static_cast<uint32_t>(part.size()),
                      reinterpret_cast<const uint8_t*>(part.data())});
    expected += part;
  }
  ASSERT_EQ(port_.StartSend(sender, &ov_[0], pieces), CompletionPort::kPending);
  std::string got;
  std::thread reader([&] { got = ReadExactly(receiver, expected.size()); });
  CompletionPort::Completion c = Next();
  reader.join();
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(c.bytes, expected.size());
  EXPECT_TRUE(got == expected);
  port_.CloseSocket(sender);
  close(receiver);
  close(listener);
}

TEST_F(CompletionPortTest, SmallSendFinishesAtOnce) {
  const std::string text = "ping";
  std::vector<GatherPiece> pieces = {
      {4, reinterpret_cast<const uint8_t*>(text.data())}};
  EXPECT_EQ(port_.StartSend(a_, &ov_[0], pieces), CompletionPort::kDoneNow);
  EXPECT_EQ(Next().bytes, 4u);
  EXPECT_EQ(ReadExactly(b_, 4), "ping");
}

// A caller that reports at-once operations itself gets kDoneNow (with the
// byte count of a receive) and no completion in the queue; what has to wait
// still completes through the queue.
TEST_F(CompletionPortTest, AtOnceOperationsReportedByTheCallerQueueNothing) {
  const std::string text = "ping";
  std::vector<GatherPiece> pieces = {
      {4, reinterpret_cast<const uint8_t*>(text.data())}};
  EXPECT_EQ(port_.StartSend(a_, &ov_[0], pieces, false),
            CompletionPort::kDoneNow);
  EXPECT_TRUE(NothingWithin(20));

  uint32_t bytes = 0;
  EXPECT_EQ(port_.StartRecv(b_, &ov_[1], buf_, sizeof(buf_), &bytes),
            CompletionPort::kDoneNow);
  EXPECT_EQ(bytes, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf_), 4), "ping");
  EXPECT_TRUE(NothingWithin(20));

  // Nothing to read: the receive waits and completes through the queue.
  bytes = 99;
  EXPECT_EQ(port_.StartRecv(b_, &ov_[2], buf_, sizeof(buf_), &bytes),
            CompletionPort::kPending);
  EXPECT_EQ(bytes, 99u);
  ASSERT_EQ(send(a_, "pong", 4, 0), 4);
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[2]);
  EXPECT_EQ(c.bytes, 4u);

  // A peer that closed: at once with 0 bytes.
  close(a_);
  a_ = -1;
  bytes = 99;
  EXPECT_EQ(port_.StartRecv(b_, &ov_[3], buf_, sizeof(buf_), &bytes),
            CompletionPort::kDoneNow);
  EXPECT_EQ(bytes, 0u);
  EXPECT_TRUE(NothingWithin(20));
}

TEST_F(CompletionPortTest, SendToAPeerThatHasGoneFailsWithoutSignal) {
  close(b_);
  b_ = -1;
  const std::string text = "lost";
  std::vector<GatherPiece> pieces = {
      {4, reinterpret_cast<const uint8_t*>(text.data())}};
  EXPECT_EQ(port_.StartSend(a_, &ov_[0], pieces), EPIPE);
}

TEST_F(CompletionPortTest, DatagramsCarryTheirSenderAndLongOnesAreRefused) {
  uint16_t port_a, port_b;
  const int a = testing::MakeUdp(&port_a);
  const int b = testing::MakeUdp(&port_b);
  testing::SetNonBlocking(a);
  sockaddr_storage from = {};
  socklen_t from_len = 0;
  uint8_t block[16];
  ASSERT_EQ(port_.StartRecvFrom(a, &ov_[0], block, sizeof(block),
                                reinterpret_cast<sockaddr*>(&from), &from_len),
            CompletionPort::kPending);
  sockaddr_in to = Loopback(port_a);
  const std::string long_one = Pattern(40, 9);
  ASSERT_EQ(sendto(b, long_one.data(), long_one.size(), 0,
                   reinterpret_cast<sockaddr*>(&to), sizeof(to)),
            40);
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.error, EMSGSIZE);
  ASSERT_EQ(port_.StartRecvFrom(a, &ov_[1], block, sizeof(block),
                                reinterpret_cast<sockaddr*>(&from), &from_len),
            CompletionPort::kPending);
  ASSERT_EQ(sendto(b, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)),
            0);
  c = Next();
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(c.bytes, 0u);  // an empty datagram is a datagram
  ASSERT_EQ(from_len, sizeof(sockaddr_in));
  EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(&from)->sin_port), port_b);
  // Sending back to the sender with a gather list of two pieces.
  const std::string one = "ab", two = "cde";
  std::vector<GatherPiece> pieces = {
      {2, reinterpret_cast<const uint8_t*>(one.data())},
      {3, reinterpret_cast<const uint8_t*>(two.data())}};
  EXPECT_EQ(port_.StartSendTo(a, &ov_[2], pieces,
                              reinterpret_cast<sockaddr*>(&from), from_len),
            CompletionPort::kDoneNow);
  EXPECT_EQ(Next().bytes, 5u);
  char got[8];
  EXPECT_EQ(recv(b, got, sizeof(got), 0), 5);
  EXPECT_EQ(std::string(got, 5), "abcde");
  port_.CloseSocket(a);
  close(b);
}

TEST_F(CompletionPortTest, AcceptStoresTheNewHandle) {
  uint16_t port;
  const int listener = testing::MakeListener(&port, true);
  SocketHandle accepted = kInvalidSocket;
  ASSERT_EQ(port_.StartAccept(listener, &ov_[0], &accepted),
            CompletionPort::kPending);
  const int client = testing::ConnectTo(port);
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(c.key, static_cast<uintptr_t>(listener));
  ASSERT_GE(accepted, 0);
  ASSERT_EQ(write(client, "x", 1), 1);
  EXPECT_EQ(ReadExactly(static_cast<int>(accepted), 1), "x");
  close(static_cast<int>(accepted));
  close(client);
  port_.CloseSocket(listener);
}

TEST_F(CompletionPortTest, CloseHandsBackQueuedAndWaitingRecords) {
  ASSERT_TRUE(port_.Post(1, 0, &ov_[0]));
  ASSERT_EQ(port_.StartRecv(a_, &ov_[1], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  std::vector<CompletionPort::Completion> left = port_.Close();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].overlapped, &ov_[0]);
  EXPECT_EQ(left[1].overlapped, &ov_[1]);
  EXPECT_EQ(left[1].error, ECANCELED);
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_FALSE(port_.Post(1, 0, &ov_[2]));
  EXPECT_EQ(port_.StartRecv(a_, &ov_[2], buf_, sizeof(buf_)), EBADF);
  CompletionPort::Completion c;
  EXPECT_FALSE(port_.GetQueuedCompletionStatus(&c, 0));
}

TEST_F(CompletionPortTest, ANumberClosedBehindThePortsBackIsBoundAfresh) {
  ASSERT_EQ(port_.StartRecv(a_, &ov_[0], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  const int number = a_;
  close(a_);
  close(b_);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  a_ = pair[0];
  b_ = pair[1];
  ASSERT_EQ(a_, number);  // the lowest free numbers come back
  EXPECT_EQ(port_.Associate(a_, 99), 0);
  // The old socket's waiting receive is cancelled, the new one works.
  CompletionPort::Completion c = Next();
  EXPECT_EQ(c.overlapped, &ov_[0]);
  EXPECT_EQ(c.error, ECANCELED);
  ASSERT_EQ(port_.StartRecv(a_, &ov_[1], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  ASSERT_EQ(write(b_, "k", 1), 1);
  c = Next();
  EXPECT_EQ(c.key, 99u);
  EXPECT_EQ(c.bytes, 1u);
  // Binding the live socket again keeps the first key.
  EXPECT_EQ(port_.Associate(a_, 5), 0);
  ASSERT_EQ(port_.StartRecv(a_, &ov_[2], buf_, sizeof(buf_)),
            CompletionPort::kPending);
  ASSERT_EQ(write(b_, "k", 1), 1);
  EXPECT_EQ(Next().key, 99u);
}

}  // namespace
}  // namespace aio
