/*
 * Keeps a page's items in stacking order with an index by id beside them, and applies received
 * add, move, update and delete commands. A command finds its items through the index, changes them
 * or the list, and reports what changed through a hook. Records split over several commands wait
 * in a side table, found by the page's address, until their last chunk arrives. The index holds
 * list iterators, so code that changes the list must either update the index with it or set
 * indexDirty_, which makes the next lookup rebuild it.
 */
#include "meeting/whiteboard/common/basic_wb_page.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/ref_counted_memory.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/page_side_tables.h"

namespace wb {

namespace {

// The item is older than the entry: not the same modifier, or a lower
// version.
bool IsStale(const WBItemKey& item, const WBItemKey& entry) {
  // True means the entry brings nothing new and is skipped. With the item at version 5 by A, an
  // entry of version 5 by A is skipped and version 6 by A is applied; version 3 by B is applied
  // too, since versions are compared only within one modifier.
  return item.version >= entry.version && item.modifier == entry.modifier;
}

void Restamp(WBItemImpl& item, const WBItemKey& key) {
  item.SetStamp(key.modifier, key.version, false);
  item.SetStamp(key.previousModifier, key.previousVersion, true);
}

// Drops the page's pending-add entry when it holds no item any more,
// however the operation ends.
class PendingRelease {
 public:
  explicit PendingRelease(const void* page) : page_(page) {}
  ~PendingRelease() { PageSideTables::ReleasePendingAdds(page_); }

 private:
  const void* const page_;
};

void DropPendingItem(PendingAdds& pending,
                     std::map<WBID, PendingItem>::iterator it) {
  pending.bytes -= it->second.bytes;
  pending.items.erase(it);
}

}  // namespace

BasicWBPage::BasicWBPage(const WBItemFactoryClient& factory,
                         scoped_refptr<base::DataMemoryStorage> data_storage)
    : itemFactory_(factory), dataStorage_(std::move(data_storage)) {}

BasicWBPage::~BasicWBPage() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  items_.clear();
  // The side tables know the page by its address, so an entry left behind could be met by a later
  // page allocated at the same place.
  PageSideTables::ReleasePendingAdds(this, true);
  PageSideTables::ReleaseReceivedPageData(this, true);
}

void BasicWBPage::OnItemAdded(IWBItem*, IWBItem*) {}
void BasicWBPage::OnItemsMoved(const std::vector<IWBItem*>&) {}
void BasicWBPage::OnItemsDeleted(const std::vector<IWBItem*>&) {}
void BasicWBPage::OnItemsUpdated(const std::vector<IWBItem*>&, uint32_t) {}
void BasicWBPage::OnItemOrdered(IWBItem*, IWBItem*) {}

void BasicWBPage::OnDuplicateItemsDropped(int) {}

void BasicWBPage::RebuildIndex() const {
  index_.clear();
  indexDirty_ = false;
  // The walk goes from the lowest item up, so of two items with one id the lower is indexed. The
  // cast is needed because this method is const while the index stores iterators that can change
  // the list.
  auto& items = const_cast<ItemList&>(items_);
  for (auto it = items.begin(); it != items.end(); ++it)
    IndexAdd(it);
}

void BasicWBPage::IndexAdd(ItemList::iterator it) const {
  const WBID& id = (*it)->GetKey().id;
  // Items 7/A, 7/B and again 7/A give one entry for number 7: the first item in `item`, B's in
  // `others`, and the repeated 7/A left out.
  auto [entry, added] = index_.try_emplace(id.number);
  if (added) {
    entry->second.item = it;
    return;
  }
  if ((*entry->second.item)->GetKey().id.owner == id.owner)
    return;
  if (!entry->second.others) {
    entry->second.others =
        std::make_unique<std::map<std::string, ItemList::iterator>>();
  }
  entry->second.others->emplace(id.owner, it);
}

void BasicWBPage::IndexInsert(ItemList::iterator it) {
  // A dirty index is left alone, since the rebuild before the next lookup picks the new item up
  // from the list.
  if (!indexDirty_)
    IndexAdd(it);
}

void BasicWBPage::IndexErase(ItemList::iterator it) {
  if (indexDirty_)
    return;
  const WBID& id = (*it)->GetKey().id;
  auto entry = index_.find(id.number);
  if (entry != index_.end()) {
    IndexEntry& found = entry->second;
    if (found.item == it) {
      // `others` is either null or non-empty, which is why begin() below needs no check. With 7/A
      // in `item` and B and C in `others`, erasing A moves B up and leaves C.
      if (!found.others) {
        index_.erase(entry);
        return;
      }
      // Another owner's item of the number takes the place.
      found.item = found.others->begin()->second;
      found.others->erase(found.others->begin());
      if (found.others->empty())
        found.others.reset();
      return;
    }
    if (found.others) {
      auto other = found.others->find(id.owner);
      if (other != found.others->end() && other->second == it) {
        found.others->erase(other);
        if (found.others->empty())
          found.others.reset();
        return;
      }
    }
  }
  // The item is not where its id says: its id changed under the index,
  // which must not keep the iterator of an item leaving the list.
  indexDirty_ = true;
}

BasicWBPage::ItemList::iterator BasicWBPage::Find(const WBID& id) {
  // The second pass runs only after an entry was found to disagree with its item's current id. It
  // rebuilds the index first, so the id is looked up among the current ones.
  for (int pass = 0; pass < 2; ++pass) {
    if (indexDirty_)
      RebuildIndex();
    auto entry = index_.find(id.number);
    if (entry == index_.end())
      return items_.end();
    const ItemList::iterator first = entry->second.item;
    const WBID& first_id = (*first)->GetKey().id;
    if (first_id.number == id.number && first_id.owner == id.owner)
      return first;
    if (first_id.number == id.number) {
      if (!entry->second.others)
        return items_.end();
      auto other = entry->second.others->find(id.owner);
      if (other == entry->second.others->end())
        return items_.end();
      const WBID& other_id = (*other->second)->GetKey().id;
      if (other_id.number == id.number && other_id.owner == id.owner)
        return other->second;
    }
    // An item's id changed under the index.
    indexDirty_ = true;
  }
  return items_.end();
}

BasicWBPage::ItemList::iterator BasicWBPage::FindItemPointer(
    const IWBItem* item) {
  if (!item)
    return items_.end();
  auto it = Find(item->GetKey().id);
  if (it != items_.end() && it->get() == item)
    return it;
  // Not on the page, or its id changed since it was indexed: only the walk
  // can tell.
  it = std::find_if(items_.begin(), items_.end(),
                    [item](const auto& own) { return own.get() == item; });
  if (it != items_.end())
    indexDirty_ = true;
  return it;
}

WBItemImpl* BasicWBPage::FindItem(const WBID& id) const {
  auto it = const_cast<BasicWBPage*>(this)->Find(id);
  return it == items_.end() ? nullptr : it->get();
}

bool BasicWBPage::HasItemNumber(int32_t number) const {
  if (indexDirty_)
    RebuildIndex();
  auto entry = index_.find(number);
  if (entry == index_.end())
    return false;
  if ((*entry->second.item)->GetKey().id.number == number)
    return true;
  // A stale entry (an id changed under the index) is checked once.
  RebuildIndex();
  return index_.count(number) != 0;
}

void BasicWBPage::AppendItem(std::unique_ptr<WBItemImpl> item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  items_.push_back(std::move(item));
  IndexInsert(std::prev(items_.end()));
}

std::unique_ptr<WBItemImpl> BasicWBPage::TakeItem(const IWBItem* item) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = FindItemPointer(item);
  if (it == items_.end())
    return nullptr;
  IndexErase(it);
  std::unique_ptr<WBItemImpl> taken = std::move(*it);
  items_.erase(it);
  return taken;
}

// With the list A, B, C from the bottom, moving A above B gives B, A, C. Nothing happens when
// either item is missing or both are the same.
void BasicWBPage::MoveItemAbove(const IWBItem* item, const IWBItem* anchor) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = FindItemPointer(item);
  auto below = FindItemPointer(anchor);
  if (it == items_.end() || below == items_.end() || it == below)
    return;
  // Splicing within the list keeps every iterator, so the index stays.
  items_.splice(std::next(below), items_, it);
}

void BasicWBPage::TrimPending(PendingAdds& pending, const WBID& keep) {
  // With a 128 MiB bound, A at 60, B at 50 and a chunk that brings `keep` to 20 make 130, so A,
  // which started first, goes and 70 stay. The loop ends at the latest when only `keep` is left.
  while (pending.bytes > limits_.maxPendingBytes) {
    auto oldest = pending.items.end();
    for (auto it = pending.items.begin(); it != pending.items.end(); ++it) {
      if (!(it->first == keep) &&
          (oldest == pending.items.end() ||
           it->second.started < oldest->second.started)) {
        oldest = it;
      }
    }
    if (oldest == pending.items.end())
      return;
    DropPendingItem(pending, oldest);
  }
}

int BasicWBPage::CollectChunk(const AddItemCommand& command,
                              scoped_refptr<base::WrappedMemory>* record) {
  const WBID& id = command.item.item.id;
  const int64_t length = command.length();
  const int64_t end = command.endOffset;
  const int64_t total = command.total;
  // A 10-byte record may come as index 0 with end 4 and index 1 with end 10. The second chunk has
  // length 6, so it starts at 4, exactly where the first ended, and completes the record.
  const int64_t start = end - length;
  // Chunks must tile the record from 0 without gaps or overlaps and never
  // pass the total, which is bounded.
  if (total <= 0 || total > limits_.maxItemRecordSize || end > total ||
      start < 0) {
    return -1;
  }
  PendingAdds* pending = PageSideTables::GetPendingAdds(this, true);
  auto it = pending->items.find(id);
  const bool starts = command.index == 0 && start == 0;
  if (it == pending->items.end() || it->second.chunks.empty()) {
    if (!starts)
      return -1;
  } else if (command.index == 0) {
    if (!starts)
      return -1;
    // A new first chunk restarts the record: the bytes gathered so far are dropped, and the item
    // gets a new start number below, so it counts as the youngest when trimming.
    DropPendingItem(*pending, it);
  } else {
    const AddItemCommand& last = it->second.chunks.back();
    if (command.index != last.index + 1 || start != last.endOffset ||
        total != it->second.chunks.front().total) {
      return -1;
    }
  }
  // Looked up again because the drop above invalidates the iterator.
  it = pending->items.find(id);
  if (it == pending->items.end()) {
    it = pending->items.emplace(id, PendingItem()).first;
    it->second.started = pending->nextStart++;
  }
  it->second.chunks.push_back(command);
  it->second.bytes += length;
  pending->bytes += length;
  TrimPending(*pending, id);
  // Under the default limits a record holds at most 64 MiB and cannot pass the 128 MiB bound, so
  // this happens only when set_limits makes the pending bound smaller than a record.
  if (pending->bytes > limits_.maxPendingBytes) {
    // This item alone passes the bound.
    DropPendingItem(*pending, it);
    return -1;
  }
  if (end != total)
    return 0;

  // Complete: the chunks tile [0, total), so they are copied in order.
  std::vector<unsigned char> bytes(static_cast<size_t>(total));
  size_t filled = 0;
  for (const AddItemCommand& chunk : it->second.chunks) {
    if (chunk.length() > 0) {
      base::ReleasableMemory data = chunk.data->data();
      std::memcpy(bytes.data() + filled, data.data(),
                  static_cast<size_t>(chunk.length()));
      filled += static_cast<size_t>(chunk.length());
    }
  }
  DropPendingItem(*pending, it);
  *record =
      base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
  return 1;
}

int BasicWBPage::ApplyAddItem(const AddItemCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Declared first so that it runs on each return below, refusals included, and also when Parse
  // raises a failure.
  PendingRelease release(this);
  if (Find(command.item.item.id) != items_.end())
    return -1;
  scoped_refptr<base::WrappedMemory> record;
  const int32_t length = command.length();
  // A record that fits into one chunk, such as length, end and total all 100, is used as it came
  // and never enters the pending table.
  if (length == command.endOffset && command.endOffset == command.total &&
      command.total <= limits_.maxItemRecordSize) {
    record = command.data;
  } else {
    const int collected = CollectChunk(command, &record);
    if (collected <= 0)
      return collected;
  }
  // A record too short for its type field is refused before it is read.
  if (!record || record->size() < 4)
    return -1;
  uint32_t type;
  {
    base::ReleasableMemory data = record->data();
    type = base::ByteStream::ReadUInt32At(data.data(), 0);
  }
  std::unique_ptr<WBItemImpl> item = itemFactory_.Create(type);
  if (!item)
    return -1;
  item->Parse(record, 0);
  // The item takes the id its record names, which need not be the
  // command's: one id, one item, as for page data, so that every later
  // command by id reaches the item that stays.
  if (!(item->GetKey().id == command.item.item.id) &&
      Find(item->GetKey().id) != items_.end()) {
    OnDuplicateItemsDropped(1);
    return -1;
  }

  // An anchor that is not on the page counts like none: the item goes on top.
  auto anchor =
      command.anchor.id.IsNone() ? items_.end() : Find(command.anchor.id);
  IWBItem* added = item.get();
  if (anchor == items_.end()) {
    items_.push_back(std::move(item));
    IndexInsert(std::prev(items_.end()));
    OnItemAdded(nullptr, added);
  } else {
    IWBItem* below = anchor->get();
    IndexInsert(items_.insert(std::next(anchor), std::move(item)));
    OnItemAdded(below, added);
  }
  return 0;
}

int BasicWBPage::ApplyMoveItems(const MoveItemCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<IWBItem*> moved;
  for (const WBItemMove& move : command.moves) {
    auto it = Find(move.item.id);
    // Entries are handled one by one: an unknown or outdated one is skipped and the others still
    // apply. The hook gets just the items that were changed.
    if (it == items_.end() || IsStale((*it)->GetKey(), move.item))
      continue;
    moved.push_back(it->get());
    (*it)->SetCorners({move.left, move.top}, {move.right, move.bottom});
    Restamp(**it, move.item);
  }
  if (!moved.empty())
    OnItemsMoved(moved);
  return 0;
}

int BasicWBPage::ApplyUpdateItems(const UpdateItemCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<IWBItem*> updated;
  for (const WBItemKey& key : command.items) {
    auto it = Find(key.id);
    if (it == items_.end() || IsStale((*it)->GetKey(), key))
      continue;
    updated.push_back(it->get());
    // Attributes the class lacks change nothing; the stamp still moves.
    (*it)->SetDrawConfig(command.mask, command.config);
    Restamp(**it, key);
  }
  if (!updated.empty())
    OnItemsUpdated(updated, command.mask);
  return 0;
}

int BasicWBPage::ApplyDeleteItems(const DeleteItemCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PendingRelease release(this);
  if (PendingAdds* pending = PageSideTables::GetPendingAdds(this, false)) {
    // A half-received item that is deleted never shows on the page.
    for (const WBItemKey& key : command.items) {
      auto it = pending->items.find(key.id);
      if (it != pending->items.end())
        DropPendingItem(*pending, it);
    }
  }
  ItemList deleted;
  // No version is compared here, unlike for moves and updates: an entry removes its item whatever
  // stamp it carries.
  for (const WBItemKey& key : command.items) {
    auto it = Find(key.id);
    if (it != items_.end()) {
      // The index is updated first, while the iterator still belongs to this list. Splicing into
      // `deleted` then takes the item off the page but keeps it alive until the hook has run; it
      // is freed when the method returns.
      IndexErase(it);
      deleted.splice(deleted.end(), items_, it);
    }
  }
  if (!deleted.empty()) {
    std::vector<IWBItem*> list;
    for (const auto& item : deleted)
      list.push_back(item.get());
    OnItemsDeleted(list);
  }
  return 0;
}

}  // namespace wb
