// Channel: one end of a duplex message connection to another process, and
// the values it is opened from.
#ifndef CORE_JIPC_IPC_CHANNEL_H_
#define CORE_JIPC_IPC_CHANNEL_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "core/jipc/ipc_sender.h"

namespace jipc {

class ChannelListener;

// What a channel is opened from: a channel id, or an already connected
// stream socket (then the name is not used; the channel works on its own
// duplicate of the descriptor).
struct ChannelAddress {
  ChannelAddress() = default;
  explicit ChannelAddress(const std::string& channel_name)
      : name(channel_name) {}
  explicit ChannelAddress(int pipe_fd) : pipe(pipe_fd) {}

  std::string name;
  int pipe = -1;
};

// Channel modes are bit sets; the named bit changes nothing here.
enum : int {
  kModeNoneFlag = 0,
  kModeServerFlag = 1,
  kModeClientFlag = 2,
  kModeNamedFlag = 4,
  kModeServer = kModeServerFlag,
  kModeClient = kModeClientFlag,
  kModeNamedServer = kModeServerFlag | kModeNamedFlag,
  kModeNamedClient = kModeClientFlag | kModeNamedFlag,
};

class Channel : public MessageSender {
 public:
  ~Channel() override = default;

  // Starts the channel on the current thread, which must run an IO message
  // loop; every later call runs there. False when there is no connection
  // to start.
  virtual bool Connect() = 0;
  virtual void Close() = 0;
  // The process id from the peer's hello; 0 until one was accepted.
  virtual int32_t PeerProcessId() const = 0;
  virtual int32_t SelfProcessId() const = 0;
};

std::unique_ptr<Channel> CreatePipeChannel(const ChannelAddress& address,
                                           int mode,
                                           ChannelListener* listener);
std::unique_ptr<Channel> CreateServerChannel(const ChannelAddress& address,
                                             ChannelListener* listener);
std::unique_ptr<Channel> CreateClientChannel(const ChannelAddress& address,
                                             ChannelListener* listener);
std::unique_ptr<Channel> CreateNamedServerChannel(const ChannelAddress& address,
                                                  ChannelListener* listener);
std::unique_ptr<Channel> CreateNamedClientChannel(const ChannelAddress& address,
                                                  ChannelListener* listener);

// "pid.counter.random": a fresh id for an owner that names no channel.
std::string MakeRandomChannelId();
// prefix ["."] random id "\" secret: a server of this id accepts only a
// client that knows the secret.
std::string MakeVerifiedChannelId(const std::string& prefix);
// Whether a server channel of this id exists (possibly busy with a client).
bool ServerPipeExists(const std::string& channel_id);

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_H_
