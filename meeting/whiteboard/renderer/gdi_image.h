// The picture helpers that the renderers, the image import and the office
// converters share, over Qt and the core codecs. A picture in memory (what
// the design calls a bitmap handle or a memory device context) is a QImage
// of Format_ARGB32, whose bytes are blue, green, red, alpha in memory like
// base::ImageBuffer's; drawing goes through QPainter.
//
// GdiImage kinds: 1 a bitmap (pixels handed in; the only kind locked
// directly), 0 a decoded picture (JPEG and PNG through the core codecs, BMP
// through Qt's reader, TIFF pages through libtiff), 2 an enhanced or a
// Windows metafile (drawn over opaque white where it is copied). Decoded
// pictures keep the core codecs' bound of 8192 x 8192 pixels. An image, holder
// or canvas is used by one thread at a time; the helpers keep no shared state.
#ifndef MEETING_WHITEBOARD_RENDERER_GDI_IMAGE_H_
#define MEETING_WHITEBOARD_RENDERER_GDI_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "gfx/rect.h"

class QPainter;

namespace jgdi {

class MetafilePicture;
class TiffFrames;

// Left, top, right, bottom.
struct GdiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// GDI+ interpolation mode numbers as callers pass them; every mode but
// nearest-neighbour draws with Qt's smooth transformation.
constexpr int kInterpolationNearestNeighbor = 5;
constexpr int kInterpolationHighQualityBicubic = 7;

class TiffDecoder {
 public:
  class Callback {
   public:
    virtual ~Callback() = default;
    // One encoded frame; `bytes` are valid during the call. -1 stops.
    virtual int OnFrame(int frameCount,
                        int frameIndex,
                        int width,
                        int height,
                        const void* bytes,
                        int byteCount,
                        int user1,
                        int user2) = 0;
  };
};

// The pixels of a locked rectangle; valid until UnlockRect.
struct GdiLockRecord {
  const uint8_t* pixels = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

class GdiImage {
 public:
  enum Kind { kDecoded = 0, kBitmap = 1, kMetafile = 2 };

  // From bytes: kind 1 keeps the decoded picture as a bitmap, kind 2 reads
  // the bytes as an enhanced metafile (falling back to kind 0 when they are
  // not one), anything else decodes them by their signature (a metafile,
  // enhanced or Windows, found that way becomes kind 2). The bytes are
  // copied.
  GdiImage(const uint8_t* data, int size, int kind);
  // From a file, kind 0 (a metafile file becomes kind 2).
  explicit GdiImage(const std::string& path);
  // A bitmap over a copy of `bitmap`'s pixels, kind 1.
  explicit GdiImage(const QImage& bitmap);
  GdiImage(const GdiImage&) = delete;
  GdiImage& operator=(const GdiImage&) = delete;
  ~GdiImage();

  bool IsValid() const { return valid_; }
  int kind() const { return kind_; }
  // Metafiles only; 0 otherwise.
  int dpi_x() const { return dpiX_; }
  int dpi_y() const { return dpiY_; }

  // -1 when invalid.
  int GetWidth() const;
  int GetHeight() const;
  int GetFrameCount() const;
  // Makes frame `index` current; false when there is no such frame.
  bool SelectFrame(int index);

  // Fills the width x height area of ARGB pixels at pixels + y x stride +
  // 4 x x with the picture: an exact copy for a bitmap at its own size,
  // else scaled (smooth), metafiles over white; 0, or -1 when invalid or
  // the area is empty.
  int CopyPixels(int x,
                 int y,
                 int width,
                 int height,
                 int stride,
                 uint32_t* pixels);
  // Draws frame `frame` (-1: the current one) scaled into `rect`, smooth;
  // 0 or -1.
  int Draw(QPainter* painter, const GdiRect& rect, int frame);
  // The same, smooth or nearest-neighbour as a canvas's interpolation mode
  // says.
  int Draw(QPainter* painter, const GdiRect& rect, int frame, bool smooth);
  // Bitmaps only, inside the picture; null otherwise.
  GdiLockRecord* LockRect(int x, int y, int width, int height);
  void UnlockRect(GdiLockRecord* record);
  // The current frame encoded by MIME type, scaled by `scale` (sizes
  // truncated); empty on failure.
  std::vector<uint8_t> EncodeScaled(const std::string& mimeType, float scale);
  // Encodes the current frame at its own size with the given quality.
  std::vector<uint8_t> Encode(const std::string& mimeType, int quality);

 private:
  void DecodeBytes(const uint8_t* data, size_t size, int kind);
  // Enhanced metafiles.
  void OpenMetafile();
  void UseMetafile(std::unique_ptr<MetafilePicture> metafile);
  // The current frame drawn over white at width x height; null on failure.
  QImage Rendered(int width, int height, bool smooth);
  void DrawInto(QPainter* painter, const QRectF& rect, bool smooth);

  bool valid_ = false;
  int kind_ = kDecoded;
  int dpiX_ = 0;
  int dpiY_ = 0;
  // The private copy of the bytes that TIFF frames and metafiles are read
  // from for the image's whole life.
  std::vector<uint8_t> source_;
  // The current frame of a bitmap or decoded picture.
  QImage picture_;
  std::unique_ptr<TiffFrames> tiff_;
  int frame_ = 0;
  std::unique_ptr<MetafilePicture> metafile_;
};

// The sole owner of one image or none.
class GdiImageHolder {
 public:
  GdiImageHolder();
  ~GdiImageHolder();

  void Reset(std::unique_ptr<GdiImage> image);
  GdiImage* get() const { return image_.get(); }
  void LoadFile(const std::string& path);
  bool IsValid() const;
  int GetFrameCount() const;
  // Encodes every frame in turn (quality 100) and hands it to `callback`;
  // a callback answer of -1 ends the loop after that frame.
  void Encode(const std::string& mimeType,
              TiffDecoder::Callback* callback,
              int user1,
              int user2);

  static void Create(GdiImageHolder* holder,
                     const uint8_t* data,
                     int size,
                     int kind);

 private:
  std::unique_ptr<GdiImage> image_;
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_GDI_IMAGE_H_
