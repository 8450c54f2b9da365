// Bounds that every reader of whiteboard records applies to what a peer or a
// file announces, before it reserves or windows anything.
#ifndef MEETING_WHITEBOARD_COMMON_WIRE_READING_H_
#define MEETING_WHITEBOARD_COMMON_WIRE_READING_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace wb {

// The bytes between the stream's position and the end of its data.
size_t RemainingBytes(const base::ByteStream& stream);

// Throws the stream's read failure ("ReadBytes", "ReadBufferError").
[[noreturn]] void ThrowReadFailure();

// Reads an i32 element count; 0 or below is an empty list. A count whose
// elements, each at least `min_element_size` bytes, cannot fit into the
// bytes that remain is the stream's read failure, so a hostile count costs
// nothing.
int32_t ReadListCount(base::ByteStream& stream, size_t min_element_size);

// Refuses (as a read failure) `length` bytes that do not remain in the
// stream.
void CheckRemaining(const base::ByteStream& stream, uint64_t length);

// Bytes of a prefixed string on the wire, for size estimates.
size_t StringWireSize(const std::string& s);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WIRE_READING_H_
