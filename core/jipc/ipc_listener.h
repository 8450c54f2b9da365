// ChannelListener: what a channel (or a channel proxy) tells its owner.
#ifndef CORE_JIPC_IPC_LISTENER_H_
#define CORE_JIPC_IPC_LISTENER_H_

#include <stdint.h>

namespace jipc {

class Message;

class ChannelListener {
 public:
  // A message from the peer. A listener that cannot use it calls
  // message.set_dispatch_error(); it then hears of it again through
  // OnBadMessageReceived. The message is valid only during the call.
  virtual bool OnMessageReceived(const Message& message) = 0;
  // The peer's hello was accepted.
  virtual void OnChannelConnected(int32_t /*peer_pid*/) {}
  // The channel failed or was closed by the peer; it is closed now.
  virtual void OnChannelError() {}
  virtual void OnBadMessageReceived(const Message& /*message*/) {}

 protected:
  virtual ~ChannelListener() = default;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_LISTENER_H_
