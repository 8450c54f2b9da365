// Copies one stream into another through a caller's buffer.
#ifndef CORE_JBASE_COPY_STREAM_H_
#define CORE_JBASE_COPY_STREAM_H_

#include <cstddef>

#include "core/jbase/stream_interface.h"

namespace base {

// Fills |buffer| from |source| and drains it into |sink| until the source
// reports end of stream and everything was written (success). |pending| (in
// and out, may be null) counts the bytes waiting at the start of the buffer.
// A failing read or write ends the copy with its result; the unwritten bytes
// are then moved to the start of the buffer and counted in |pending|.
StreamResult CopyStream(StreamInterface* source,
                        char* buffer,
                        size_t buffer_len,
                        StreamInterface* sink,
                        size_t* pending);

}  // namespace base

#endif  // CORE_JBASE_COPY_STREAM_H_
