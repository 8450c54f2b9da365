// A page whose change hooks record their calls, and the AddItem chunks of
// an item's record, for the page tests.
#ifndef MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_RECORDING_PAGE_H_
#define MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_RECORDING_PAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"

namespace wb {
namespace test {

class RecordingPage : public BasicWBPage {
 public:
  explicit RecordingPage(scoped_refptr<base::DataMemoryStorage> storage =
                             CreateThreadReadStorage(0,
                                                     kDocumentStorageReserve));
  ~RecordingPage() override;

  std::string GetUserId() const override;
  WBID GetDocId() const override;
  void OnItemAdded(IWBItem* anchor, IWBItem* item) override;
  void OnItemsMoved(const std::vector<IWBItem*>& items) override;
  void OnItemsDeleted(const std::vector<IWBItem*>& items) override;
  void OnItemsUpdated(const std::vector<IWBItem*>& items,
                      uint32_t mask) override;

  // One line per hook call: "added <anchor id> <item id>", "moved <ids>",
  // "deleted <ids>", "updated <mask> <ids>"; ids are numbers, -1 for none.
  std::vector<std::string> calls;
  // The ids of the items in list order.
  std::vector<int32_t> ItemIds() const;

 private:
  static WBItemFactoryClient factory_;
};

// The record of `item` cut into AddItem chunks of at most `chunk_size`
// bytes, placed above `anchor`.
std::vector<AddItemCommand> ChunksOf(const WBItemImpl& item,
                                     size_t chunk_size,
                                     const WBID& anchor = WBID());

// One chunk over bytes [start, start + length) of `record`, clipped.
AddItemCommand ChunkOf(const WBItemKey& key,
                       const std::vector<uint8_t>& record,
                       int32_t index,
                       int32_t start,
                       int32_t length,
                       int32_t total);

}  // namespace test
}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_RECORDING_PAGE_H_
