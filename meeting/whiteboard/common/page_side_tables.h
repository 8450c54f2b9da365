// The two per-page tables that belong to a page without being fields of it:
// the chunks of AddItem commands whose record is not complete yet, and the
// page-data chunks received so far. Process-wide, keyed by the page's
// address; an entry is made on first use and dropped when it becomes empty.
// Each table reuses its containers: a pool of empty ones (20 pending-add
// entries, 1024 page-data lists, made with the table) serves new entries
// first-in first-out, and a dropped entry's container goes back to it while
// it holds fewer than that, else it is destroyed. A page's entries belong
// to the page's thread; the tables themselves are locked, so that pages of
// several threads (an engine's, a test server's store) may share them.
#ifndef MEETING_WHITEBOARD_COMMON_PAGE_SIDE_TABLES_H_
#define MEETING_WHITEBOARD_COMMON_PAGE_SIDE_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"

namespace wb {

// The stored chunks of one item whose record is not complete.
struct PendingItem {
  std::vector<AddItemCommand> chunks;
  // The chunk bytes held.
  int64_t bytes = 0;
  // When the transfer started, to drop the oldest first.
  uint64_t started = 0;
};

struct PendingAdds {
  // By item id (owner, then number).
  std::map<WBID, PendingItem> items;
  // The chunk bytes held for all items of the page.
  int64_t bytes = 0;
  uint64_t nextStart = 0;
};

class PageSideTables {
 public:
  // The page's pending-add entry; with `create` one is made when missing,
  // else null.
  static PendingAdds* GetPendingAdds(const void* page, bool create);
  // Drops the entry when it holds no item (or `force`).
  static void ReleasePendingAdds(const void* page, bool force = false);

  // The page's received page-data chunks, in index order.
  static std::vector<PostPageDataCommand>* GetReceivedPageData(const void* page,
                                                               bool create);
  static void ReleaseReceivedPageData(const void* page, bool force = false);

  static constexpr size_t kPendingAddsPool = 20;
  static constexpr size_t kReceivedPageDataPool = 1024;
  // The empty containers waiting in each pool.
  static size_t PendingAddsPoolSizeForTesting();
  static size_t ReceivedPageDataPoolSizeForTesting();
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_PAGE_SIDE_TABLES_H_
