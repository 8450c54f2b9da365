// TiffFrames: the pages of a TIFF picture held in memory, read with libtiff.
// Frames are counted at once and decoded one at a time on request. Frames
// with more pixels than the core codecs accept (8192 x 8192) are refused
// before any pixel memory is taken. One thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_TIFF_FRAMES_H_
#define MEETING_WHITEBOARD_RENDERER_TIFF_FRAMES_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include <QImage>

namespace jgdi {

class TiffFrames {
 public:
  // Whether the bytes start like a TIFF file (either byte order).
  static bool LooksLikeTiff(const uint8_t* data, size_t size);

  // Null when the bytes are not a readable TIFF with at least one frame.
  // The bytes are not copied: they must outlive the object.
  static std::unique_ptr<TiffFrames> Open(const uint8_t* data, size_t size);
  ~TiffFrames();

  int count() const { return count_; }
  // Frame `index` as a Format_ARGB32 picture; a null image when the frame
  // cannot be read or is too large.
  QImage Decode(int index);

 private:
  struct Reader;
  explicit TiffFrames(std::unique_ptr<Reader> reader, int count);

  std::unique_ptr<Reader> reader_;
  const int count_;
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_TIFF_FRAMES_H_
