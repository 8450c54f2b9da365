/*
 * Checks announced counts and lengths against what the stream still holds, failing through one
 * shared exception.
 */
#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

size_t RemainingBytes(const base::ByteStream& stream) {
  const uint32_t size = stream.size();
  const uint32_t position = stream.position();
  // A position past the end gives 0; the unsigned difference would wrap to a huge count.
  return size > position ? size - position : 0;
}

void ThrowReadFailure() {
  throw new base::ByteStream::Exception("ReadBytes", "ReadBufferError");
}

int32_t ReadListCount(base::ByteStream& stream, size_t min_element_size) {
  const int32_t count = stream.ReadInt32();
  if (count <= 0)
    return 0;
  // Multiplied in 64 bits, so a large count cannot wrap to a small product and pass.
  CheckRemaining(stream, uint64_t{static_cast<uint32_t>(count)} *
                             uint64_t{min_element_size});
  return count;
}

void CheckRemaining(const base::ByteStream& stream, uint64_t length) {
  if (length > RemainingBytes(stream))
    ThrowReadFailure();
}

size_t StringWireSize(const std::string& s) {
  return base::ByteStream::EncodedStringSize(s, false);
}

}  // namespace wb
