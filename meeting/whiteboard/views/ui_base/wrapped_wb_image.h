// An image pump that views a rectangle of another image or of a pixel
// buffer without copying or owning anything. The viewed pixels must outlive
// the view. The rectangle is cut to the viewed image or buffer, so a view
// never reaches outside it. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WRAPPED_WB_IMAGE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WRAPPED_WB_IMAGE_H_

#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"

namespace base {
class ImageBuffer;
}

namespace wb {
namespace uibase {

// The holder of a pixel buffer cut from an image: the image pump (not
// owned) and where the buffer's first pixel lies in it.
class WbImageBufferSource;

class WrappedWbImage : public WbImagePump {
 public:
  WrappedWbImage(WbImagePump& image, const gfx::Rect& rect);
  WrappedWbImage(const base::ImageBuffer& buffer, const gfx::Rect& rect);
  // The whole buffer.
  explicit WrappedWbImage(const base::ImageBuffer& buffer);

  // Those of the viewed image; without one, no handle and kind 0.
  WbNativeHandle* GetNativeHandle() const override;
  int GetKind() const override;
  // Its place in the viewed image plus that image's own offset.
  gfx::Point GetOffset() const override;
  gfx::Size GetSize() const override;
  uint8_t* GetPixels() override;
  const uint8_t* GetConstPixels() const override;
  int GetRowBytes() const override;

 private:
  void InitFromBuffer(const base::ImageBuffer& buffer, const gfx::Rect& rect);

  uint8_t* first_pixel_ = nullptr;
  int row_bytes_ = 0;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  WbImagePump* viewed_ = nullptr;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WRAPPED_WB_IMAGE_H_
