// GdiCanvas: a drawing surface for pictures, over a caller's QPainter or over
// a base::ImageBuffer. Over a buffer it draws into a copy that is written
// back at destruction only when a draw succeeded. One thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_GDI_CANVAS_H_
#define MEETING_WHITEBOARD_RENDERER_GDI_CANVAS_H_

#include <memory>

#include <QImage>

#include "meeting/whiteboard/renderer/gdi_image.h"

class QPainter;

namespace base {
class ImageBuffer;
}

namespace jgdi {

class GdiCanvas {
 public:
  // Draws straight through `painter` (not owned); nothing is written back.
  explicit GdiCanvas(QPainter* painter);
  // Draws into a copy of `buffer` (not owned; must outlive the canvas).
  explicit GdiCanvas(base::ImageBuffer* buffer);
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;
  ~GdiCanvas();

  // False without a surface or a valid image.
  bool DrawImage(GdiImage* image, const GdiRect& rect);
  bool DrawImage(GdiImage* image, int x, int y, int width, int height);
  void SetInterpolationMode(int mode);

 private:
  base::ImageBuffer* buffer_ = nullptr;
  QImage copy_;
  std::unique_ptr<QPainter> own_;
  QPainter* painter_ = nullptr;
  bool dirty_ = false;
  bool smooth_ = true;
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_GDI_CANVAS_H_
