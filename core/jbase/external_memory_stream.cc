#include "core/jbase/external_memory_stream.h"

#include <cstdint>

namespace base {

ExternalMemoryStream::ExternalMemoryStream() = default;

ExternalMemoryStream::ExternalMemoryStream(void* data,
                                           size_t n,
                                           bool read_only) {
  // Without a block there is nothing to read or write.
  const uint32_t bytes = data ? static_cast<uint32_t>(n) : 0;
  set_storage(static_cast<uint8_t*>(data));
  set_capacity(bytes);
  set_size(bytes);
  set_read_only(read_only);
}

ExternalMemoryStream::~ExternalMemoryStream() = default;

}  // namespace base
