// Two processes: this test's engine connects and sends through the IPC
// drive, and the peer program (tests/peer) listens on the relay and does the
// real socket work against plain sockets of this test. Stream bytes and
// datagrams must arrive unchanged in both directions, and a close on either
// side must reach the other.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"

// Sends traffic along a full route: a client session, the IPC drive, the spawned peer, a real
// socket owned by the test, and back. The peer gets the real sockets' ports on its command line,
// so those sockets exist before SetUp spawns it, and the engine starts only after the peer has
// reported that it listens. Session calls go through client_.Call or client_.Do, while the test
// thread waits on counts of recorded events. TearDown stops the engine first and then closes the
// peer's input, which is its signal to exit.
extern char** environ;

namespace aio {
namespace {

using test::Event;

constexpr uint8_t kRelayClientId = 31;
// The relay ports only name pipes inside the test's own runtime folder, so fixed numbers do not
// collide with ports in use on the host.
constexpr uint16_t kRelayTcpPort = 6000;
constexpr uint16_t kRelayUdpPort = 6001;

net::IPEndPoint RelayLoopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

// A plain datagram socket on loopback with an ephemeral port.
class PlainUdp {
 public:
  PlainUdp() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one; getsockname reads back which.
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~PlainUdp() { close(fd_); }
  uint16_t port() const { return port_; }
  // The next datagram and its sender, or false after 20 seconds.
  bool Receive(std::string* bytes, sockaddr_in* from) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout returns 0 and an error returns -1; both count as nothing received.
    if (poll(&p, 1, 20000) <= 0)
      return false;
    // recvfrom cuts off a datagram longer than the buffer. The largest one sent here is 900 bytes.
    char buf[4096];
    socklen_t len = sizeof(*from);
    const ssize_t n = recvfrom(fd_, buf, sizeof(buf), 0,
                               reinterpret_cast<sockaddr*>(from), &len);
    // An empty datagram gives 0 and is a valid result, unlike a read of 0 on a stream.
    if (n < 0)
      return false;
    bytes->assign(buf, static_cast<size_t>(n));
    return true;
  }
  bool SendTo(const std::string& bytes, const sockaddr_in& to) {
    return sendto(fd_, bytes.data(), bytes.size(), 0,
                  reinterpret_cast<const sockaddr*>(&to),
                  sizeof(to)) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

class RelayProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    // The peer inherits it: both processes find their pipes in it.
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
    SpawnPeer();
    EngineOptions options = test::NativeOnlyOptions();
    options.ipc_drive = 1;
    options.wsa_event_drive = 0;
    ASSERT_TRUE(engine_.Initialize(options));
    ASSERT_NE(engine_.GetDrive(kDriveIpc), nullptr);
    ASSERT_TRUE(engine_.RegisterHandler(&client_, kRelayClientId, true, 16));
  }

  void TearDown() override {
    engine_.DeRegisterHandler(kRelayClientId);
    engine_.Uninitialize();
    StopPeer();
    unsetenv("XDG_RUNTIME_DIR");
  }

  // Starts the peer with pipes as its standard input and output and returns once it has said that
  // it is ready. The write end of its input stays open in `peer_stdin_` for as long as the peer
  // should run.
  void SpawnPeer() {
    int in[2];
    int out[2];
    ASSERT_EQ(0, pipe(in));
    ASSERT_EQ(0, pipe(out));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The peer must not keep the write end of its own input: with it open, its read would never
    // see the end of input and it would never exit.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = IPC_RELAY_PEER;
    std::vector<std::string> args = {program, std::to_string(kRelayTcpPort),
                                     std::to_string(real_tcp_.port()),
                                     std::to_string(kRelayUdpPort),
                                     std::to_string(real_udp_.port())};
    // These pointers lead into the strings of `args`, which must stay unchanged until posix_spawn
    // returns; the list has to end with a null.
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself. Passing `environ` hands over the runtime folder
    // set in SetUp.
    const int spawned = posix_spawn(&child_, program.c_str(), &actions, nullptr,
                                    argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With our copy of the write end closed, a peer that dies early ends the read below at once
    // instead of running into the timeout.
    close(out[1]);
    // Stored before the check on the spawn, so StopPeer closes it even when that check fails.
    peer_stdin_ = in[1];
    ASSERT_EQ(0, spawned);
    // The peer says "ready" once its relays listen.
    std::string said;
    pollfd p{out[0], POLLIN, 0};
    // The line may come in pieces, so reading goes on until the newline. The 20 seconds apply to
    // each wait, not to the whole loop.
    while (said.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      char buf[64];
      const ssize_t n = read(out[0], buf, sizeof(buf));
      if (n <= 0)
        break;
      said.append(buf, static_cast<size_t>(n));
    }
    // The peer writes nothing after this line, so its output is no longer needed.
    close(out[0]);
    ASSERT_EQ("ready\n", said);
  }

  void StopPeer() {
    if (peer_stdin_ >= 0)
      close(peer_stdin_);
    peer_stdin_ = -1;
    // Without a child there is nothing to wait for, and the kill below must never get -1, which
    // would signal every process it is allowed to reach.
    if (child_ <= 0)
      return;
    // The peer ends once its input closes; its process descriptor turns
    // readable when it has, so there is no polling at a fixed pace. (The C
    // library's own wrapper lacks C linkage in this version's header.)
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
    pollfd p{exited, POLLIN, 0};
    // If no descriptor could be had, or the peer has not ended within 60 seconds, control falls
    // through to the kill.
    if (exited >= 0 && poll(&p, 1, 60000) == 1) {
      close(exited);
      int status = 0;
      const pid_t peer = std::exchange(child_, -1);
      // The process has ended but still has to be reaped. The peer returns 2 to 6 when its setup
      // fails, so only status 0 passes.
      EXPECT_EQ(waitpid(peer, &status, 0), peer);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "peer status " << status;
      return;
    }
    if (exited >= 0)
      close(exited);
    kill(child_, SIGKILL);
    // SIGKILL cannot be ignored, so this wait ends, and it leaves no zombie behind.
    waitpid(child_, nullptr, 0);
    child_ = -1;
    ADD_FAILURE() << "peer did not exit";
  }

  // Returns the session's key, or 0 for every kind of failure. `connects_before` is the number of
  // connect events seen so far and so also the index of this connection's event: with 0, it waits
  // for one event and reads entry 0.
  uint64_t Connect(int type, uint16_t port, size_t connects_before) {
    const uint64_t key = client_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client_.impl()->CreateSession(kDriveIpc, false, type, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(RelayLoopback(port), base::TimeDelta::FromSeconds(20));
      // Both 0 and -1 mean that the connect is under way; the outcome comes with the event.
      if (r != 0 && r != -1)
        return 0;
      client_.Keep(s);
      return s->GetKey();
    });
    if (!key || !client_.WaitForCount(Event::kConnected, connects_before + 1))
      return 0;
    return client_.Of(Event::kConnected)[connects_before].code == 0 ? key : 0;
  }

  int Send(uint64_t key, const std::string& bytes) {
    return client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      return s ? s->SendBytes(bytes.data(), static_cast<int>(bytes.size()))
               : -2;
    });
  }

  // Stream bytes the client has received so far.
  std::string Received() {
    // A stream does not keep the sender's chunk boundaries, so only the joined bytes can be
    // compared.
    std::string all;
    for (const Event& e : client_.Of(Event::kMessage))
      all += e.bytes;
    return all;
  }

  base::ScopedTempDir runtime_dir_;
  // Constructed with the fixture, before SetUp runs, so both real ports are known when the peer's
  // arguments are built.
  test::PeerListener real_tcp_;
  PlainUdp real_udp_;
  pid_t child_ = -1;
  int peer_stdin_ = -1;
  IoESharedData engine_;
  test::RecordingHandler client_;
};

TEST_F(RelayProcessTest, StreamBytesArriveUnchangedBothWaysAndClosesCarry) {
  const uint64_t key = Connect(kSocketTcp, kRelayTcpPort, 0);
  ASSERT_NE(key, 0u);
  std::unique_ptr<test::PeerSocket> real = real_tcp_.Accept();
  ASSERT_NE(real, nullptr);

  // Out through the relay: several sends of different sizes.
  std::string sent;
  for (size_t size : {size_t{8}, size_t{1}, size_t{65000}, size_t{200000}}) {
    const std::string chunk = test::Body(size, static_cast<int>(size));
    // Raw sends of one buffer are limited; split the large one.
    for (size_t at = 0; at < chunk.size(); at += 60000) {
      // The 65000 bytes go out as 60000 and 5000, and the 200000 as three pieces of 60000 and one
      // of 20000.
      const std::string piece = chunk.substr(at, 60000);
      ASSERT_EQ(0, Send(key, piece));
    }
    sent += chunk;
  }
  EXPECT_TRUE(real->Read(sent.size()) == sent);

  // Back through the relay.
  const std::string back = test::Body(300000, 77);
  ASSERT_TRUE(real->Write(back));
  // The number of events that will carry the bytes is unknown, so this waits for one more at a
  // time until the total is reached, for at most 400 rounds.
  for (int i = 0; i < 400 && Received().size() < back.size(); ++i)
    client_.WaitForCount(Event::kMessage, client_.Count(Event::kMessage) + 1,
                         1);
  EXPECT_TRUE(Received() == back) << Received().size() << " of " << back.size();

  // A close here reaches the real socket over there.
  client_.Do([&] { client_.CloseAndForget(client_.Get(key)); });
  // The peer pairs each relayed session with its real connection and closes both when either one
  // fails or ends.
  EXPECT_TRUE(real->WaitClosed());
}

TEST_F(RelayProcessTest, RealSideCloseReachesTheRelayedSession) {
  const uint64_t key = Connect(kSocketTcp, kRelayTcpPort, 0);
  ASSERT_NE(key, 0u);
  std::unique_ptr<test::PeerSocket> real = real_tcp_.Accept();
  ASSERT_NE(real, nullptr);
  ASSERT_TRUE(real->Write("12345678"));
  // Data has come through before the close, so the error that follows cannot be a failure to
  // connect.
  ASSERT_TRUE(client_.WaitForCount(Event::kMessage, 1));
  real->Close();
  ASSERT_TRUE(client_.WaitForCount(Event::kError, 1));
  const Event error = client_.Of(Event::kError)[0];
  EXPECT_EQ(error.key, key);
  // Only the fact of an error is fixed here, not which code the drive reports.
  EXPECT_NE(error.code, 0);
}

TEST_F(RelayProcessTest, DatagramsArriveUnchangedBothWays) {
  const uint64_t key = Connect(kSocketUdp, kRelayUdpPort, 0);
  ASSERT_NE(key, 0u);
  // The receive is asked for before the first send, so no answer can arrive ahead of it.
  ASSERT_EQ(0, client_.Call<int>([&]() -> int {
    return client_.Get(key)->NeedMoreData(1, 1);
  }));
  size_t got = 0;
  for (size_t size : {size_t{1}, size_t{100}, size_t{900}}) {
    const std::string out = test::Body(size, static_cast<int>(size) + 3);
    ASSERT_EQ(0, client_.Call<int>([&]() -> int {
      return client_.Get(key)->SendToBytes(RelayLoopback(kRelayUdpPort),
                                           out.data(),
                                           static_cast<int>(out.size()));
    }));
    std::string arrived;
    sockaddr_in from{};
    // `from` is the peer's real UDP socket, not the client. An answer sent there is passed on to
    // whoever last sent through the relay, so each size finishes its round trip before the next
    // begins.
    ASSERT_TRUE(real_udp_.Receive(&arrived, &from)) << size;
    EXPECT_EQ(arrived, out);

    const std::string answer = test::Body(size, static_cast<int>(size) + 9);
    ASSERT_TRUE(real_udp_.SendTo(answer, from));
    ASSERT_TRUE(client_.WaitForCount(Event::kDatagram, ++got)) << size;
    EXPECT_EQ(client_.Of(Event::kDatagram)[got - 1].bytes, answer);
  }
}

}  // namespace
}  // namespace aio
