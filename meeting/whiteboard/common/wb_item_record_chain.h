// WBItemRecordChain: the item record of one item as a list of shared memory
// blocks, so that large payloads are never copied into the record. Its
// bytes are every block of `blocks`, then the primary header and data, then
// the secondary header and data (each when present).
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_RECORD_CHAIN_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_RECORD_CHAIN_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"

namespace wb {

enum WBRecordKind : int {
  // The item-count header of page data.
  kRecordKindCount = 0,
  kRecordKindAnnotation = 1,
  kRecordKindContent = 2,
};

class WBItemRecordChain {
 public:
  WBItemRecordChain() = default;
  explicit WBItemRecordChain(int kind) : kind(kind) {}
  WBItemRecordChain(WBItemRecordChain&&) = default;
  WBItemRecordChain& operator=(WBItemRecordChain&&) = default;

  // The sum of the sizes of all blocks.
  int64_t TotalSize() const;

  // Bytes [offset, offset + length) of the flattened chain, clipped at its
  // end; null when nothing is left. A range inside one block is a window
  // onto that block; a range across blocks is one new buffer (and then
  // `copied`, when given, grows by its size). `kind_out` (optional) takes
  // the chain's kind.
  scoped_refptr<base::WrappedMemory> CopyRange(int64_t offset,
                                               int64_t length,
                                               int* kind_out,
                                               int64_t* copied = nullptr) const;

  // Copies bytes [offset, offset + length) of the flattened chain to `out`;
  // the range must lie within the chain.
  void CopyTo(int64_t offset, int64_t length, uint8_t* out) const;

  // The blocks in flattening order, absent ones left out.
  std::vector<base::WrappedMemory*> Pieces() const;

  // The flattened bytes, for tests and small records.
  std::vector<uint8_t> Flatten() const;

  int kind = kRecordKindAnnotation;
  std::vector<scoped_refptr<base::WrappedMemory>> blocks;
  scoped_refptr<base::WrappedMemory> primaryHeader;
  scoped_refptr<base::WrappedMemory> primaryData;
  scoped_refptr<base::WrappedMemory> secondaryHeader;
  scoped_refptr<base::WrappedMemory> secondaryData;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_RECORD_CHAIN_H_
