// BasicWBPage: the platform-neutral core of a whiteboard page: its identity
// and size, its items in stacking order (the first is the lowest), the
// storage of its page data, and the application of received item commands
// and page data. The engine's page derives from it, supplies the user and
// document identities and overrides the change hooks to tell the views.
// Engine thread only; the hooks run synchronously inside the apply
// operations, before deleted items are freed.
#ifndef MEETING_WHITEBOARD_COMMON_BASIC_WB_PAGE_H_
#define MEETING_WHITEBOARD_COMMON_BASIC_WB_PAGE_H_

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/jbase/data_memory_storage.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_item_record_chain.h"

namespace wb {

struct PendingAdds;

// What a page accepts from other participants before it refuses.
struct WBPageLimits {
  // The total of one item record collected from AddItem chunks.
  int64_t maxItemRecordSize = int64_t{64} << 20;
  // The total of one page's data.
  int64_t maxPageDataSize = int64_t{256} << 20;
  // The chunk bytes parked for the unfinished items of one page; past it
  // the oldest unfinished item is dropped first.
  int64_t maxPendingBytes = int64_t{128} << 20;
};

class BasicWBPage {
 public:
  static constexpr int kPageDataCorrupt = -2;

  using ItemList = std::list<std::unique_ptr<WBItemImpl>>;

  // `factory` must outlive the page.
  BasicWBPage(const WBItemFactoryClient& factory,
              scoped_refptr<base::DataMemoryStorage> data_storage);
  BasicWBPage(const BasicWBPage&) = delete;
  BasicWBPage& operator=(const BasicWBPage&) = delete;
  // Deletes every item and empties the page's side-table entries.
  virtual ~BasicWBPage();

  virtual std::string GetUserId() const = 0;
  virtual WBID GetDocId() const = 0;

  // The change hooks; empty here.
  // One item was inserted directly above `anchor` (null: at the end).
  virtual void OnItemAdded(IWBItem* anchor, IWBItem* item);
  virtual void OnItemsMoved(const std::vector<IWBItem*>& items);
  // The items are deleted right after the hook returns.
  virtual void OnItemsDeleted(const std::vector<IWBItem*>& items);
  virtual void OnItemsUpdated(const std::vector<IWBItem*>& items,
                              uint32_t mask);
  virtual void OnItemOrdered(IWBItem* anchor, IWBItem* item);
  // Page data or a received item record named `count` items by an id
  // already on the page: the first item of each id stayed and the later
  // ones were dropped. Called at most once per parse of a page's data or
  // per completed AddItem.
  virtual void OnDuplicateItemsDropped(int count);

  // Received item commands. ApplyAddItem: 0 when the chunk was taken
  // (complete or not), -1 when refused: the command names an item on the
  // page, or its completed record does (the record's id is the item's).
  // A record that fails to parse raises the byte stream's read failure (the
  // item is not inserted). The others answer 0; entries for items not on
  // the page are skipped.
  int ApplyAddItem(const AddItemCommand& command);
  int ApplyMoveItems(const MoveItemCommand& command);
  int ApplyDeleteItems(const DeleteItemCommand& command);
  int ApplyUpdateItems(const UpdateItemCommand& command);

  // Page data: one record chain per item, in list order.
  std::vector<WBItemRecordChain> SerializeItems() const;
  // One received PostPageData chunk: 0 when taken (complete or not), -1
  // when refused. The chunk lands only inside this page's region of the
  // storage, [data offset, data offset + total). Complete data becomes the
  // page's items (no hook is called); a record that fails to parse keeps
  // the items before it, releases the stored chunks and answers
  // kPageDataCorrupt: the transfer is finished, with an error. A record
  // whose id an earlier one already took is dropped, as a received AddItem
  // of a known id is.
  int ApplyPageData(const PostPageDataCommand& command);

  // The item with `id` (number, then owner), or null. Constant time: the
  // page keeps an index of its items by id beside the list.
  WBItemImpl* FindItem(const WBID& id) const;
  // Whether an item of the page has id number `number` (any owner).
  bool HasItemNumber(int32_t number) const;

  // Changes of the list that keep the index: `item` on top; the listed
  // `item` taken off the page (null when it is not on it); the listed
  // `item` moved directly above the listed `anchor`.
  void AppendItem(std::unique_ptr<WBItemImpl> item);
  std::unique_ptr<WBItemImpl> TakeItem(const IWBItem* item);
  void MoveItemAbove(const IWBItem* item, const IWBItem* anchor);

  const WBID& id() const { return id_; }
  void set_id(const WBID& id) { id_ = id; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }
  // Empty means 0.
  const std::optional<int64_t>& data_offset() const { return dataOffset_; }
  // A new offset is a new region, sized by the next transfer.
  void set_data_offset(std::optional<int64_t> offset) {
    dataOffset_ = offset;
    dataRegionSize_.reset();
  }
  const scoped_refptr<base::DataMemoryStorage>& data_storage() const {
    return dataStorage_;
  }
  const ItemList& items() const { return items_; }
  // Direct access to the list; the index is rebuilt at the next lookup.
  ItemList& mutable_items() {
    indexDirty_ = true;
    return items_;
  }
  const WBPageLimits& limits() const { return limits_; }
  void set_limits(const WBPageLimits& limits) { limits_ = limits; }

 protected:
  const WBItemFactoryClient& item_factory() const { return itemFactory_; }

 private:
  // What the page knows of one id number: the item indexed under it, and,
  // since numbers are drawn at random and rarely meet, the items of other
  // owners with the same number by owner. The one map answers by id, by
  // number and, through an item's own id, by item, at one insertion each.
  struct IndexEntry {
    ItemList::iterator item;
    std::unique_ptr<std::map<std::string, ItemList::iterator>> others;
  };

  ItemList::iterator Find(const WBID& id);
  // The list's iterator of `item`, or the end.
  ItemList::iterator FindItemPointer(const IWBItem* item);
  void RebuildIndex() const;
  // Adds `it` under its item's id; a second item of an id already indexed
  // stays out, as the first one wins everywhere.
  void IndexAdd(ItemList::iterator it) const;
  void IndexInsert(ItemList::iterator it);
  void IndexErase(ItemList::iterator it);
  // Offers one chunk to the item's pending entry; answers -1 (refused), 0
  // (taken, incomplete) or 1 (the record in `record` is complete).
  int CollectChunk(const AddItemCommand& command,
                   scoped_refptr<base::WrappedMemory>* record);
  // Drops the oldest unfinished items other than `keep` until the parked
  // bytes are within the bound.
  void TrimPending(PendingAdds& pending, const WBID& keep);
  // Parses the complete page data of the page's region.
  int ParsePageData(int64_t offset, int32_t total);

  WBID id_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  const WBItemFactoryClient& itemFactory_;
  scoped_refptr<base::DataMemoryStorage> dataStorage_;
  std::optional<int64_t> dataOffset_;
  // The size of the page's region in the storage: the total of the first
  // page-data transfer; later transfers must fit into it.
  std::optional<int64_t> dataRegionSize_;
  ItemList items_;
  // The index of `items_` by id number; rebuilt when the list was handed
  // out for direct changes, or when a lookup finds an entry whose item's id
  // changed.
  mutable std::unordered_map<int32_t, IndexEntry> index_;
  mutable bool indexDirty_ = false;
  WBPageLimits limits_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_BASIC_WB_PAGE_H_
