#include "core/jipc/ipc_channel_reader.h"

#include <string.h>

#include <algorithm>

#include "base/logging.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_message.h"

namespace jipc {

ChannelReader::ChannelReader(ChannelListener* listener, size_t max_message_size)
    : listener_(listener), max_message_size_(max_message_size) {
  memset(input_buf_, 0, sizeof(input_buf_));
}

ChannelReader::~ChannelReader() = default;

// static
bool ChannelReader::IsHello(const Message& message) {
  return message.routing_id() == Message::kRoutingNone &&
         message.type() == Message::kHelloMessageType;
}

// static
bool ChannelReader::IsControlMessage(const Message& message) {
  return message.routing_id() == Message::kRoutingNone &&
         (message.type() == Message::kHelloMessageType ||
          message.type() == Message::kReservedControlType);
}

bool ChannelReader::ReadAvailable() {
  for (;;) {
    int bytes_read = 0;
    switch (StartRead(input_buf_, kReadBufferSize, &bytes_read)) {
      case READ_FAILED:
        return false;
      case READ_PENDING:
        return true;
      case READ_SUCCEEDED:
        if (bytes_read < 0 || bytes_read > kReadBufferSize)
          return false;
        if (!DispatchInputData(input_buf_, static_cast<size_t>(bytes_read)))
          return false;
        break;
    }
  }
}

bool ChannelReader::OnReadComplete(int bytes_read) {
  if (bytes_read < 0 || bytes_read > kReadBufferSize)
    return false;
  return DispatchInputData(input_buf_, static_cast<size_t>(bytes_read));
}

size_t ChannelReader::CompleteMessageLength(const char* p,
                                            const char* end,
                                            bool* too_big) const {
  *too_big = false;
  const size_t available = static_cast<size_t>(end - p);
  if (available < sizeof(uint32_t))
    return 0;
  uint32_t payload_size;
  memcpy(&payload_size, p, sizeof(payload_size));
  // 64-bit arithmetic: 16 plus any 32-bit size cannot wrap.
  const uint64_t size = uint64_t{Message::kHeaderSize} + payload_size;
  if (size > max_message_size_) {
    *too_big = true;
    return 0;
  }
  if (available < Message::kHeaderSize || size > available)
    return 0;
  return static_cast<size_t>(size);
}

bool ChannelReader::DispatchMessages(const char** p, const char* end) {
  for (;;) {
    bool too_big = false;
    const size_t length = CompleteMessageLength(*p, end, &too_big);
    if (too_big) {
      LOG(ERROR) << "IPC message is too big";
      return false;
    }
    if (length == 0)
      return true;
    Message message(*p, length);
    if (!MayDispatch(message))
      return false;
    if (IsControlMessage(message))
      HandleHello(message);
    else
      listener_->OnMessageReceived(message);
    if (message.dispatch_error())
      listener_->OnBadMessageReceived(message);
    *p += length;
  }
}

bool ChannelReader::DispatchInputData(const char* data, size_t length) {
  const char* p;
  const char* end;
  if (overflow_buf_.empty()) {
    p = data;
    end = data + length;
  } else {
    if (length > max_message_size_ ||
        overflow_buf_.size() > max_message_size_ - length) {
      overflow_buf_.clear();
      overflow_buf_.shrink_to_fit();
      LOG(ERROR) << "IPC message is too big";
      return false;
    }
    ReserveForHeldBytes(overflow_buf_.size() + length);
    overflow_buf_.append(data, length);
    p = overflow_buf_.data();
    end = p + overflow_buf_.size();
  }

  if (!DispatchMessages(&p, end)) {
    overflow_buf_.clear();
    overflow_buf_.shrink_to_fit();
    return false;
  }

  // Keep the unparsed tail; it may lie inside overflow_buf_ itself.
  if (!overflow_buf_.empty() && p >= overflow_buf_.data() &&
      p <= overflow_buf_.data() + overflow_buf_.size()) {
    overflow_buf_.erase(0, static_cast<size_t>(p - overflow_buf_.data()));
  } else {
    overflow_buf_.assign(p, static_cast<size_t>(end - p));
  }
  if (overflow_buf_.empty()) {
    overflow_buf_.shrink_to_fit();
    return OnInputDrained();
  }
  return true;
}

void ChannelReader::ReserveForHeldBytes(size_t needed) {
  if (needed <= overflow_buf_.capacity())
    return;
  // Grow by doubling, but never past the size the held message announces
  // (checked against the limit already): memory follows what arrives, not
  // what a header claims, and the last step lands on the message's size.
  size_t announced = needed;
  if (overflow_buf_.size() >= sizeof(uint32_t)) {
    uint32_t payload_size;
    memcpy(&payload_size, overflow_buf_.data(), sizeof(payload_size));
    announced = std::max(needed, Message::kHeaderSize + payload_size);
  }
  const size_t doubled = std::max<size_t>(2 * overflow_buf_.capacity(), 256);
  // A fresh string takes exactly the capacity asked for (growing one in
  // place may round up to twice its old capacity).
  std::string grown;
  grown.reserve(std::max(needed, std::min(doubled, announced)));
  grown.append(overflow_buf_);
  overflow_buf_.swap(grown);
}

}  // namespace jipc
