/*
 * Presents a list of record chains as one continuous byte range and cuts it into chunks. The start
 * offsets and the total are derived from the chains, so whatever changes the chains must rebuild
 * them through Index(). PrependCount() belongs before the first cut, since it shifts every record
 * by 4 bytes.
 */
#include "meeting/whiteboard/common/page_data_builder.h"

#include <algorithm>

#include "base/ref_counted_memory.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/record_io.h"

namespace wb {

WBPageDataBuilder::WBPageDataBuilder(std::vector<WBItemRecordChain> chains)
    : chains_(std::move(chains)) {
  Index();
}

WBPageDataBuilder::~WBPageDataBuilder() = default;

void WBPageDataBuilder::Index() {
  starts_.clear();
  starts_.reserve(chains_.size());
  total_ = 0;
  for (const WBItemRecordChain& chain : chains_) {
    starts_.push_back(total_);
    total_ += chain.TotalSize();
  }
}

void WBPageDataBuilder::PrependCount() {
  WBItemRecordChain count(kRecordKindCount);
  std::vector<uint8_t> bytes(4);
  // Counted before the insertion below, so the header does not count itself; a second call would
  // count the first header as an item.
  base::ByteStream::WriteUInt32At(bytes.data(), 0,
                                  static_cast<uint32_t>(chains_.size()));
  count.blocks.push_back(MakeBlock(std::move(bytes)));
  chains_.insert(chains_.begin(), std::move(count));
  Index();
}

int64_t WBPageDataBuilder::TotalSize() const {
  return total_;
}

scoped_refptr<base::WrappedMemory> WBPageDataBuilder::NextChunk(int64_t offset,
                                                                int* kind) {
  *kind = kRecordKindAnnotation;
  if (offset < 0 || offset >= total_)
    return nullptr;
  // The chain that holds `offset`.
  size_t chain = static_cast<size_t>(
      std::upper_bound(starts_.begin(), starts_.end(), offset) -
      starts_.begin() - 1);
  struct Range {
    size_t chain;
    int64_t offset;
    int64_t length;
  };
  std::vector<Range> ranges;
  int64_t length = 0;
  int64_t at = offset - starts_[chain];
  // Only the first chain is entered midway. Annotation chains of 100 and 9000 bytes behind the
  // count give a first chunk of 4 + 100 + 8088 = 8192 bytes.
  for (; chain < chains_.size(); ++chain, at = 0) {
    const int64_t size = chains_[chain].TotalSize();
    const int64_t take = std::min(size - at, kMaxChunkSize - length);
    if (take > 0) {
      ranges.push_back({chain, at, take});
      length += take;
    }
    *kind = chains_[chain].kind;
    // The kind is that of the last chain reached, so annotations sharing a chunk with a following
    // content record travel as content.
    if (length >= kMaxChunkSize || chains_[chain].kind == kRecordKindContent)
      break;
  }
  // Still the count kind only when no item chain follows, as on an empty page.
  if (*kind == kRecordKindCount)
    *kind = kRecordKindContent;

  if (ranges.size() == 1) {
    const Range& range = ranges.front();
    int ignored;
    return chains_[range.chain].CopyRange(range.offset, range.length, &ignored,
                                          &copied_);
  }
  // The pieces go straight into one buffer.
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  uint8_t* out = bytes.data();
  for (const Range& range : ranges) {
    chains_[range.chain].CopyTo(range.offset, range.length, out);
    out += range.length;
  }
  copied_ += length;
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
}

std::vector<WBPageData> WBPageDataBuilder::CutAll(const WBID& doc,
                                                  const WBID& page) {
  std::vector<WBPageData> chunks;
  int64_t offset = 0;
  // Ends because a chunk below the total holds at least one byte. 10000 bytes of annotations give
  // end offsets 8192 and 10000.
  while (offset < total_) {
    WBPageData chunk;
    chunk.doc = doc;
    chunk.page = page;
    chunk.data = NextChunk(offset, &chunk.kind);
    chunk.index = static_cast<uint32_t>(chunks.size());
    chunk.total = static_cast<int32_t>(total_);
    offset += chunk.length();
    chunk.endOffset = static_cast<int32_t>(offset);
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

void WBPageDataBuilder::Clear() {
  chains_.clear();
  Index();
}

}  // namespace wb
