// The page-data half of BasicWBPage: the page's items as record chains,
// and the collection of received page-data chunks in the page's region of
// the document's storage.
#include <limits>

#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_data_memory_storage.h"
#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/common/page_side_tables.h"

namespace wb {

std::vector<WBItemRecordChain> BasicWBPage::SerializeItems() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<WBItemRecordChain> chains;
  chains.reserve(items_.size());
  for (const auto& item : items_)
    chains.push_back(item->Serialize());
  return chains;
}

int BasicWBPage::ApplyPageData(const PostPageDataCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!items_.empty() || !dataStorage_)
    return -1;
  const WBPageData& chunk = command.chunk;
  const int64_t length = chunk.length();
  const int64_t total = chunk.total;
  const int64_t end = chunk.endOffset;
  const int64_t start = end - length;
  // The chunks must tile the page's region [offset, offset + total) from 0;
  // a total below the count header, or one that changes within a transfer,
  // is refused, so no chunk lands in another page's region.
  if (total < 4 || total > limits_.maxPageDataSize || start < 0 ||
      end > total) {
    return -1;
  }
  std::vector<PostPageDataCommand>* received =
      PageSideTables::GetReceivedPageData(this, true);
  if (received->empty()) {
    if (chunk.index != 0 || start != 0) {
      PageSideTables::ReleaseReceivedPageData(this);
      return -1;
    }
  } else if (chunk.index == 0) {
    if (start != 0)
      return -1;
  } else {
    const WBPageData& last = received->back().chunk;
    if (chunk.index != last.index + 1 || start != last.endOffset ||
        total != received->front().chunk.total) {
      return -1;
    }
  }
  // A transfer (or a restart) must keep within the region the page's first
  // transfer announced.
  if (chunk.index == 0 && dataRegionSize_ && total > *dataRegionSize_)
    return -1;
  if (chunk.index == 0) {
    received->clear();
    if (!dataRegionSize_)
      dataRegionSize_ = total;
  }
  const int64_t offset = dataOffset_.value_or(0);
  if (length > 0) {
    base::ReleasableMemory bytes = chunk.data->data();
    const int written = dataStorage_->Write(offset + start, bytes.data(),
                                            static_cast<uint32_t>(length));
    if (written < length) {
      PageSideTables::ReleaseReceivedPageData(this);
      return -1;
    }
  }
  PostPageDataCommand stored = command;
  stored.chunk.data =
      length > 0
          ? base::MakeRefCounted<base::WrappedDataMemoryStorage>(
                dataStorage_, offset + start, static_cast<int32_t>(length))
          : nullptr;
  received->push_back(std::move(stored));
  if (end != total)
    return 0;

  const int result = ParsePageData(offset, static_cast<int32_t>(total));
  received->clear();
  PageSideTables::ReleaseReceivedPageData(this);
  return result;
}

int BasicWBPage::ParsePageData(int64_t offset, int32_t total) {
  uint32_t count;
  {
    auto head = base::MakeRefCounted<base::WrappedDataMemoryStorage>(
        dataStorage_, offset, 4);
    base::ReleasableMemory data = head->data();
    if (!data.data())
      return kPageDataCorrupt;
    count = base::ByteStream::ReadUInt32At(data.data(), 0);
  }
  scoped_refptr<base::WrappedMemory> window =
      base::MakeRefCounted<base::WrappedDataMemoryStorage>(
          dataStorage_, offset + 4, total - 4);
  const int64_t size = total - 4;
  int64_t position = 0;
  int duplicates = 0;
  // Told once, however the parse ends.
  struct DuplicateReport {
    BasicWBPage* page;
    const int& count;
    ~DuplicateReport() {
      if (count > 0)
        page->OnDuplicateItemsDropped(count);
    }
  } report{this, duplicates};
  try {
    // Every record is at least its 4-byte type, so the count is bounded by
    // the bytes before anything is read.
    if (uint64_t{count} * 4 > static_cast<uint64_t>(size))
      return kPageDataCorrupt;
    for (uint32_t i = 0; i < count; ++i) {
      if (position + 4 > size)
        return kPageDataCorrupt;
      uint32_t type;
      {
        // The window's handle holds the storage's lock: read and let go
        // before parsing opens its own.
        base::ReleasableMemory data = window->data();
        if (!data.data())
          return kPageDataCorrupt;
        type = base::ByteStream::ReadUInt32At(data.data(),
                                              static_cast<size_t>(position));
      }
      std::unique_ptr<WBItemImpl> item = itemFactory_.Create(type);
      if (!item)
        break;
      position += item->Parse(window, position);
      // One id, one item: the index can hold only one of them, so a second
      // would be out of reach of every later command by id.
      if (Find(item->GetKey().id) != items_.end()) {
        ++duplicates;
        continue;
      }
      items_.push_back(std::move(item));
      IndexInsert(std::prev(items_.end()));
    }
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return kPageDataCorrupt;
  }
  return 0;
}

}  // namespace wb
