// A byte stream over a block the caller owns; it never grows, so a write at
// the end of the block fails.
#ifndef CORE_JBASE_EXTERNAL_MEMORY_STREAM_H_
#define CORE_JBASE_EXTERNAL_MEMORY_STREAM_H_

#include <cstddef>

#include "core/jbase/memory_stream_base.h"

namespace base {

class ExternalMemoryStream : public MemoryStreamBase {
 public:
  ExternalMemoryStream();
  // All |n| bytes of the block count as data.
  ExternalMemoryStream(void* data, size_t n, bool read_only);
  ~ExternalMemoryStream() override;
};

}  // namespace base

#endif  // CORE_JBASE_EXTERNAL_MEMORY_STREAM_H_
