// The Qt image pump over an owned Format_ARGB32 QImage (not premultiplied);
// its pixels are not cleared when made. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_QIMAGE_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_QIMAGE_WRAPPER_H_

#include <QImage>

#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"

namespace wb {

class QImageWrapper : public uibase::WbImagePump {
 public:
  // Null (0 x 0) for a width or height not above 0 or pixels that cannot
  // be had.
  QImageWrapper(int width, int height);

  // The handle's object is the QImage.
  uibase::WbNativeHandle* GetNativeHandle() const override;
  int GetKind() const override;
  gfx::Point GetOffset() const override;
  gfx::Size GetSize() const override;
  uint8_t* GetPixels() override;
  const uint8_t* GetConstPixels() const override;
  int GetRowBytes() const override;
  // Writes the value as it is into every pixel.
  void Fill(uibase::WbColor color) override;

  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_QIMAGE_WRAPPER_H_
