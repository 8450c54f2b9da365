// The UI item of a picture (type 10): its payload, JPEG, PNG, another
// encoded kind or raw 32-bit pixels, drawn scaled into the item's
// rectangle. An encoded picture is decoded once, at the size the item
// shows it (never above its description's), and kept between draws within
// the documents' budget (WbKeptPictures); raw pixels are only wrapped.
// Encoded pictures decode through the page renderers' default render
// engine: before the renderers are started a picture draws nothing. A
// large picture decodes on the renderers' picture thread instead of where
// it is drawn: meanwhile the item draws the picture it kept at another
// size, or a grey placeholder, and asks to be drawn again once it is
// ready.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/ref_counted.h"
#include "base/weak_ptr.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/size.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_shape_item.h"

namespace wb {
namespace uibase {

// The largest picture side made from a payload; each picture holds at most
// 8192 x 8192 pixels, the program's decoding limit.
inline constexpr int32_t kMaxPictureSide = 8192;

// A picture whose header names more pixels than this, or whose payload
// holds more bytes, decodes apart from the UI thread.
inline constexpr int64_t kDecodeApartPixels = int64_t{4} << 20;
inline constexpr int32_t kDecodeApartBytes = 4 << 20;

// While one lives (UI thread), pictures decode where they are drawn, so
// that a page drawn for an export holds them whole.
class WbScopedWholePictures {
 public:
  WbScopedWholePictures();
  WbScopedWholePictures(const WbScopedWholePictures&) = delete;
  WbScopedWholePictures& operator=(const WbScopedWholePictures&) = delete;
  ~WbScopedWholePictures();

  static bool Active();
};

// The colour a picture's place is filled with until it is decoded.
inline constexpr uint32_t kPicturePlaceholderColor = 0xFFD9DCE1u;

class WbImageItem : public WbShapeItem {
 public:
  explicit WbImageItem(IWBItem* engine_item) : WbShapeItem(engine_item) {}
  ~WbImageItem() override;

  void SetRedrawRequest(std::function<void()> redraw) override;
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
  // size on each axis) and kept. Null as CreateImageBuffer says. A large
  // picture (see kDecodeApartPixels) is decoded on the picture thread
  // instead, unless a picture kept at least as large serves: meanwhile the
  // answer is the picture kept at another size, or null.
  std::shared_ptr<base::ImageBuffer> PictureFor(const gfx::Size& shown) const;
  // Whether a picture is being decoded apart for the item.
  bool IsDecoding() const { return pending_ != nullptr; }

 private:
  // Starts decoding the payload at `size` on the picture thread, in place
  // of a decode under way; false when there is no picture thread.
  bool StartDecode(scoped_refptr<base::WrappedMemory> memory,
                   int32_t format,
                   const gfx::Size& declared,
                   const gfx::Size& size) const;
  void CancelDecode() const;
  void OnDecoded(const std::shared_ptr<std::atomic<bool>>& wanted,
                 std::unique_ptr<base::ImageBuffer> picture);

  // What the kept picture was decoded from and at.
  mutable scoped_refptr<base::WrappedMemory> kept_payload_;
  mutable int32_t kept_format_ = -1;
  mutable gfx::Size kept_declared_;
  // The decode under way: its flag, which the picture thread reads to skip
  // a decode no longer wanted, and what it decodes from and at.
  mutable std::shared_ptr<std::atomic<bool>> pending_;
  mutable scoped_refptr<base::WrappedMemory> pending_payload_;
  mutable int32_t pending_format_ = -1;
  mutable gfx::Size pending_declared_;
  mutable gfx::Size pending_size_;
  std::function<void()> redraw_;
  // Last: the decodes' answers are dropped before the rest goes.
  mutable base::WeakPtrFactory<WbImageItem> weak_factory_{this};
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_IMAGE_ITEM_H_
