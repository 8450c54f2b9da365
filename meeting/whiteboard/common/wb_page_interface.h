// IWBPage: one page of a whiteboard document as the views and the engine
// see it. The edit operations (AddItem to EditText) change the page at
// once, tell the engine's observers and hand the matching command to the
// engine's command sink; each answers -5 while the engine is locked and
// then changes nothing. UI thread only.
#ifndef MEETING_WHITEBOARD_COMMON_WB_PAGE_INTERFACE_H_
#define MEETING_WHITEBOARD_COMMON_WB_PAGE_INTERFACE_H_

#include <cstdint>
#include <vector>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_text_edit.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

// Restacking kinds; any other value acts as kOrderUp.
enum WBOrderType : int32_t {
  kOrderTop = 0,
  kOrderBottom = 1,
  kOrderUp = 2,
  kOrderDown = 3,
};

// Page states.
enum WBPageState : int32_t {
  // No content yet (the document chooses 0 or 1 when it makes the page).
  kPageNoContent = 0,
  kPageDataMissing = 1,
  kPageLoaded = 2,
  // Page data arriving that this participant sent, or another one.
  kPageReceivingOwn = 3,
  kPageReceiving = 4,
};

class IWBPage {
 public:
  virtual bool IsLoaded() const = 0;
  virtual bool IsCurrent() const = 0;
  virtual int32_t GetIndex() const = 0;
  virtual const WBID& GetId() const = 0;
  // Data items included.
  virtual int32_t GetItemCount() const = 0;
  // Bottom first.
  virtual std::vector<IWBItem*> GetItems() const = 0;
  // The n-th item from the bottom; null outside the list.
  virtual IWBItem* GetItemAt(int32_t n) const = 0;
  // `item` comes from the engine's item factory and is on no page; the
  // page owns it once this answers 0 (on -5 it stays the caller's).
  virtual int AddItem(IWBItem* item) = 0;
  virtual int MoveItem(IWBItem* item,
                       const WBPoint& start,
                       const WBPoint& end) = 0;
  // -1 for an empty list.
  virtual int MoveItems(const std::vector<IWBItem*>& items,
                        int32_t dx,
                        int32_t dy) = 0;
  // -1 for an empty list or when no item took the change.
  virtual int UpdateItems(const std::vector<IWBItem*>& items,
                          uint32_t mask,
                          const WBItemDrawConfig& config) = 0;
  // The items of this page in `items` are unlinked and destroyed; -1 for
  // an empty list.
  virtual int DeleteItems(const std::vector<IWBItem*>& items) = 0;
  virtual int OrderItem(IWBItem* item, int32_t order) = 0;
  virtual int EditText(IWBItem* item, const WBTextEdit& edit) = 0;
  virtual int32_t GetState() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // Items whose data flag is clear.
  virtual int32_t GetDrawnItemCount() const = 0;
  // The page data received so far and its total; -1 (outputs untouched)
  // when nothing is being received.
  virtual int GetDataProgress(int32_t* received, int32_t* total) const = 0;
  // Writable: the document and the views read and advance it.
  virtual WBSlideStep& GetSlideSteps() = 0;
  virtual void ResetSlideStep() = 0;
  virtual ~IWBPage() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_PAGE_INTERFACE_H_
