// The bases of command (PDU) handlers of the cloud-platform clients. A
// handler answers 1 for a command that is not its own, and the command is
// offered to the next handler of the chain; any other answer ends the offer.
#ifndef MEETING_REDOVAROVAZOD_BASE_IO_BASE_PDU_HANDLER_H_
#define MEETING_REDOVAROVAZOD_BASE_IO_BASE_PDU_HANDLER_H_

#include <google/protobuf/message_lite.h>

#include <cstdint>

#include "base/ref_counted.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/session.h"

namespace base_io {

// The answer of a handler that does not take the command.
constexpr int kPduNotHandled = 1;
// A message that could not be serialised.
constexpr int kSerializeFailed = -10003;

// Where BasePduHandler::Send hands its buffer; the three values pass
// through unchanged.
class PduSender {
 public:
  virtual int SendPdu(int32_t a,
                      int32_t b,
                      aio::IoEPacketBuffer* buffer,
                      int32_t c) = 0;

 protected:
  virtual ~PduSender() = default;
};

class BasePduHandler {
 public:
  BasePduHandler() = default;
  BasePduHandler(const BasePduHandler&) = delete;
  BasePduHandler& operator=(const BasePduHandler&) = delete;
  virtual ~BasePduHandler() = default;

  // The base takes nothing.
  virtual int HandlePdu(const scoped_refptr<aio::Session>& session,
                        uint16_t command,
                        const uint8_t* body,
                        uint32_t length,
                        int32_t flags);

  // Serialises `message` (bare, without a length) behind 8 bytes of header
  // room into a new packet buffer and gives it to the sender; -10003 when
  // the message cannot be serialised (nothing is sent), -1 without sender.
  int Send(int32_t a,
           int32_t b,
           const google::protobuf::MessageLite& message,
           int32_t c);

  void set_sender(PduSender* sender) { sender_ = sender; }
  PduSender* sender() const { return sender_; }

 private:
  PduSender* sender_ = nullptr;
};

class BasePduHandlerEx {
 public:
  BasePduHandlerEx() = default;
  BasePduHandlerEx(const BasePduHandlerEx&) = delete;
  BasePduHandlerEx& operator=(const BasePduHandlerEx&) = delete;
  virtual ~BasePduHandlerEx() = default;

  // The base takes nothing.
  virtual int HandlePdu(const scoped_refptr<aio::Session>& session,
                        uint16_t command,
                        const uint8_t* body,
                        uint32_t length);
};

}  // namespace base_io

#endif  // MEETING_REDOVAROVAZOD_BASE_IO_BASE_PDU_HANDLER_H_
