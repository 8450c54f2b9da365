// EmfPicture: an enhanced metafile held as bytes, read through its header
// and drawn by turning it into SVG (libemf2svg) that Qt SVG paints. One
// thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_
#define MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace jgdi {

class EmfPicture {
 public:
  // Whether the bytes start with an enhanced metafile header.
  static bool LooksLikeEmf(const uint8_t* data, size_t size);

  // Null when the header is damaged, a record is not whole (its size, its
  // place in the bytes or its fields) or the metafile cannot be converted.
  static std::unique_ptr<EmfPicture> Open(const uint8_t* data, size_t size);
  ~EmfPicture();

  // The picture frame in pixels at the metafile's own resolution.
  int width() const { return width_; }
  int height() const { return height_; }
  // The reference device's resolution: its size in pixels over its size in
  // millimetres, in dots per inch, truncated.
  int dpi_x() const { return dpiX_; }
  int dpi_y() const { return dpiY_; }

  // Draws the picture scaled into `rect` (nothing is painted behind it).
  void Render(QPainter* painter, const QRectF& rect);

 private:
  EmfPicture();

  int width_ = 0;
  int height_ = 0;
  int dpiX_ = 0;
  int dpiY_ = 0;
  std::unique_ptr<QSvgRenderer> svg_;
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_EMF_PICTURE_H_
