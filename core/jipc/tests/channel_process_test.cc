// Two processes: this test and the peer program exchange messages over a
// real pipe in both directions, with either side as the server.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/jipc/ipc_channel.h"
#include "core/jipc/ipc_channel_proxy.h"
#include "core/jipc/ipc_pipe_name.h"
#include "core/jipc/tests/peer/peer_protocol.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"

extern char** environ;

namespace jipc {
namespace {

using test::RecordingListener;
using test::RunUntil;

class ChannelProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    // The peer inherits it, so both look in the same private directory.
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
    ASSERT_TRUE(io_thread_.StartWithOptions(
        base::Thread::Options(base::MessageLoop::TYPE_IO, 0)));
  }

  void TearDown() override {
    proxy_.reset();
    io_thread_.Stop();
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    unsetenv("XDG_RUNTIME_DIR");
  }

  void SpawnPeer(const char* mode, const std::string& channel_id) {
    std::string program = JIPC_TEST_PEER;
    char* argv[] = {program.data(), const_cast<char*>(mode),
                    const_cast<char*>(channel_id.c_str()), nullptr};
    ASSERT_EQ(0, posix_spawn(&child_, program.c_str(), nullptr, nullptr, argv,
                             environ));
  }

  // The peer's exit code, or -1 when it did not exit normally in time.
  int WaitForPeer() {
    const base::TimeTicks deadline =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(20);
    while (base::TimeTicks::Now() < deadline) {
      int status = 0;
      const pid_t done = waitpid(child_, &status, WNOHANG);
      if (done == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      test::RunFor(base::TimeDelta::FromMilliseconds(10));
    }
    return -1;
  }

  // Runs what is queued on the IO thread (a posted shutdown, say).
  void FlushIoThread() {
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    io_thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }

  // Whether the peer's server is ready for a client: the name is taken
  // before the socket listens, and a client that comes in between finds
  // no pipe.
  static bool ServerListens(const std::string& channel_id) {
    std::string path;
    struct stat st;
    return ServerPipeExists(channel_id) &&
           GetPipePath(channel_id, false, &path, nullptr) &&
           stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }

  void OpenProxy(const std::string& channel_id, int mode) {
    proxy_ = ChannelProxy::Create(ChannelAddress(channel_id), mode, &listener_,
                                  io_thread_.task_runner());
  }

  size_t CountType(uint32_t type) const {
    size_t n = 0;
    for (const Message& m : listener_.messages())
      n += m.type() == type;
    return n;
  }

  // Sends echo requests of many sizes (some far beyond one read) and
  // checks every answer, in order.
  void ExchangeEchoes() {
    const size_t kSizes[] = {0, 1, 3, 100, 4079, 4080, 4081, 9000, 200000};
    int seq = 0;
    for (size_t size : kSizes) {
      for (int round = 0; round < 3; ++round) {
        std::string text(size, static_cast<char>('a' + (seq % 26)));
        proxy_->Send(test::MakeTestMessage(test::kEcho, seq, text).release());
        ++seq;
      }
    }
    ASSERT_TRUE(RunUntil([&] {
      return CountType(test::kEchoReply) == static_cast<size_t>(seq);
    }));
    int expected = 0;
    for (const Message& m : listener_.messages()) {
      if (m.type() != test::kEchoReply)
        continue;
      int got_seq = -1;
      std::string text;
      ASSERT_TRUE(test::ReadTestMessage(m, &got_seq, &text));
      EXPECT_EQ(expected, got_seq);
      const size_t size = kSizes[expected / 3];
      EXPECT_EQ(
          std::string(size, static_cast<char>('a' + (expected % 26))) + " back",
          text);
      ++expected;
    }
  }

  // The greeting names the peer's pid and the pid it saw for us.
  void CheckGreeting() {
    ASSERT_TRUE(RunUntil([&] { return CountType(test::kGreeting) == 1; }));
    ASSERT_EQ(1u, listener_.connected_pids().size());
    EXPECT_EQ(child_, listener_.connected_pids()[0]);
    EXPECT_EQ(child_, proxy_->context()->peer_pid());
    for (const Message& m : listener_.messages()) {
      if (m.type() != test::kGreeting)
        continue;
      base::PickleIterator iter(m);
      int peer_pid = 0;
      int seen_pid = 0;
      ASSERT_TRUE(iter.ReadInt(&peer_pid) && iter.ReadInt(&seen_pid));
      EXPECT_EQ(child_, peer_pid);
      EXPECT_EQ(getpid(), seen_pid);
    }
    // The connection was reported before any message.
    EXPECT_EQ(RecordingListener::Event::kConnected, listener_.events()[0]);
  }

  base::ScopedTempDir runtime_dir_;
  base::MessageLoop main_loop_;
  base::Thread io_thread_{"ProcessTestIO"};
  RecordingListener listener_;
  std::unique_ptr<ChannelProxy> proxy_;
  pid_t child_ = -1;
};

TEST_F(ChannelProcessTest, ServerHereClientInPeer) {
  const std::string id = MakeRandomChannelId();
  OpenProxy(id, kModeServer);
  EXPECT_TRUE(ServerPipeExists(id));
  SpawnPeer("client", id);
  CheckGreeting();
  ExchangeEchoes();

  // The peer answers the quit and closes; the close reaches our listener.
  proxy_->Send(new Message(0, test::kQuit, Message::kDefaultFlags));
  ASSERT_TRUE(RunUntil([&] { return listener_.errors() == 1; }));
  EXPECT_EQ(1u, CountType(test::kQuitReply));
  EXPECT_EQ(0, WaitForPeer());
  EXPECT_EQ(RecordingListener::Event::kError, listener_.events().back());
}

TEST_F(ChannelProcessTest, ServerInPeerClientHere) {
  const std::string id = MakeRandomChannelId();
  SpawnPeer("server", id);
  ASSERT_TRUE(RunUntil([&] { return ServerListens(id); }));
  OpenProxy(id, kModeClient);
  CheckGreeting();
  ExchangeEchoes();

  // Closing our end makes the peer's channel fail, and it exits.
  proxy_.reset();
  EXPECT_EQ(0, WaitForPeer());
  EXPECT_EQ(0, listener_.errors());  // Closed by us: nothing reported.
}

TEST_F(ChannelProcessTest, PeerKilledReachesListener) {
  const std::string id = MakeRandomChannelId();
  OpenProxy(id, kModeServer);
  SpawnPeer("client", id);
  CheckGreeting();
  kill(child_, SIGKILL);
  ASSERT_TRUE(RunUntil([&] { return listener_.errors() == 1; }));
  waitpid(child_, nullptr, 0);
  child_ = -1;
  // Sending on the failed channel is refused, and reported once more.
  proxy_->Send(test::MakeTestMessage(test::kEcho, 1, "late").release());
  ASSERT_TRUE(RunUntil([&] { return listener_.errors() == 2; }));
}

TEST_F(ChannelProcessTest, SecretMustMatch) {
  const std::string server_id = MakeVerifiedChannelId("secret");
  const size_t backslash = server_id.find('\\');
  ASSERT_NE(std::string::npos, backslash);

  struct Case {
    std::string client_id;
    bool connects;
  } cases[] = {
      {server_id, true},
      // Same pipe, another secret.
      {server_id.substr(0, backslash + 1) +
           (server_id.substr(backslash + 1) == "1" ? "2" : "1"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client_id);
    listener_ = RecordingListener();
    OpenProxy(server_id, kModeServer);
    SpawnPeer("client", c.client_id);
    if (c.connects) {
      CheckGreeting();
      proxy_->Send(new Message(0, test::kQuit, Message::kDefaultFlags));
      ASSERT_TRUE(RunUntil([&] { return listener_.errors() == 1; }));
      EXPECT_EQ(0, WaitForPeer());
    } else {
      ASSERT_TRUE(RunUntil([&] { return listener_.errors() == 1; }));
      EXPECT_TRUE(listener_.connected_pids().empty());
      // The peer never heard a hello from us that it could use... it saw
      // our hello, but we closed: it exits through its error path.
      const int code = WaitForPeer();
      EXPECT_TRUE(code == 0 || code == 3) << code;
    }
    proxy_.reset();
    FlushIoThread();  // The server gives its name up on the IO thread.
  }
}

}  // namespace
}  // namespace jipc
