// WmfPicture: a Windows metafile (with or without its placeable header)
// held as bytes, its records checked whole, then turned into SVG by
// libwmf and drawn by Qt SVG. One thread at a time.
#ifndef MEETING_WHITEBOARD_RENDERER_WMF_PICTURE_H_
#define MEETING_WHITEBOARD_RENDERER_WMF_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "meeting/whiteboard/renderer/metafile_picture.h"

namespace jgdi {

class WmfPicture : public MetafilePicture {
 public:
  // Whether the bytes start with a placeable header or a metafile header.
  static bool LooksLikeWmf(const uint8_t* data, size_t size);

  // Null when a header is damaged, a record is not whole (its size below a
  // record's own head, beyond the bytes or the header's largest record),
  // the records do not end with the end-of-file record, or the metafile
  // cannot be converted. With a placeable header the frame is its bounds
  // in its units an inch; without one it is what the records draw (the far
  // edges inside), at 96 dots an inch.
  static std::unique_ptr<WmfPicture> Open(const uint8_t* data, size_t size);
  ~WmfPicture() override;

 private:
  WmfPicture();
};

}  // namespace jgdi

#endif  // MEETING_WHITEBOARD_RENDERER_WMF_PICTURE_H_
