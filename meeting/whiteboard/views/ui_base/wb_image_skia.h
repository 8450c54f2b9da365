// The kind-1 image: a 32-bit image owning its pixels, premultiplied (a
// pixel's colour channels never exceed its alpha). Drawn with Qt's raster
// engine, so the pixels are a QImage of Format_ARGB32_Premultiplied. An
// empty size (0 x 10) is kept without pixels; when the pixels of a non-empty
// size cannot be had the image is 0 x 0 without pixels. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_SKIA_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_SKIA_H_

#include <QImage>

#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"

namespace wb {
namespace uibase {

class WbImageSkia : public WbImagePump {
 public:
  explicit WbImageSkia(const gfx::Size& size);

  // The handle's object is the QImage.
  WbNativeHandle* GetNativeHandle() const override;
  int GetKind() const override;
  gfx::Point GetOffset() const override;
  gfx::Size GetSize() const override;
  uint8_t* GetPixels() override;
  const uint8_t* GetConstPixels() const override;
  int GetRowBytes() const override;
  // Stores the colour premultiplied.
  void Fill(WbColor color) override;

 private:
  gfx::Size size_;
  QImage image_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_SKIA_H_
