// The other process of the two-process channel tests.
//
//   jipc_test_peer server|client CHANNEL_ID
//
// Opens the channel on an IO thread of its own. Once connected it sends a
// greeting (type kGreeting) carrying its process id and the peer id it
// saw; then it answers every message of type kEcho with a kEchoReply
// carrying the same number and the text with " back" appended, and sends
// kQuitReply and exits on kQuit. It exits 0 when the channel fails after
// it had connected, 3 when it fails before, 4 after 30 s without an end.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jipc/ipc_channel_proxy.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/tests/peer/peer_protocol.h"

namespace {

class PeerListener : public jipc::ChannelListener {
 public:
  explicit PeerListener(base::RunLoop* run_loop) : run_loop_(run_loop) {}

  void set_proxy(jipc::ChannelProxy* proxy) { proxy_ = proxy; }
  int exit_code() const { return exit_code_; }

  bool OnMessageReceived(const jipc::Message& message) override {
    base::PickleIterator iter(message);
    int seq = 0;
    std::string text;
    if (message.type() == jipc::test::kEcho) {
      if (!iter.ReadInt(&seq) || !iter.ReadString(&text)) {
        message.set_dispatch_error();
        return false;
      }
      auto reply = std::make_unique<jipc::Message>(
          0, jipc::test::kEchoReply, jipc::Message::kDefaultFlags);
      reply->WriteInt(seq);
      reply->WriteString(text + " back");
      proxy_->Send(reply.release());
      return true;
    }
    if (message.type() == jipc::test::kQuit) {
      proxy_->Send(new jipc::Message(0, jipc::test::kQuitReply,
                                     jipc::Message::kDefaultFlags));
      // Let the IO thread write the reply before the channel goes.
      exit_code_ = 0;
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, run_loop_->QuitClosure(),
          base::TimeDelta::FromMilliseconds(200));
      return true;
    }
    return false;
  }

  void OnChannelConnected(int32_t peer_pid) override {
    connected_ = true;
    auto greeting = std::make_unique<jipc::Message>(
        0, jipc::test::kGreeting, jipc::Message::kDefaultFlags);
    greeting->WriteInt(static_cast<int>(getpid()));
    greeting->WriteInt(peer_pid);
    proxy_->Send(greeting.release());
  }

  void OnChannelError() override {
    exit_code_ = connected_ ? 0 : 3;
    run_loop_->Quit();
  }

 private:
  base::RunLoop* const run_loop_;
  jipc::ChannelProxy* proxy_ = nullptr;
  bool connected_ = false;
  int exit_code_ = 4;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 ||
      (strcmp(argv[1], "server") != 0 && strcmp(argv[1], "client") != 0)) {
    fprintf(stderr, "usage: %s server|client CHANNEL_ID\n", argv[0]);
    return 2;
  }
  const int mode =
      strcmp(argv[1], "server") == 0 ? jipc::kModeServer : jipc::kModeClient;

  base::MessageLoop main_loop;
  base::Thread io_thread("PeerIO");
  if (!io_thread.StartWithOptions(
          base::Thread::Options(base::MessageLoop::TYPE_IO, 0))) {
    return 2;
  }

  base::RunLoop run_loop;
  PeerListener listener(&run_loop);
  std::unique_ptr<jipc::ChannelProxy> proxy = jipc::ChannelProxy::Create(
      jipc::ChannelAddress(argv[2]), mode, &listener, io_thread.task_runner());
  listener.set_proxy(proxy.get());
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE, run_loop.QuitClosure(), base::TimeDelta::FromSeconds(30));
  run_loop.Run();

  proxy.reset();
  io_thread.Stop();
  return listener.exit_code();
}
