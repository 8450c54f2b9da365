// The page's side of keeping in step with the room: received item commands
// (kept while the content is on its way), page data in and out, the digest
// and the filling from an analysed page.
#include <algorithm>
#include <limits>
#include <utility>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/wrapped_memory_adapter.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/page_item_rules.h"
#include "meeting/whiteboard/common/page_side_tables.h"

namespace wb {

namespace {

// The bytes a kept command holds beyond its object.
int64_t KeptBytes(const WBCommand& command) {
  if (command.type == kAddItem)
    return static_cast<const AddItemCommand&>(command).length();
  return 0;
}

std::unique_ptr<WBCommand> CopyItemCommand(const WBCommand& command) {
  switch (command.type) {
    case kAddItem:
      return std::make_unique<AddItemCommand>(
          static_cast<const AddItemCommand&>(command));
    case kMoveItem:
      return std::make_unique<MoveItemCommand>(
          static_cast<const MoveItemCommand&>(command));
    case kDeleteItem:
      return std::make_unique<DeleteItemCommand>(
          static_cast<const DeleteItemCommand&>(command));
    case kUpdateItem:
      return std::make_unique<UpdateItemCommand>(
          static_cast<const UpdateItemCommand&>(command));
    case kEditText:
      return std::make_unique<EditTextCommand>(
          static_cast<const EditTextCommand&>(command));
    case kOrderItem:
      return std::make_unique<OrderItemCommand>(
          static_cast<const OrderItemCommand&>(command));
    default:
      return nullptr;
  }
}

// Each finished transfer drops the page's entries; the destructor of this
// guard gives back entries found empty however the caller leaves.
class SideTableRelease {
 public:
  explicit SideTableRelease(const void* page) : page_(page) {}
  ~SideTableRelease() {
    PageSideTables::ReleasePendingAdds(page_);
    PageSideTables::ReleaseReceivedPageData(page_);
  }

 private:
  const void* const page_;
};

}  // namespace

int WBClientPage::HandleItemCommand(const WBCommand& command) {
  if (state_ == kPageLoaded)
    return ApplyItemCommand(command);
  const int64_t bytes = KeptBytes(command);
  const WBClientLimits& limits = context_->limits();
  if (static_cast<int64_t>(queued_.size()) >= limits.maxQueuedCommands ||
      queuedBytes_ + bytes > limits.maxQueuedBytes) {
    LogApplyFailure(("Command=" + GetCommandTypeName(command.type)).c_str(),
                    "page keeps no more commands before its content");
    return kWBRefused;
  }
  std::unique_ptr<WBCommand> copy = CopyItemCommand(command);
  if (!copy)
    return kWBRefused;
  queued_.push_back(std::move(copy));
  queuedBytes_ += bytes;
  return kWBOk;
}

int WBClientPage::ApplyItemCommand(const WBCommand& command) {
  try {
    switch (command.type) {
      case kAddItem:
        return ApplyAddItem(static_cast<const AddItemCommand&>(command));
      case kMoveItem:
        return ApplyMoveItems(static_cast<const MoveItemCommand&>(command));
      case kDeleteItem:
        return ApplyDeleteItems(static_cast<const DeleteItemCommand&>(command));
      case kUpdateItem:
        return ApplyReceivedUpdateItem(
            *this, static_cast<const UpdateItemCommand&>(command));
      case kEditText:
        return HandleEditText(static_cast<const EditTextCommand&>(command));
      case kOrderItem:
        return ApplyOrderItem(static_cast<const OrderItemCommand&>(command));
      default:
        return kWBRefused;
    }
  } catch (base::ByteStream::Exception* e) {
    // The half-read item is gone with the stack; its chunks were dropped
    // before it was read.
    LogApplyFailure(("Command=" + GetCommandTypeName(command.type)).c_str(),
                    e->ToString());
    delete e;
    PageSideTables::ReleasePendingAdds(side_key());
    return kWBRefused;
  }
}

void WBClientPage::ApplyQueued() {
  std::vector<std::unique_ptr<WBCommand>> queued;
  queued.swap(queued_);
  queuedBytes_ = 0;
  for (const auto& command : queued)
    ApplyItemCommand(*command);
}

int WBClientPage::HandleEditText(const EditTextCommand& command) {
  if (IWBItem* item = ApplyReceivedEditText(*this, command)) {
    context_->Notify([&](IWBClientObserver* o) {
      o->OnTextEdited(doc_, this, item, command.edit);
    });
  }
  return kWBOk;
}

int WBClientPage::ApplyOrderItem(const OrderItemCommand& command) {
  ApplyReceivedOrderItem(*this, command);
  return kWBOk;
}

int WBClientPage::AddPageData(const PostPageDataCommand& command,
                              bool* complete) {
  *complete = false;
  if (!items().empty())
    return kWBRefused;
  const int result = ApplyPageData(command);
  if (result == kWBRefused)
    return result;
  const WBPageData& chunk = command.chunk;
  if (chunk.index == 0 && result == 0 && chunk.endOffset != chunk.total) {
    state_ = command.sender == context_->user_id() ? kPageReceivingOwn
                                                   : kPageReceiving;
  }
  if (result == kPageDataCorrupt)
    LogApplyFailure("Command=PostPageData", "page data could not be read");
  if (result == kPageDataCorrupt || chunk.endOffset == chunk.total) {
    *complete = true;
    contentFlag_ = true;
    state_ = kPageLoaded;
    ApplyQueued();
  }
  return result;
}

void WBClientPage::GetPageData(std::vector<WBPageData>* chunks,
                               bool* available) const {
  *available = false;
  if (state_ == kPageNoContent || state_ == kPageDataMissing)
    return;
  *available = true;
  if (state_ == kPageLoaded) {
    WBPageDataBuilder builder(SerializeItems());
    builder.PrependCount();
    for (WBPageData& chunk : builder.CutAll(doc_->GetId(), id()))
      chunks->push_back(std::move(chunk));
    return;
  }
  const std::vector<PostPageDataCommand>* received =
      PageSideTables::GetReceivedPageData(side_key(), false);
  if (!received)
    return;
  for (const PostPageDataCommand& command : *received) {
    WBPageData chunk = command.chunk;
    chunk.doc = doc_->GetId();
    chunk.page = id();
    chunks->push_back(std::move(chunk));
  }
}

int WBClientPage::GetDataProgress(int32_t* received, int32_t* total) const {
  const std::vector<PostPageDataCommand>* chunks =
      PageSideTables::GetReceivedPageData(side_key(), false);
  if (!chunks || chunks->empty())
    return kWBRefused;
  *received = chunks->back().chunk.endOffset;
  *total = chunks->back().chunk.total;
  return kWBOk;
}

void WBClientPage::FillDigest(WBPageSummary* digest, bool own_doc) const {
  SideTableRelease release(side_key());
  const std::vector<PostPageDataCommand>* received =
      PageSideTables::GetReceivedPageData(side_key(), false);
  digest->value = received ? static_cast<int32_t>(received->size()) : 0;
  digest->flag1 = state_ == kPageLoaded;
  digest->flag2 = contentFlag_;
  if (own_doc && id().owner == context_->user_id()) {
    digest->flag1 = true;
    digest->flag2 = true;
  }
  digest->page = id();
  digest->items.clear();
  for (const auto& item : items()) {
    if (!item->IsContent())
      digest->items.push_back({item->GetKey(), 0, true});
  }
  if (const PendingAdds* pending =
          PageSideTables::GetPendingAdds(side_key(), false)) {
    for (const auto& [item_id, entry] : pending->items) {
      if (!entry.chunks.empty()) {
        digest->items.push_back({entry.chunks.front().item.item,
                                 static_cast<int32_t>(entry.chunks.size()),
                                 false});
      }
    }
  }
}

void WBClientPage::LoadContent(int32_t kind,
                               const AnalysedPage& page,
                               bool extra) {
  if (kind == 0) {
    const scoped_refptr<base::WrappedMemory>& data = page.primaryData;
    // Shorter than its count: an empty page.
    if (!data || data->size() < 4)
      return;
    uint32_t count;
    {
      base::ReleasableMemory bytes = data->data();
      count = base::ByteStream::ReadUInt32At(bytes.data(), 0);
    }
    const int32_t size = data->size() - 4;
    scoped_refptr<base::WrappedMemory> window =
        base::MakeRefCounted<base::WrappedMemoryAdapter>(data, 4, size);
    // Every record is at least its type: a count beyond that is refused
    // before anything is made.
    if (uint64_t{count} * 4 > static_cast<uint64_t>(size))
      count = static_cast<uint32_t>(size / 4);
    int64_t offset = 0;
    int duplicates = 0;
    try {
      for (uint32_t i = 0; i < count && offset + 4 <= size; ++i) {
        uint32_t type;
        {
          base::ReleasableMemory bytes = window->data();
          type = base::ByteStream::ReadUInt32At(bytes.data(),
                                                static_cast<size_t>(offset));
        }
        std::unique_ptr<WBItemImpl> item = item_factory().Create(type);
        if (!item)
          break;
        offset += item->Parse(window, offset);
        if (FindItem(item->GetKey().id)) {
          ++duplicates;
          continue;
        }
        AppendItem(std::move(item));
      }
    } catch (base::ByteStream::Exception* e) {
      // The items read so far stay; the half-read one is gone.
      LogApplyFailure("Page", e->ToString());
      delete e;
    }
    if (duplicates > 0)
      OnDuplicateItemsDropped(duplicates);
    return;
  }
  static constexpr uint32_t kBackgroundTypes[] = {
      kItemData, kItemImage, kItemData11, kItemData12, kItemData13};
  if (kind < 1 || kind > 5)
    return;
  std::unique_ptr<WBItemImpl> item =
      item_factory().Create(kBackgroundTypes[kind - 1]);
  if (!item || item->SetPayload(page, extra) != 0)
    return;
  item->SetKey(NewItemRef());
  AppendItem(std::move(item));
}

}  // namespace wb
