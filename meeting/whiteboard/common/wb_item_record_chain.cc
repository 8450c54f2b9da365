/*
 * Presents an item record held in separate memory blocks as one continuous run of bytes. Pieces
 * alone decides which blocks count and in what order, and the sizing and copying functions all
 * walk its list, so their offsets agree. CopyRange shares memory where it can and falls back on
 * CopyTo when a range crosses blocks.
 */
#include "meeting/whiteboard/common/wb_item_record_chain.h"

#include <algorithm>
#include <cstring>

#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_memory_adapter.h"
#include "core/jbase/wrapped_ref_counted_memory.h"

namespace wb {

// The pointers are borrowed: they stay valid only while the chain keeps its references. Payload
// data is listed only behind its header, so data without a header adds no bytes.
std::vector<base::WrappedMemory*> WBItemRecordChain::Pieces() const {
  std::vector<base::WrappedMemory*> pieces;
  pieces.reserve(blocks.size() + 4);
  for (const auto& block : blocks) {
    if (block)
      pieces.push_back(block.get());
  }
  if (primaryHeader) {
    pieces.push_back(primaryHeader.get());
    if (primaryData)
      pieces.push_back(primaryData.get());
  }
  if (secondaryHeader) {
    pieces.push_back(secondaryHeader.get());
    if (secondaryData)
      pieces.push_back(secondaryData.get());
  }
  return pieces;
}

int64_t WBItemRecordChain::TotalSize() const {
  int64_t total = 0;
  for (base::WrappedMemory* piece : Pieces())
    total += piece->size();
  return total;
}

scoped_refptr<base::WrappedMemory> WBItemRecordChain::CopyRange(
    int64_t offset,
    int64_t length,
    int* kind_out,
    int64_t* copied) const {
  // Set before the early returns, so the caller learns the kind even when the result is null.
  if (kind_out)
    *kind_out = kind;
  if (offset < 0 || length <= 0)
    return nullptr;
  const std::vector<base::WrappedMemory*> pieces = Pieces();
  const int64_t end = std::min(offset + length, TotalSize());
  if (offset >= end)
    return nullptr;
  // The piece that holds `offset`.
  size_t first = 0;
  int64_t first_start = 0;
  // Since offset lies below the total size, the loop stops before the list ends. The `<=` sends an
  // offset on a boundary to the next block and passes over empty ones: with blocks of 10 and 20
  // bytes, offset 10 selects the second block.
  while (first_start + pieces[first]->size() <= offset) {
    first_start += pieces[first]->size();
    ++first;
  }
  const int64_t inner = offset - first_start;
  // With blocks of 10 and 20 bytes, range [12, 18) becomes a 6-byte window at inner offset 2,
  // while [8, 18) ends beyond the first block and is copied.
  if (end - first_start <= pieces[first]->size()) {
    return base::MakeRefCounted<base::WrappedMemoryAdapter>(
        scoped_refptr<base::WrappedMemory>(pieces[first]), inner,
        static_cast<int32_t>(end - offset));
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(end - offset));
  CopyTo(offset, end - offset, bytes.data());
  // Counted before TakeVector, which takes the contents out of `bytes`.
  if (copied)
    *copied += static_cast<int64_t>(bytes.size());
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
}

void WBItemRecordChain::CopyTo(int64_t offset,
                               int64_t length,
                               uint8_t* out) const {
  const int64_t end = offset + length;
  int64_t piece_start = 0;
  for (base::WrappedMemory* piece : Pieces()) {
    const int64_t size = piece->size();
    // `from` and `to` are relative to this piece; a piece outside the range gives `to` <= `from`
    // and is skipped.
    const int64_t from = std::max<int64_t>(offset, piece_start) - piece_start;
    const int64_t to = std::min<int64_t>(end, piece_start + size) - piece_start;
    if (to > from) {
      base::ReleasableMemory data = piece->data();
      if (data.data())
        std::memcpy(out, data.data() + from, static_cast<size_t>(to - from));
      // Advances even when the piece has no data pointer, so later pieces still land at their
      // proper positions.
      out += to - from;
    }
    piece_start += size;
    if (piece_start >= end)
      break;
  }
}

std::vector<uint8_t> WBItemRecordChain::Flatten() const {
  std::vector<uint8_t> bytes;
  for (base::WrappedMemory* piece : Pieces()) {
    base::ReleasableMemory data = piece->data();
    if (data.data())
      bytes.insert(bytes.end(), data.data(), data.data() + piece->size());
  }
  return bytes;
}

}  // namespace wb
