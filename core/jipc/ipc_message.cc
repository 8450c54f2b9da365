/*
 * Builds and reads the 16-byte header in front of a Pickle payload. Two constructors have Pickle
 * reserve the header and then fill three of its words; the viewing one checks the length first and
 * hands Pickle 0 when it doesn't fit. The trace counter is shared by the whole process.
 */
#include "core/jipc/ipc_message.h"

#include <string.h>

#include <atomic>

namespace jipc {

namespace {

constexpr size_t kRoutingOffset = 4;
constexpr size_t kTypeOffset = 8;
constexpr size_t kFlagsOffset = 12;

std::atomic<uint32_t> g_trace_counter{0};

// Id of this process as the tracing facility knows it; there is no tracing
// facility in this build, so it counts as absent.
constexpr uint32_t kTraceProcessId = 0;

}  // namespace

static_assert(sizeof(Message::Header) == Message::kHeaderSize,
              "the wire header is 16 bytes");

// static
uint32_t Message::NextTraceReference() {
  const uint32_t n = g_trace_counter.fetch_add(1, std::memory_order_relaxed);
  // The low 8 bits stay 0 for the flag byte: n = 5 gives 0x500, and flag byte 2 makes it 0x502.
  // The 14-bit count starts over after 16384 calls.
  return ((kTraceProcessId << 14) | (n & 0x3FFF)) << 8;
}

Message::Message() : base::Pickle(static_cast<int>(kHeaderSize)) {
  WriteHeaderWord(kRoutingOffset, 0);
  WriteHeaderWord(kTypeOffset, 0);
  WriteHeaderWord(kFlagsOffset, NextTraceReference());
}

Message::Message(int32_t routing_id, uint32_t type, uint8_t flag_byte)
    : base::Pickle(static_cast<int>(kHeaderSize)) {
  WriteHeaderWord(kRoutingOffset, static_cast<uint32_t>(routing_id));
  WriteHeaderWord(kTypeOffset, type);
  WriteHeaderWord(kFlagsOffset, flag_byte | NextTraceReference());
}

Message::Message(const char* data, size_t data_len)
    : base::Pickle(data, WholeMessageLength(data, data_len)) {}

// static
size_t Message::WholeMessageLength(const char* data, size_t data_len) {
  // Tested before the subtraction below, which would wrap for fewer than 16 bytes. A payload size
  // of 8 needs a data_len of 24.
  if (!data || data_len < kHeaderSize)
    return 0;
  uint32_t payload_size;
  memcpy(&payload_size, data, sizeof(payload_size));
  return payload_size == data_len - kHeaderSize ? data_len : 0;
}

Message::Message(const Message& other) : base::Pickle(other) {}

Message& Message::operator=(const Message& other) {
  base::Pickle::operator=(other);
  // Pickle's assignment doesn't touch this flag, so an earlier error would otherwise stay on the
  // new contents.
  dispatch_error_ = false;
  return *this;
}

Message::~Message() = default;

int32_t Message::routing_id() const {
  return static_cast<int32_t>(ReadHeaderWord(kRoutingOffset));
}

uint32_t Message::type() const {
  return ReadHeaderWord(kTypeOffset);
}

uint32_t Message::flags() const {
  return ReadHeaderWord(kFlagsOffset);
}

uint32_t Message::ReadHeaderWord(size_t offset) const {
  if (!is_valid())
    return 0;
  // A view may sit at any address in a read buffer.
  uint32_t value;
  memcpy(&value, static_cast<const char*>(data()) + offset, sizeof(value));
  return value;
}

// Called only on a header the constructors have just reserved; the payload size at offset 0 is
// left to Pickle.
void Message::WriteHeaderWord(size_t offset, uint32_t value) {
  memcpy(reinterpret_cast<char*>(headerT<Header>()) + offset, &value,
         sizeof(value));
}

}  // namespace jipc
