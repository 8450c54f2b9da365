// PipeChannel: the channel over a Unix-domain stream socket (the pipe),
// driven by completion-style I/O on the kit's IO message loop.
//
// Construction opens the pipe: a server takes the pipe's name and listens,
// a client connects at once, or a given connected socket is duplicated.
// The hello (our process id and a secret) is queued first. Connect() binds
// the channel to the IO thread: a client, or a server whose client is
// there, sends its queue at once and starts reading; a server without a
// client sends nothing until one connects. Each side reports
// OnChannelConnected once it has accepted the peer's hello. Writes go out
// one message at a time in order; reads go through ChannelReader.
//
// Any failure (the peer closed, an I/O error, bad input, a wrong hello)
// closes the channel and reports OnChannelError once.
#ifndef CORE_JIPC_IPC_CHANNEL_POSIX_H_
#define CORE_JIPC_IPC_CHANNEL_POSIX_H_

#include <stdint.h>

#include <deque>
#include <memory>
#include <string>

#include "base/message_loop.h"
#include "base/message_pump_io.h"
#include "base/weak_ptr.h"
#include "core/jipc/ipc_channel.h"
#include "core/jipc/ipc_channel_reader.h"
#include "core/jipc/ipc_socket_pipe.h"

namespace jipc {

class PipeChannel : public Channel,
                    public ChannelReader,
                    public base::MessagePumpForIO::IOHandler,
                    public base::MessagePumpForIO::FdWatcher,
                    public base::MessageLoop::DestructionObserver {
 public:
  // Wait-tracking bits of debug_flags().
  enum : uint32_t {
    WAITING_FOR_READ = 0x400,
    WAITING_FOR_WRITE = 0x800,
    WAIT_FOR_READ_COMPLETE = 0x1000,
    WAIT_FOR_WRITE_COMPLETE = 0x2000,
  };

  // `listener` is not owned. `max_message_size` bounds one message.
  PipeChannel(const ChannelAddress& address,
              int mode,
              ChannelListener* listener,
              size_t max_message_size = kMaximumMessageSize);
  PipeChannel(const PipeChannel&) = delete;
  PipeChannel& operator=(const PipeChannel&) = delete;
  ~PipeChannel() override;

  // Channel:
  bool Send(Message* message) override;
  bool Connect() override;
  void Close() override;
  int32_t PeerProcessId() const override;
  int32_t SelfProcessId() const override;

  // The socket path ("Not Available" for a given socket).
  const std::string& pipe_name() const { return pipe_name_; }
  uint32_t debug_flags() const { return debug_flags_; }
  size_t queued_messages() const { return output_queue_.size(); }

 private:
  struct State : base::MessagePumpForIO::IOContext {
    bool is_pending = false;
  };

  bool OpenPipe(const ChannelAddress& address, int mode);
  bool pipe_valid() const { return pipe_ >= 0 || server_.is_listening(); }
  base::MessagePumpForIO* pump() const { return pump_; }
  // Server: takes a waiting client, or starts waiting for one.
  bool WaitForClient();
  bool WriteNextMessage(State* context, size_t bytes_written, int error);
  void OnIoComplete(State* context, size_t bytes_transfered, int error);
  void OnConnectPosted();

  // ChannelReader:
  ReadState StartRead(char* buffer, int length, int* bytes_read) override;
  bool MayDispatch(const Message& message) override;
  bool OnInputDrained() override;
  void HandleHello(const Message& message) override;

  // base::MessagePumpForIO::IOHandler:
  void OnIOCompleted(base::MessagePumpForIO::IOContext* context,
                     size_t bytes_transfered,
                     int error) override;
  // base::MessagePumpForIO::FdWatcher (the listening socket):
  void OnFileCanReadWithoutBlocking(int fd) override;
  void OnFileCanWriteWithoutBlocking(int /*fd*/) override {}
  // base::MessageLoop::DestructionObserver:
  void WillDestroyCurrentMessageLoop() override;

  State input_state_;
  State output_state_;
  // The connected socket; -1 before a server's client came and after Close.
  int pipe_ = -1;
  ServerPipe server_;
  base::MessagePumpForIO::FdWatchController accept_watcher_;
  std::string pipe_name_;
  int32_t peer_process_id_ = 0;
  std::deque<std::unique_ptr<Message>> output_queue_;
  bool awaiting_client_ = false;
  bool check_client_secret_ = false;
  bool writing_ = false;
  uint32_t debug_flags_ = 0;
  int expected_secret_ = 0;
  // Set by Connect; the loop is forgotten when it is destroyed.
  bool started_ = false;
  bool registered_ = false;
  bool loop_dying_ = false;
  // Kept apart from the loop: the pump is still there while the loop is
  // being destroyed, when the loop is only a base::MessageLoop any more.
  base::MessageLoop* loop_ = nullptr;
  base::MessagePumpForIO* pump_ = nullptr;
  base::WeakPtrFactory<PipeChannel> weak_factory_{this};
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_POSIX_H_
