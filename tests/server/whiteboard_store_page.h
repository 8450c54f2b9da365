// One page of the room's whiteboard store: a page of the common page model
// that takes the uploader's page data and then every item command of the
// room by the rules every client applies, so that what it holds is what
// each client's copy of the page holds. Item commands that come while the
// page's data is still on its way are held, in arrival order, and applied
// when the data is complete. Lives on the servers' thread.
#ifndef TESTS_SERVER_WHITEBOARD_STORE_PAGE_H_
#define TESTS_SERVER_WHITEBOARD_STORE_PAGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/data_memory_storage.h"
#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace testserver {

class WhiteboardStorePage : public wb::BasicWBPage {
 public:
  WhiteboardStorePage(const wb::WBItemFactoryClient& factory,
                      scoped_refptr<base::DataMemoryStorage> storage,
                      const wb::WBID& doc,
                      const wb::WBPageInfo& info);
  ~WhiteboardStorePage() override;

  // The store is nobody's own user.
  std::string GetUserId() const override;
  wb::WBID GetDocId() const override;

  // The page's data has been received whole (then the page takes no more).
  bool complete() const { return complete_; }
  // The page's region in the document storage, fixed by the first chunk
  // of a transfer: its offset is set by the document, its size is the
  // transfer's total.
  const std::optional<int32_t>& region_total() const { return regionTotal_; }
  void set_region(int64_t offset, int32_t total);

  // One received chunk: 0 taken, -1 refused. A chunk that completes the
  // data makes the items (a record that cannot be read ends them there).
  int TakePageData(const wb::PostPageDataCommand& command);
  // The chunks of the unfinished transfer, in index order; null for none.
  const std::vector<wb::PostPageDataCommand>* ReceivedChunks() const;

  // A received item command on a complete page: 0 applied (or passed
  // over by the rules), -1 refused. A record that fails to parse is the
  // byte stream's failure, which passes to the caller. `max_bytes` bounds
  // the page's records.
  int ApplyItemCommand(const wb::WBCommand& command, int64_t max_bytes);
  // Holds an item command until the data is complete; false when the
  // held commands would pass the bounds.
  bool Hold(std::unique_ptr<wb::WBCommand> command,
            std::string bytes,
            size_t max_commands,
            int64_t max_bytes);
  // Applies the held commands in order and answers the bytes of those
  // applied; the held list is empty afterwards.
  std::vector<std::string> ApplyHeld(int64_t max_bytes);
  size_t held_count() const { return held_.size(); }
  int64_t held_bytes() const { return heldBytes_; }

  // The page data cut from the items the page holds now, as PostPageData
  // contents.
  std::vector<wb::WBPageData> Cut() const;
  // The size of the page's records and count header, as tracked.
  int64_t bytes() const { return bytes_; }
  // The SyncWB summary: content and loaded when complete, the chunks of
  // an unfinished transfer, the live drawn items and the unfinished ones.
  wb::WBPageSummary Summary() const;

 private:
  // The record size of `item`.
  static int64_t RecordSize(const wb::WBItemImpl* item);

  const wb::WBID doc_;
  bool complete_ = false;
  std::optional<int32_t> regionTotal_;
  std::vector<std::pair<std::unique_ptr<wb::WBCommand>, std::string>> held_;
  int64_t heldBytes_ = 0;
  // The count header and the live records.
  int64_t bytes_ = 4;
};

}  // namespace testserver

#endif  // TESTS_SERVER_WHITEBOARD_STORE_PAGE_H_
