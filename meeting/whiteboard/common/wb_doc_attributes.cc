/*
 * Packs a document record into the fixed attribute block and gives access to the source size
 * inside it. The three text fields are cut to their widths, and the size goes in as raw bytes.
 */
#include "meeting/whiteboard/common/wb_doc_attributes.h"

#include <cstring>

#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

namespace {

// A fixed-width text field keeps its terminator even when the document
// carried a full block.
void CopyText(uint8_t* to, const uint8_t* from, size_t width) {
  // Copies the full width whatever the text length, so the source block must hold at least `width`
  // bytes.
  std::memcpy(to, from, width);
  // A 16-byte field therefore keeps at most 15 characters.
  to[width - 1] = 0;
}

}  // namespace

// Copied bytewise because the block is a plain byte array, with no alignment promised for a 64-bit
// value.
int64_t WBDocAttributes::source_size() const {
  int64_t size = 0;
  std::memcpy(&size, bytes + kSourceSizeOffset, sizeof(size));
  return size;
}

void WBDocAttributes::set_source_size(int64_t size) {
  std::memcpy(bytes + kSourceSizeOffset, &size, sizeof(size));
}

WBDocAttributes MakeWBDocAttributes(const WBDocInfo& info) {
  WBDocAttributes attributes;
  uint8_t* block = attributes.bytes;
  CopyText(block + WBDocAttributes::kVersionOffset, info.firstBlock.data(),
           WBDocAttributes::kVersionSize);
  CopyText(block + WBDocAttributes::kExtensionOffset, info.secondBlock.data(),
           WBDocAttributes::kExtensionSize);
  CopyText(block + WBDocAttributes::kPasswordOffset, info.thirdBlock.data(),
           WBDocAttributes::kPasswordSize);
  attributes.set_source_size(info.number);
  return attributes;
}

}  // namespace wb
