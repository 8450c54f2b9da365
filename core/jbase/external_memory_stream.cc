#include "core/jbase/external_memory_stream.h"

#include <cstdint>

namespace base {

ExternalMemoryStream::ExternalMemoryStream() = default;

ExternalMemoryStream::ExternalMemoryStream(void* data,
                                           size_t n,
                                           bool read_only) {
  set_storage(static_cast<uint8_t*>(data));
  set_capacity(static_cast<uint32_t>(n));
  set_size(static_cast<uint32_t>(n));
  set_read_only(read_only);
}

ExternalMemoryStream::~ExternalMemoryStream() = default;

}  // namespace base
