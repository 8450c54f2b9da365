// ss::DesktopImagePainter: the viewer's picture of a shared desktop, kept
// from frame to frame and painted over by each screen-share frame's pieces.
//
// Frames from the wire are not trusted: every piece is clipped to the
// picture and to its buffer's rectangle, a JPEG buffer whose picture is not
// exactly its rectangle's size paints zeros, and rows a raw buffer lacks
// paint zeros; nothing is read or written outside a buffer.
//
// Used by one thread at a time (the decoder's worker).
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_

#include "core/jbase/copy_on_write_buffer.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace ss {

class DesktopImagePainter {
 public:
  // Decodes every buffer of `frame` once and paints its pieces in order. A
  // frame of another size starts a new, black picture; a 1 x 1 frame (the
  // sharer's placeholder) leaves an empty 0 x 0 one.
  void Paint(const DesktopFrame& frame);

  int width() const { return width_; }
  int height() const { return height_; }
  // Width x height x 4 bytes; empty at 0 x 0.
  const base::CopyOnWriteBuffer& image() const { return image_; }

 private:
  int width_ = 0;
  int height_ = 0;
  base::CopyOnWriteBuffer image_;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_
