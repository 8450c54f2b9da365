// jipc::Message: one framed message of the channel, a Pickle with a 16-byte
// header. On the wire (little-endian):
//
//   0  uint32 payload size   bytes after the header
//   4  int32  routing id     kRoutingNone for the channel's control messages
//   8  uint32 type           high 16 bits: message class; low 16: trace line
//  12  uint32 flags          bits 0-7: flag byte; bits 8-31: trace reference
//  16  payload               Pickle fields, each padded to 4 bytes
//
// The next message follows the payload directly.
#ifndef CORE_JIPC_IPC_MESSAGE_H_
#define CORE_JIPC_IPC_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/pickle.h"

namespace jipc {

class Message : public base::Pickle {
 public:
  struct Header : base::Pickle::Header {
    int32_t routing;
    uint32_t type;
    uint32_t flags;
  };

  static constexpr int32_t kRoutingNone = -2;
  static constexpr uint32_t kHelloMessageType = 0xFFFF;
  static constexpr uint32_t kReservedControlType = 0xFFFE;
  static constexpr size_t kHeaderSize = 16;
  // The flag byte of every message this program makes.
  static constexpr uint8_t kDefaultFlags = 2;

  // Routing id 0, type 0, flags = trace reference; empty growable payload.
  Message();
  // Flags = flag byte OR the trace reference; empty growable payload.
  Message(int32_t routing_id, uint32_t type, uint8_t flag_byte);
  // A read-only view of a whole message in `data`; nothing is copied and
  // `data` must outlive the view. Bytes that are not exactly one message
  // (a short buffer, a payload size that does not match) give an empty
  // message: size() is 0 and nothing can be read.
  Message(const char* data, size_t data_len);
  // Deep copies; `dispatch_error` is not copied.
  Message(const Message& other);
  Message& operator=(const Message& other);
  ~Message() override;

  // False for a view over bytes that were not one message (and copies of
  // one); such a message reads as routing id, type and flags 0.
  bool is_valid() const {
    return data() != nullptr && header_size() == kHeaderSize;
  }

  int32_t routing_id() const;
  uint32_t type() const;
  uint32_t flags() const;
  // The class (type >> 16) that filters are routed by, and the trace line.
  uint32_t message_class() const { return type() >> 16; }
  uint32_t line() const { return type() & 0xFFFF; }

  // Set by a listener that could not handle the message; reported back to
  // it through OnBadMessageReceived.
  bool dispatch_error() const { return dispatch_error_; }
  void set_dispatch_error() const { dispatch_error_ = true; }

  // Trace reference word for the next made message (advances the counter).
  static uint32_t NextTraceReference();

 private:
  // `data_len` when the bytes hold exactly one message, else 0.
  static size_t WholeMessageLength(const char* data, size_t data_len);

  uint32_t ReadHeaderWord(size_t offset) const;
  void WriteHeaderWord(size_t offset, uint32_t value);

  mutable bool dispatch_error_ = false;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_MESSAGE_H_
