// WBPageDataBuilder: cuts a page's data (the item count, then every item
// record back to back) into chunks of at most 8192 bytes. A chunk inside one
// block of a record chain is a window onto it; only a chunk that spans
// blocks is copied, once. A content item's record (a picture or data object
// with its payload) always ends a chunk, so the next record starts a fresh
// one. The chains' blocks are shared thread-safely, so a builder may be
// handed to the document's save thread.
#ifndef MEETING_WHITEBOARD_COMMON_PAGE_DATA_BUILDER_H_
#define MEETING_WHITEBOARD_COMMON_PAGE_DATA_BUILDER_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_record_chain.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

class WBPageDataBuilder {
 public:
  static constexpr int64_t kMaxChunkSize = 8192;

  explicit WBPageDataBuilder(std::vector<WBItemRecordChain> chains);
  WBPageDataBuilder(const WBPageDataBuilder&) = delete;
  WBPageDataBuilder& operator=(const WBPageDataBuilder&) = delete;
  ~WBPageDataBuilder();

  // Inserts the count chain (kind 0, one 4-byte block with the number of
  // item chains) at the front.
  void PrependCount();
  int64_t TotalSize() const;
  // The chunk that starts at `offset` and its kind (1 annotation, 2 content
  // or the count header alone); null at or past the end.
  scoped_refptr<base::WrappedMemory> NextChunk(int64_t offset, int* kind);
  // Every chunk from offset 0, as PostPageData contents for `doc`, `page`.
  std::vector<WBPageData> CutAll(const WBID& doc, const WBID& page);
  void Clear();

  // Bytes copied into new buffers so far.
  int64_t bytes_copied() const { return copied_; }

 private:
  std::vector<WBItemRecordChain> chains_;
  // Where each chain starts in the page data.
  std::vector<int64_t> starts_;
  int64_t total_ = 0;
  int64_t copied_ = 0;

  void Index();
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_PAGE_DATA_BUILDER_H_
