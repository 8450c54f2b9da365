#include "meeting/whiteboard/common/wb_doc_attributes.h"

#include <cstring>

namespace wb {

int64_t WBDocAttributes::source_size() const {
  int64_t size = 0;
  std::memcpy(&size, bytes + kSourceSizeOffset, sizeof(size));
  return size;
}

void WBDocAttributes::set_source_size(int64_t size) {
  std::memcpy(bytes + kSourceSizeOffset, &size, sizeof(size));
}

}  // namespace wb
