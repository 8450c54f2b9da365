// IWBPopupMenu: the item options bar the main drawing window offers over
// selected items, and the target through which the user's choices come
// back to the window. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_POPUP_MENU_INTERFACE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_POPUP_MENU_INTERFACE_H_

#include <cstdint>

#include "base/time.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"

namespace wb {

// Attribute bits of a draw configuration change.
inline constexpr int32_t kDrawFlagPenColor = 0x01;
inline constexpr int32_t kDrawFlagPenWidth = 0x02;
inline constexpr int32_t kDrawFlagPenStyle = 0x04;
inline constexpr int32_t kDrawFlagBrushColor = 0x08;
inline constexpr int32_t kDrawFlagBrushStyle = 0x10;
inline constexpr int32_t kDrawFlagArrowType = 0x20;
inline constexpr int32_t kDrawFlagTextStyle = 0x40;

class IWBPopupMenu {
 public:
  class Target {
   public:
    // `mask` says which attributes of `config` changed.
    virtual void OnItemDrawConfigChanged(int32_t mask,
                                         const WBItemDrawConfig& config) = 0;
    // The page's order codes: 0 top, 1 bottom, 2 up, 3 down.
    virtual void OnItemOrderChanged(int32_t order) = 0;

   protected:
    virtual ~Target() = default;
  };

  virtual ~IWBPopupMenu() = default;
  virtual void SetTarget(Target* target) = 0;
  virtual Target* GetTarget() const = 0;
  // `parent` is the window's native widget; the bar goes at `anchor` when
  // it fits inside `bounds`, after `delay`. Nothing while one is shown.
  virtual void Show(void* parent,
                    const gfx::Rect& bounds,
                    const gfx::Point& anchor,
                    int32_t mask,
                    const WBItemDrawConfig& config,
                    base::TimeDelta delay) = 0;
  virtual void Hide() = 0;
  // Also while waiting to appear.
  virtual bool IsShown() const = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_POPUP_MENU_INTERFACE_H_
