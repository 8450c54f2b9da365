// MessageSender: anything messages can be sent through.
#ifndef CORE_JIPC_IPC_SENDER_H_
#define CORE_JIPC_IPC_SENDER_H_

namespace jipc {

class Message;

class MessageSender {
 public:
  // Takes ownership of `message`.
  virtual bool Send(Message* message) = 0;

  virtual ~MessageSender() = default;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_SENDER_H_
