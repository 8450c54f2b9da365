// The UI item of a picture (type 10): its payload, JPEG, PNG, another
// encoded kind or raw 32-bit pixels, drawn scaled into the item's
// rectangle. An encoded picture is decoded once, at the size the item
// shows it (never above its description's), and kept between draws within
// the documents' budget (WbKeptPictures); raw pixels are only wrapped.
// Encoded pictures decode through the page renderers' default render
// engine: before the renderers are started a picture draws nothing.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_

#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/size.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_shape_item.h"

namespace wb {
namespace uibase {

// The largest picture side made from a payload; each picture holds at most
// 8192 x 8192 pixels, the program's decoding limit.
inline constexpr int32_t kMaxPictureSide = 8192;

class WbImageItem : public WbShapeItem {
 public:
  explicit WbImageItem(IWBItem* engine_item) : WbShapeItem(engine_item) {}
  ~WbImageItem() override;

  void Draw(WbCanvas& canvas,
            const gfx::Point& offset,
            const WbPaintState& base_state) const override;
  // The primary payload unless its format is 4, 7, 9 or -1, else the
  // secondary one under the same rule. Raw pixels (format 0) are wrapped
  // when the description's width, height and stride fit the block; other
  // formats decode into a new picture of the description's size, cleared
  // first. None when nothing fits, the picture is larger than the limit or
  // its memory cannot be had.
  std::unique_ptr<base::ImageBuffer> CreateImageBuffer() const override;
  // What Draw draws into `shown` page units. An encoded picture is the
  // one kept from an earlier draw while its payload is the same and it is
  // neither smaller than `shown` needs nor more than four times its
  // pixels; otherwise it is decoded at `shown` (at most the description's
  // size on each axis) and kept. Null as CreateImageBuffer says.
  std::shared_ptr<base::ImageBuffer> PictureFor(const gfx::Size& shown) const;

 private:
  // What the kept picture was decoded from and at.
  mutable scoped_refptr<base::WrappedMemory> kept_payload_;
  mutable int32_t kept_format_ = -1;
  mutable gfx::Size kept_declared_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_
