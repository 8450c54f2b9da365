// The pipe channel on one IO thread: both ends in this process.
#include "core/jipc/ipc_channel_posix.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/ipc_pipe_name.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

using test::RecordingListener;
using test::RunUntil;

class PipeChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

  std::unique_ptr<PipeChannel> MakeChannel(const std::string& id,
                                           int mode,
                                           RecordingListener* listener) {
    return std::make_unique<PipeChannel>(ChannelAddress(id), mode, listener);
  }

  base::ScopedTempDir runtime_dir_;
  base::MessageLoopForIO loop_;
};

TEST_F(PipeChannelTest, ServerBeforeClientSendsHelloThenQueueInOrder) {
  const std::string id = MakeRandomChannelId();
  RecordingListener server_listener;
  RecordingListener client_listener;
  auto server = MakeChannel(id, kModeServer, &server_listener);
  ASSERT_TRUE(server->Connect());
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(server->Send(test::MakeTestMessage(1, i, "early").release()));
  test::RunFor(base::TimeDelta::FromMilliseconds(50));
  EXPECT_EQ(6u, server->queued_messages());  // The hello and five: unsent.
  EXPECT_EQ(0, server->PeerProcessId());

  auto client = MakeChannel(id, kModeClient, &client_listener);
  ASSERT_TRUE(client->Connect());
  client->Send(test::MakeTestMessage(2, 0, "from client").release());
  ASSERT_TRUE(RunUntil([&] {
    return client_listener.messages().size() == 5 &&
           server_listener.messages().size() == 1;
  }));
  // Each side names the other's process (both are this one).
  EXPECT_EQ(std::vector<int32_t>{getpid()}, client_listener.connected_pids());
  EXPECT_EQ(std::vector<int32_t>{getpid()}, server_listener.connected_pids());
  EXPECT_EQ(getpid(), server->PeerProcessId());
  EXPECT_EQ(RecordingListener::Event::kConnected,
            client_listener.events().front());
  for (int i = 0; i < 5; ++i) {
    int seq = -1;
    std::string text;
    ASSERT_TRUE(
        test::ReadTestMessage(client_listener.messages()[i], &seq, &text));
    EXPECT_EQ(i, seq);
  }
  EXPECT_EQ(0u, server->queued_messages());
}

TEST_F(PipeChannelTest, SocketIsPrivate) {
  const std::string id = MakeRandomChannelId();
  RecordingListener listener;
  auto server = MakeChannel(id, kModeServer, &listener);
  ASSERT_TRUE(server->Connect());
  struct stat st;
  ASSERT_EQ(0, stat(server->pipe_name().c_str(), &st));
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  std::string directory;
  ASSERT_TRUE(GetPipeDirectory(false, &directory));
  ASSERT_EQ(0, stat(directory.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_EQ(directory + "/chrome." + id, server->pipe_name());
}

TEST_F(PipeChannelTest, OneServerPerNameAndOneClientPerServer) {
  const std::string id = MakeRandomChannelId();
  RecordingListener listeners[4];
  auto server = MakeChannel(id, kModeServer, &listeners[0]);
  ASSERT_TRUE(server->Connect());
  {
    test::ScopedLogCapture log;
    auto second = MakeChannel(id, kModeServer, &listeners[1]);
    EXPECT_FALSE(second->Connect());
    EXPECT_TRUE(log.Contains("Unable to create pipe \"" + server->pipe_name() +
                             "\" in server mode"));
  }
  auto client = MakeChannel(id, kModeClient, &listeners[2]);
  ASSERT_TRUE(client->Connect());
  ASSERT_TRUE(RunUntil([&] { return listeners[0].connected_pids().size(); }));
  // The server is taken: a second client finds no pipe, the name stays.
  auto late = MakeChannel(id, kModeClient, &listeners[3]);
  EXPECT_FALSE(late->Connect());
  EXPECT_TRUE(ServerPipeExists(id));

  // Once the server is gone the name is free again.
  server.reset();
  EXPECT_FALSE(ServerPipeExists(id));
  auto again = MakeChannel(id, kModeServer, &listeners[1]);
  EXPECT_TRUE(again->Connect());
}

TEST_F(PipeChannelTest, StaleSocketFileIsReplaced) {
  const std::string id = MakeRandomChannelId();
  std::string path;
  ASSERT_TRUE(GetPipePath(id, true, &path, nullptr));
  // A file left behind by a process that died.
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  RecordingListener listener;
  auto server = MakeChannel(id, kModeServer, &listener);
  EXPECT_TRUE(server->Connect());
}

TEST_F(PipeChannelTest, ClientWithoutServerFails) {
  test::ScopedLogCapture log;
  RecordingListener listener;
  auto client = MakeChannel(MakeRandomChannelId(), kModeClient, &listener);
  EXPECT_FALSE(client->Connect());
  EXPECT_TRUE(log.Contains("\" in client mode"));
  EXPECT_FALSE(ServerPipeExists("never-made"));
}

TEST_F(PipeChannelTest, UnusableNamesAreRefused) {
  for (const char* id : {"../escape", "a/b", ""}) {
    SCOPED_TRACE(id);
    RecordingListener listener;
    // An empty id still names "chrome.", which is usable.
    const bool usable = std::string(id).empty();
    auto server = MakeChannel(id, kModeServer, &listener);
    EXPECT_EQ(usable, server->Connect());
  }
}

TEST_F(PipeChannelTest, PeerCloseReportsErrorOnce) {
  const std::string id = MakeRandomChannelId();
  RecordingListener server_listener;
  RecordingListener client_listener;
  auto server = MakeChannel(id, kModeServer, &server_listener);
  ASSERT_TRUE(server->Connect());
  auto client = MakeChannel(id, kModeClient, &client_listener);
  ASSERT_TRUE(client->Connect());
  ASSERT_TRUE(RunUntil([&] {
    return server_listener.connected_pids().size() == 1 &&
           client_listener.connected_pids().size() == 1;
  }));
  client.reset();
  ASSERT_TRUE(RunUntil([&] { return server_listener.errors() == 1; }));
  test::RunFor(base::TimeDelta::FromMilliseconds(50));
  EXPECT_EQ(1, server_listener.errors());
  EXPECT_EQ(0, client_listener.errors());  // Closed by its owner.

  // A closed channel queues what it is given and refuses to write it.
  EXPECT_FALSE(server->Send(test::MakeTestMessage(1, 1, "late").release()));
  EXPECT_EQ(1u, server->queued_messages());
}

TEST_F(PipeChannelTest, CloseWaitsForAnOutstandingWrite) {
  int fds[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  RecordingListener listener;
  auto channel = std::make_unique<PipeChannel>(ChannelAddress(fds[0]),
                                               kModeClient, &listener);
  close(fds[0]);  // The channel works on its own duplicate.
  ASSERT_TRUE(channel->Connect());
  // Nobody reads the other end: a large message stays half written.
  auto big = std::make_unique<Message>(0, 1, Message::kDefaultFlags);
  const std::string blob(8 << 20, 'b');
  big->WriteString(blob);
  EXPECT_TRUE(channel->Send(big.release()));
  test::RunFor(base::TimeDelta::FromMilliseconds(20));
  channel->Close();
  EXPECT_TRUE(channel->debug_flags() & PipeChannel::WAITING_FOR_WRITE);
  EXPECT_TRUE(channel->debug_flags() & PipeChannel::WAIT_FOR_WRITE_COMPLETE);
  EXPECT_TRUE(channel->debug_flags() & PipeChannel::WAITING_FOR_READ);
  EXPECT_TRUE(channel->debug_flags() & PipeChannel::WAIT_FOR_READ_COMPLETE);
  EXPECT_EQ(0u, channel->queued_messages());
  EXPECT_EQ(0, listener.errors());
  close(fds[1]);
}

TEST_F(PipeChannelTest, GivenDescriptorMustBeAStreamSocket) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  test::ScopedLogCapture log;
  RecordingListener listener;
  PipeChannel channel(ChannelAddress(fds[0]), kModeServer, &listener);
  EXPECT_FALSE(channel.Connect());
  EXPECT_TRUE(log.Contains("Inconsistent open mode. Mode :1"));
  EXPECT_EQ("Not Available", channel.pipe_name());
  close(fds[0]);
  close(fds[1]);
}

// Bytes a misbehaving peer writes straight into the socket.
std::string Hello(const std::string& payload) {
  std::string bytes(16, '\0');
  const uint32_t size = static_cast<uint32_t>(payload.size());
  const int32_t routing = Message::kRoutingNone;
  const uint32_t type = Message::kHelloMessageType;
  memcpy(&bytes[0], &size, 4);
  memcpy(&bytes[4], &routing, 4);
  memcpy(&bytes[8], &type, 4);
  return bytes + payload;
}

std::string Int32(int32_t value) {
  return std::string(reinterpret_cast<const char*>(&value), 4);
}

TEST_F(PipeChannelTest, BadInputFromThePeerClosesTheChannel) {
  Message ordinary(0, 5, 2);
  ordinary.WriteInt(1);
  const std::string good(static_cast<const char*>(ordinary.data()),
                         ordinary.size());
  std::string huge(16, '\0');
  const uint32_t huge_size = 0xFFFFFF00u;
  memcpy(&huge[0], &huge_size, 4);

  struct Case {
    const char* name;
    std::string bytes;
    bool connects;
    size_t messages;
    bool error;
    const char* log;
  } cases[] = {
      {"good", Hello(Int32(77) + Int32(0)) + good, true, 1, false, nullptr},
      {"hello without pid", Hello(""), false, 0, true, nullptr},
      {"hello with pid 0", Hello(Int32(0) + Int32(0)), false, 0, true, nullptr},
      {"over-long header", Hello(Int32(77) + Int32(0)) + huge, true, 0, true,
       "IPC message is too big"},
      {"garbage first", std::string(40, '\x7f'), false, 0, true,
       "IPC message is too big"},
      {"message then close", Hello(Int32(77) + Int32(0)) + good, true, 1, true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    test::ScopedLogCapture log;
    RecordingListener listener;
    PipeChannel channel(ChannelAddress(fds[0]), kModeClient, &listener);
    close(fds[0]);
    ASSERT_TRUE(channel.Connect());
    ASSERT_EQ(static_cast<ssize_t>(c.bytes.size()),
              write(fds[1], c.bytes.data(), c.bytes.size()));
    if (std::string(c.name) == "message then close")
      shutdown(fds[1], SHUT_WR);
    if (c.error) {
      ASSERT_TRUE(RunUntil([&] { return listener.errors() == 1; }));
    } else {
      ASSERT_TRUE(RunUntil([&] { return listener.messages().size() == 1; }));
    }
    test::RunFor(base::TimeDelta::FromMilliseconds(20));
    EXPECT_EQ(c.connects ? 1u : 0u, listener.connected_pids().size());
    if (c.connects) {
      EXPECT_EQ(77, listener.connected_pids()[0]);
    }
    EXPECT_EQ(c.messages, listener.messages().size());
    EXPECT_EQ(c.error ? 1 : 0, listener.errors());
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
    close(fds[1]);
  }
}

TEST_F(PipeChannelTest, ServerWithSecretWantsAHelloFirst) {
  const std::string id = "verified.1\\4242";
  struct Case {
    const char* name;
    std::string bytes;
    bool connects;
  } cases[] = {
      {"right secret", Hello(Int32(50) + Int32(4242)), true},
      {"wrong secret", Hello(Int32(50) + Int32(4241)), false},
      {"no secret", Hello(Int32(50)), false},
      {"message before hello",
       std::string(static_cast<const char*>(Message(0, 5, 2).data()), 16) +
           Hello(Int32(50) + Int32(4242)),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingListener listener;
    auto server = MakeChannel(id, kModeServer, &listener);
    ASSERT_TRUE(server->Connect());
    std::string path;
    ASSERT_TRUE(GetPipePath(id, false, &path, nullptr));
    const int fd = ConnectToPipe(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(c.bytes.size()),
              write(fd, c.bytes.data(), c.bytes.size()));
    ASSERT_TRUE(RunUntil([&] {
      return listener.connected_pids().size() + listener.errors() > 0;
    }));
    EXPECT_EQ(c.connects, listener.connected_pids().size() == 1);
    EXPECT_EQ(c.connects ? 0 : 1, listener.errors());
    EXPECT_TRUE(listener.messages().empty());
    close(fd);
  }
}

}  // namespace
}  // namespace jipc
