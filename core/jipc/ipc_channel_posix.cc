/*
 * Runs one end of a message connection over a stream socket. The constructor opens the pipe and
 * queues a hello; Connect ties the channel to the current IO loop and starts reading, writing or
 * waiting for a client. After that, completions and client arrivals enter OnIoComplete, which
 * feeds the reader or moves the output queue on, and on failure closes the channel before telling
 * the listener. The is_pending flags show what is still in flight, and Close waits for them to
 * clear before it gives up the descriptor.
 */
#include "core/jipc/ipc_channel_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/pickle.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/ipc_pipe_name.h"

namespace jipc {

PipeChannel::PipeChannel(const ChannelAddress& address,
                         int mode,
                         ChannelListener* listener,
                         size_t max_message_size)
    : ChannelReader(listener, max_message_size),
      awaiting_client_((mode & kModeServerFlag) != 0) {
  // A failed open shows up as Connect() returning false.
  OpenPipe(address, mode);
}

PipeChannel::~PipeChannel() {
  Close();
}

bool PipeChannel::OpenPipe(const ChannelAddress& address, int mode) {
  if (address.pipe >= 0) {
    pipe_name_ = "Not Available";
    // Either end of a connected stream socket serves both modes; anything
    // else cannot carry a channel.
    if (!(mode & (kModeServerFlag | kModeClientFlag)) ||
        !IsUnixStreamSocket(address.pipe)) {
      LOG(WARNING) << "Inconsistent open mode. Mode :" << mode;
      return false;
    }
    // Close() closes only this duplicate, so the caller still has to close its own descriptor.
    const int fd = fcntl(address.pipe, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      LOG(WARNING) << "DuplicateHandle failed. Error :" << errno;
      return false;
    }
    pipe_ = fd;
    awaiting_client_ = false;  // The peer is there already.
  } else if (mode & (kModeServerFlag | kModeClientFlag)) {
    // The server bit wins: mode 3, with both bits set, opens as a server.
    const bool server = (mode & kModeServerFlag) != 0;
    bool opened =
        GetPipePath(address.name, server, &pipe_name_, &expected_secret_);
    if (server)
      check_client_secret_ = expected_secret_ != 0;
    if (opened) {
      if (server) {
        opened = server_.Create(pipe_name_);
      } else {
        pipe_ = ConnectToPipe(pipe_name_);
        opened = pipe_ >= 0;
      }
    }
    if (!opened) {
      // Saved first, because logging may change errno.
      const int error = errno;
      LOG(WARNING) << "Unable to create pipe \"" << pipe_name_ << "\" in "
                   << (server ? "server" : "client")
                   << " mode: " << strerror(error);
      return false;
    }
  } else {
    LOG(WARNING) << "Inconsistent open mode. Mode :" << mode;
    return false;
  }

  auto hello = std::make_unique<Message>(Message::kRoutingNone,
                                         Message::kHelloMessageType,
                                         Message::kDefaultFlags);
  hello->WriteInt(SelfProcessId());
  // HandleHello reads the fields in this order, process id first. A server that checks the secret
  // sends 0 in its place, so a client that does not know it cannot learn it from the hello.
  hello->WriteUInt32(
      check_client_secret_ ? 0u : static_cast<uint32_t>(expected_secret_));
  // Queued before any Send can run, so the hello is the first message out.
  output_queue_.push_back(std::move(hello));
  return true;
}

bool PipeChannel::Connect() {
  if (!pipe_valid() || started_)
    return false;
  base::MessageLoopForIO* io_loop = base::MessageLoopForIO::current();
  if (!io_loop) {
    LOG(ERROR) << "A channel connects on the thread of an IO message loop";
    return false;
  }
  loop_ = io_loop;
  pump_ = io_loop->io_pump();
  started_ = true;
  loop_->AddDestructionObserver(this);
  if (pipe_ >= 0) {
    if (!pump_->RegisterIOHandler(pipe_, this)) {
      LOG(ERROR) << "pipe error: " << EBADF;
      return false;
    }
    registered_ = true;
  }
  if (awaiting_client_)
    WaitForClient();
  if (!input_state_.is_pending) {
    // Starts the first read from the loop, not inside Connect. If WaitForClient failed above, the
    // posted call tries once more, and another failure closes the channel and reaches the listener
    // as OnChannelError.
    loop_->task_runner()->PostTask(FROM_HERE,
                                   base::BindOnce(&PipeChannel::OnConnectPosted,
                                                  weak_factory_.GetWeakPtr()));
  }
  if (!awaiting_client_)
    WriteNextMessage(nullptr, 0, 0);
  return true;
}

void PipeChannel::OnConnectPosted() {
  OnIoComplete(&input_state_, 0, 0);
}

// True has two meanings, told apart by input_state_.is_pending: clear when a client was accepted,
// set when the listening socket is being watched for one. False means that neither worked.
bool PipeChannel::WaitForClient() {
  input_state_.is_pending = false;
  if (!server_.is_listening() || !pump_)
    return false;
  const int fd = server_.Accept();
  if (fd >= 0) {
    // One client per pipe: later ones find no server.
    server_.StopListening();
    pipe_ = fd;
    if (!pump_->RegisterIOHandler(pipe_, this)) {
      LOG(ERROR) << "pipe error: " << EBADF;
      return false;
    }
    registered_ = true;
    awaiting_client_ = false;
    return true;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    // The watch is not persistent, so a wakeup that finds no client comes back here and sets it
    // again.
    if (!pump_->WatchFileDescriptor(server_.listen_fd(), false,
                                    base::MessagePumpForIO::WATCH_READ,
                                    &accept_watcher_, this)) {
      return false;
    }
    input_state_.is_pending = true;
    return true;
  }
  PLOG(WARNING) << "Waiting for a client on " << pipe_name_;
  return false;
}

bool PipeChannel::Send(Message* message) {
  // The queue owns the message from here on, even when Send returns false.
  output_queue_.push_back(std::unique_ptr<Message>(message));
  // Before Connect the queue waits; Connect writes it.
  if (!started_)
    return true;
  if (!awaiting_client_ && !output_state_.is_pending)
    return WriteNextMessage(nullptr, 0, 0);
  return true;
}

// Starts the next write, after settling the one that just completed, if any. Callers that only
// want to start one pass a null context and must first see that no write is pending; otherwise it
// counts as a failure.
bool PipeChannel::WriteNextMessage(State* context,
                                   size_t bytes_written,
                                   int error) {
  if (output_state_.is_pending) {
    output_state_.is_pending = false;
    CHECK(!output_queue_.empty());
    // The pump completes a write when all of it is written or on an error.
    if (!context || bytes_written == 0 || error != 0 ||
        bytes_written < output_queue_.front()->size()) {
      LOG(ERROR) << "pipe error: " << error;
      return false;
    }
    // Removed only now, since the pump was given a pointer into this message, not a copy.
    output_queue_.pop_front();
  }
  if (output_queue_.empty())
    return true;
  if (pipe_ < 0 || !pump())
    return false;
  const Message* message = output_queue_.front().get();
  CHECK(!writing_);
  writing_ = true;
  if (!pump()->StartWrite(pipe_, &output_state_, message->data(),
                          message->size())) {
    writing_ = false;
    LOG(ERROR) << "pipe error: " << EBADF;
    return false;
  }
  output_state_.is_pending = true;
  return true;
}

ChannelReader::ReadState PipeChannel::StartRead(char* buffer,
                                                int length,
                                                int* bytes_read) {
  *bytes_read = 0;
  if (pipe_ < 0 || !pump() || length <= 0)
    return READ_FAILED;
  if (!pump()->StartRead(pipe_, &input_state_, buffer,
                         static_cast<size_t>(length))) {
    LOG(ERROR) << "pipe error: " << EBADF;
    return READ_FAILED;
  }
  // Even a read that could finish at once completes through the loop.
  input_state_.is_pending = true;
  // The byte count stays 0 here; the real one comes with OnIOCompleted.
  return READ_PENDING;
}

void PipeChannel::OnIOCompleted(base::MessagePumpForIO::IOContext* context,
                                size_t bytes_transfered,
                                int error) {
  OnIoComplete(static_cast<State*>(context), bytes_transfered, error);
}

void PipeChannel::OnFileCanReadWithoutBlocking(int /*fd*/) {
  // A client is waiting on the listening socket.
  OnIoComplete(&input_state_, 0, 0);
}

void PipeChannel::OnIoComplete(State* context,
                               size_t bytes_transfered,
                               int error) {
  bool ok = true;
  if (context == &input_state_) {
    if (awaiting_client_) {
      if (!WaitForClient()) {
        ok = false;
      } else {
        // The hello, and whatever was sent while no client was there, starts to go out now.
        if (!output_queue_.empty() && !output_state_.is_pending)
          WriteNextMessage(nullptr, 0, 0);
        if (input_state_.is_pending)
          return;  // Still no client.
      }
    }
    if (ok && input_state_.is_pending) {
      if (debug_flags_ & WAITING_FOR_READ) {
        CHECK(!(debug_flags_ & WAIT_FOR_READ_COMPLETE));
        debug_flags_ |= WAIT_FOR_READ_COMPLETE;
      }
      // Cleared before dispatching: a listener may close the channel from its callback, and Close
      // would otherwise wait for a completion that has already arrived. Zero bytes means the peer
      // ended the stream.
      input_state_.is_pending = false;
      if (bytes_transfered == 0 || error != 0)
        ok = false;
      else if (pipe_valid())
        ok = OnReadComplete(static_cast<int>(bytes_transfered));
    }
    if (ok)
      ok = ReadAvailable();
  } else {
    CHECK(context == &output_state_);
    CHECK(writing_);
    CHECK(output_state_.is_pending);
    // Must be cleared before WriteNextMessage, which checks it before starting another write.
    writing_ = false;
    if (debug_flags_ & WAITING_FOR_WRITE) {
      CHECK(!(debug_flags_ & WAIT_FOR_WRITE_COMPLETE));
      debug_flags_ |= WAIT_FOR_WRITE_COMPLETE;
    }
    ok = WriteNextMessage(context, bytes_transfered, error);
  }
  // A closed pipe has reported already (or was closed by its owner).
  if (!ok && pipe_valid()) {
    // Closed first, so the listener's callback finds the channel already shut.
    Close();
    listener()->OnChannelError();
  }
}

bool PipeChannel::MayDispatch(const Message& message) {
  // Closed while dispatching (a bad hello): nothing more goes out.
  if (!pipe_valid())
    return false;
  if (check_client_secret_)
    return IsHello(message);
  return true;
}

bool PipeChannel::OnInputDrained() {
  return true;
}

void PipeChannel::HandleHello(const Message& message) {
  base::PickleIterator iter(message);
  int claimed_pid = 0;
  // A process id of 0 is refused because PeerProcessId() uses it for "no hello yet".
  bool ok = iter.ReadInt(&claimed_pid) && claimed_pid > 0;
  if (ok && check_client_secret_) {
    int secret = 0;
    ok = iter.ReadInt(&secret) && secret == expected_secret_;
  }
  if (!ok) {
    Close();
    listener()->OnChannelError();
    return;
  }
  peer_process_id_ = claimed_pid;
  // From here on MayDispatch lets ordinary messages through, not just a hello.
  check_client_secret_ = false;
  listener()->OnChannelConnected(claimed_pid);
}

void PipeChannel::Close() {
  base::MessagePumpForIO* io_pump = pump();
  if (io_pump && pipe_ >= 0 && registered_ &&
      (input_state_.is_pending || output_state_.is_pending)) {
    io_pump->CancelIO(pipe_);
  }
  accept_watcher_.StopWatchingFileDescriptor();
  // Waiting for a client is a watch, not an operation: nothing completes.
  if (awaiting_client_)
    input_state_.is_pending = false;
  server_.Close();
  const int fd = pipe_;
  // Marked closed before the wait below, so completions arriving there start no new read or write.
  // The descriptor itself stays open in fd until they are done.
  pipe_ = -1;

  if (input_state_.is_pending)
    debug_flags_ |= WAITING_FOR_READ;
  if (output_state_.is_pending)
    debug_flags_ |= WAITING_FOR_WRITE;
  // The cancelled operations complete at once; each arrives in
  // OnIoComplete, which finds the pipe closed.
  while (io_pump && (input_state_.is_pending || output_state_.is_pending))
    io_pump->WaitForIOCompletion(-1, this);

  if (fd >= 0) {
    // Unregistered before closing, as the system may hand the same number out again right after
    // close().
    if (io_pump && registered_)
      io_pump->UnregisterIOHandler(fd);
    close(fd);
  }
  registered_ = false;
  if (loop_ && !loop_dying_)
    loop_->RemoveDestructionObserver(this);
  loop_ = nullptr;
  pump_ = nullptr;
  // Cleared after the wait, because a pending write still uses the front message. Messages not yet
  // written are dropped.
  output_queue_.clear();
}

void PipeChannel::WillDestroyCurrentMessageLoop() {
  // The IO thread is going away: give everything up while its pump exists.
  loop_dying_ = true;
  Close();
}

int32_t PipeChannel::PeerProcessId() const {
  return peer_process_id_;
}

int32_t PipeChannel::SelfProcessId() const {
  return static_cast<int32_t>(getpid());
}

std::unique_ptr<Channel> CreatePipeChannel(const ChannelAddress& address,
                                           int mode,
                                           ChannelListener* listener) {
  return std::make_unique<PipeChannel>(address, mode, listener);
}

bool ServerPipeExists(const std::string& channel_id) {
  std::string path;
  // Resolves the path as a client would, without asking for the secret; an id that gives no path
  // counts as no server.
  return GetPipePath(channel_id, false, &path, nullptr) &&
         ServerPipeNameTaken(path);
}

}  // namespace jipc
