/*
 * Serves a std::string as a byte stream; |string_| stays null when the string is constant. The
 * string owns the bytes while the base class tracks position, capacity and buffer pointer, so an
 * append or reserve is followed by RefreshBuffer, and Write then advances the position and commits
 * the size.
 */
#include "core/jbase/string_stream.h"

#include <algorithm>
#include <cstdint>

namespace base {

StringStream::StringStream(const std::string& text)
    : ByteStream(text.data(), text.size()) {
  DisableDirectWrite();
}

StringStream::StringStream(std::string* text) : string_(text) {
  // Bytes stored straight into spare capacity would not count towards the string's size, so writes
  // have to go through append.
  DisableDirectWrite();
  set_capacity(
      static_cast<uint32_t>(std::min<size_t>(string_->capacity(), 0xFFFFFFFF)));
  RefreshBuffer();
}

StringStream::~StringStream() = default;

void StringStream::RefreshBuffer() {
  set_storage(reinterpret_cast<uint8_t*>(string_->data()));
}

StreamResult StringStream::Write(const void* data,
                                 size_t n,
                                 size_t* written,
                                 int*) {
  if (data && read_only())
    return SR_ERROR;
  if (!string_) {
    // Over a constant string a data-less write only moves the position.
    if (position() >= capacity())
      return SR_EOS;
    const size_t count = std::min<size_t>(n, capacity() - position());
    PutBytes(nullptr, count, /*zero_fill=*/false);
    if (written)
      *written = count;
    return SR_SUCCESS;
  }
  if (position() >= capacity()) {
    // Inside a frame the capacity is the frame's end: nothing grows there.
    if (narrowed())
      return SR_EOS;
    // Position 1000, |n| 100 and capacity 1000 give 2048 against 2000 doubled, so 2048 is
    // reserved. The 64-bit sums cannot wrap at the 32-bit limit.
    const uint64_t granule = ((uint64_t{position()} + n) | 0x3FF) + 1;
    const uint64_t doubled = uint64_t{capacity()} * 2;
    ReserveSize(static_cast<size_t>(std::max(granule, doubled)));
  }
  // If the reservation was refused, |room| is 0 and the call succeeds with a count of 0, which
  // WriteAll turns into SR_EOS.
  const size_t room = position() < capacity() ? capacity() - position() : 0;
  const size_t count = std::min(n, room);
  if (data)
    string_->append(static_cast<const char*>(data), count);
  else
    string_->append(count, '\0');
  RefreshBuffer();
  set_position(position() + static_cast<uint32_t>(count));
  CommitSize();
  if (written)
    *written = count;
  return SR_SUCCESS;
}

bool StringStream::ReserveSize(size_t n) {
  if (capacity() >= n)
    return true;
  if (!string_ || narrowed() || n >= 0xFFFFFFFF)
    return false;
  string_->reserve(n + 1);
  set_capacity(static_cast<uint32_t>(n));
  RefreshBuffer();
  return true;
}

}  // namespace base
