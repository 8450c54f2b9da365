#include "tests/server/whiteboard_store_page.h"

#include <utility>

#include "core/jbase/byte_stream_exception.h"

#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/page_item_rules.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace testserver {

WhiteboardStorePage::WhiteboardStorePage(
    const wb::WBItemFactoryClient& factory,
    scoped_refptr<base::DataMemoryStorage> storage,
    const wb::WBID& doc,
    const wb::WBPageInfo& info)
    : wb::BasicWBPage(factory, std::move(storage)), doc_(doc) {
  set_id(info.page);
  set_size(info.width, info.height);
}

WhiteboardStorePage::~WhiteboardStorePage() = default;

std::string WhiteboardStorePage::GetUserId() const {
  return std::string();
}

wb::WBID WhiteboardStorePage::GetDocId() const {
  return doc_;
}

void WhiteboardStorePage::set_region(int64_t offset, int32_t total) {
  set_data_offset(offset);
  regionTotal_ = total;
}

int WhiteboardStorePage::TakePageData(const wb::PostPageDataCommand& command) {
  if (complete_)
    return -1;
  const int result = ApplyPageData(command);
  if (result == -1)
    return result;
  // A record that cannot be read ends the data as a client's page ends it:
  // the items before it stay and the page is complete.
  if (result == kPageDataCorrupt ||
      command.chunk.endOffset == command.chunk.total) {
    complete_ = true;
    bytes_ = 4;
    for (const auto& item : items())
      bytes_ += RecordSize(item.get());
  }
  return 0;
}

const std::vector<wb::PostPageDataCommand>*
WhiteboardStorePage::ReceivedChunks() const {
  const void* key = static_cast<const wb::BasicWBPage*>(this);
  const std::vector<wb::PostPageDataCommand>* chunks =
      wb::PageSideTables::GetReceivedPageData(key, false);
  return chunks && !chunks->empty() ? chunks : nullptr;
}

int64_t WhiteboardStorePage::RecordSize(const wb::WBItemImpl* item) {
  return item->Serialize().TotalSize();
}

int WhiteboardStorePage::ApplyItemCommand(const wb::WBCommand& command,
                                          int64_t max_bytes) {
  switch (command.type) {
    case wb::kAddItem: {
      const auto& add = static_cast<const wb::AddItemCommand&>(command);
      if (bytes_ + add.total > max_bytes)
        return -1;
      const size_t before = items().size();
      const int result = ApplyAddItem(add);
      if (result == 0 && items().size() > before) {
        if (const wb::WBItemImpl* item = FindItem(add.item.item.id))
          bytes_ += RecordSize(item);
      }
      return result;
    }
    case wb::kMoveItem:
      return ApplyMoveItems(static_cast<const wb::MoveItemCommand&>(command));
    case wb::kDeleteItem: {
      const auto& remove = static_cast<const wb::DeleteItemCommand&>(command);
      for (const wb::WBItemKey& key : remove.items) {
        if (const wb::WBItemImpl* item = FindItem(key.id))
          bytes_ -= RecordSize(item);
      }
      return ApplyDeleteItems(remove);
    }
    case wb::kUpdateItem:
      return wb::ApplyReceivedUpdateItem(
          *this, static_cast<const wb::UpdateItemCommand&>(command));
    case wb::kEditText: {
      const auto& edit = static_cast<const wb::EditTextCommand&>(command);
      const wb::WBItemImpl* item = FindItem(edit.item.item.id);
      const int64_t old_size = item ? RecordSize(item) : 0;
      if (wb::ApplyReceivedEditText(*this, edit) && item)
        bytes_ += RecordSize(item) - old_size;
      return 0;
    }
    case wb::kOrderItem:
      return wb::ApplyReceivedOrderItem(
          *this, static_cast<const wb::OrderItemCommand&>(command));
    default:
      return -1;
  }
}

bool WhiteboardStorePage::Hold(std::unique_ptr<wb::WBCommand> command,
                               std::string bytes,
                               size_t max_commands,
                               int64_t max_bytes) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (held_.size() >= max_commands || heldBytes_ + size > max_bytes)
    return false;
  heldBytes_ += size;
  held_.emplace_back(std::move(command), std::move(bytes));
  return true;
}

std::vector<std::string> WhiteboardStorePage::ApplyHeld(int64_t max_bytes) {
  std::vector<std::pair<std::unique_ptr<wb::WBCommand>, std::string>> held;
  held.swap(held_);
  heldBytes_ = 0;
  std::vector<std::string> applied;
  for (auto& [command, bytes] : held) {
    int result = -1;
    try {
      result = ApplyItemCommand(*command, max_bytes);
    } catch (base::ByteStream::Exception* e) {
      delete e;
      wb::PageSideTables::ReleasePendingAdds(
          static_cast<const wb::BasicWBPage*>(this));
    }
    if (result == 0)
      applied.push_back(std::move(bytes));
  }
  return applied;
}

std::vector<wb::WBPageData> WhiteboardStorePage::Cut() const {
  wb::WBPageDataBuilder builder(SerializeItems());
  builder.PrependCount();
  return builder.CutAll(doc_, id());
}

wb::WBPageSummary WhiteboardStorePage::Summary() const {
  wb::WBPageSummary summary;
  summary.page = id();
  summary.flag1 = complete_;
  summary.flag2 = complete_;
  const std::vector<wb::PostPageDataCommand>* received = ReceivedChunks();
  summary.value = received ? static_cast<int32_t>(received->size()) : 0;
  for (const auto& item : items()) {
    if (!item->IsContent())
      summary.items.push_back({item->GetKey(), 0, true});
  }
  const void* key = static_cast<const wb::BasicWBPage*>(this);
  if (const wb::PendingAdds* pending =
          wb::PageSideTables::GetPendingAdds(key, false)) {
    for (const auto& [id, entry] : pending->items) {
      if (!entry.chunks.empty()) {
        summary.items.push_back({entry.chunks.front().item.item,
                                 static_cast<int32_t>(entry.chunks.size()),
                                 false});
      }
    }
  }
  return summary;
}

}  // namespace testserver
