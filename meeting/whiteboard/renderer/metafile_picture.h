// MetafilePicture: a metafile (enhanced or Windows) that a converter has
// turned into SVG, with the frame and resolution its header gives, drawn
// by Qt SVG. EmfPicture and WmfPicture make one from their bytes. One
// thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_METAFILE_PICTURE_H_
#define MEETING_WHITEBOARD_RENDERER_METAFILE_PICTURE_H_

#include <memory>

class QByteArray;
class QPainter;
class QRectF;
class QSvgRenderer;

namespace jgdi {

class MetafilePicture {
 public:
  MetafilePicture(const MetafilePicture&) = delete;
  MetafilePicture& operator=(const MetafilePicture&) = delete;
  virtual ~MetafilePicture();

  // The picture frame in pixels at the metafile's own resolution.
  int width() const { return width_; }
  int height() const { return height_; }
  // The resolution the frame is given in, dots per inch, truncated.
  int dpi_x() const { return dpiX_; }
  int dpi_y() const { return dpiY_; }

  // Draws the picture scaled into `rect` (nothing is painted behind it).
  void Render(QPainter* painter, const QRectF& rect);

 protected:
  MetafilePicture();

  // Takes the converter's SVG; false when Qt cannot read it.
  bool SetSvg(const QByteArray& svg);

  int width_ = 0;
  int height_ = 0;
  int dpiX_ = 0;
  int dpiY_ = 0;

 private:
  std::unique_ptr<QSvgRenderer> svg_;
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_METAFILE_PICTURE_H_
