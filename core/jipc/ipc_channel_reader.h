// ChannelReader: the input side of a channel. It cuts the byte stream read
// from the connection into messages and dispatches them: control messages
// to the channel (HandleHello), all others to the listener.
//
// Complete messages are dispatched straight from the read buffer; only an
// incomplete tail is kept, and it never grows beyond the channel's message
// limit: a header announcing a longer message, or held bytes that would
// pass the limit, fail the channel.
#ifndef CORE_JIPC_IPC_CHANNEL_READER_H_
#define CORE_JIPC_IPC_CHANNEL_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace jipc {

class ChannelListener;
class Message;

class ChannelReader {
 public:
  static constexpr int kReadBufferSize = 4096;
  // The largest message (header included) a channel accepts.
  static constexpr size_t kMaximumMessageSize = 0x8000000;

  enum ReadState { READ_SUCCEEDED = 0, READ_FAILED = 1, READ_PENDING = 2 };

  explicit ChannelReader(ChannelListener* listener,
                         size_t max_message_size = kMaximumMessageSize);
  ChannelReader(const ChannelReader&) = delete;
  ChannelReader& operator=(const ChannelReader&) = delete;
  virtual ~ChannelReader();

  // Starts reading and dispatches what a read returns at once; false is a
  // channel error.
  bool ReadAvailable();
  // Dispatches the bytes a finished read left in the read buffer.
  bool OnReadComplete(int bytes_read);
  // Splits bytes into messages and dispatches them; false is a channel
  // error (the held bytes are dropped then).
  bool DispatchInputData(const char* data, size_t length);

  static bool IsHello(const Message& message);
  static bool IsControlMessage(const Message& message);

  size_t held_bytes_for_testing() const { return overflow_buf_.size(); }
  size_t held_capacity_for_testing() const { return overflow_buf_.capacity(); }
  size_t max_message_size() const { return max_message_size_; }

 protected:
  ChannelListener* listener() const { return listener_; }
  char* input_buf() { return input_buf_; }

  virtual ReadState StartRead(char* buffer, int length, int* bytes_read) = 0;
  // False stops input processing with an error.
  virtual bool MayDispatch(const Message& message) = 0;
  // A dispatch pass left no partial bytes; false is an error.
  virtual bool OnInputDrained() = 0;
  // Every control message lands here.
  virtual void HandleHello(const Message& message) = 0;

 private:
  // Where the message at `p` ends: 0 when it is not complete yet; sets
  // `*too_big` when its header announces more than the limit.
  size_t CompleteMessageLength(const char* p,
                               const char* end,
                               bool* too_big) const;
  // Dispatches the complete messages in [*p, end), advancing *p; false on
  // an error.
  bool DispatchMessages(const char** p, const char* end);
  // Makes room for `needed` held bytes.
  void ReserveForHeldBytes(size_t needed);

  ChannelListener* const listener_;
  const size_t max_message_size_;
  char input_buf_[kReadBufferSize];
  std::string overflow_buf_;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_READER_H_
