// ss::DesktopImagePainter: the viewer's picture of a shared desktop, kept
// from frame to frame and painted over by each screen-share frame's pieces.
//
// Frames from the wire are not trusted: every piece is clipped to the
// picture and to its buffer's rectangle, a JPEG buffer whose picture is not
// exactly its rectangle's size, or whose rectangle leaves the desktop,
// paints zeros, and rows a raw buffer lacks paint zeros; nothing is read or
// written outside a buffer.
//
// Memory: the picture (width x height x 4 bytes, for desktops of at most
// kMaxDesktopPixels) and one decoding room that every JPEG buffer of a frame
// is decoded into in turn, never larger than the picture and released when a
// decoding fails. So the painter never holds more than twice its picture.
//
// Used by one thread at a time (the decoder's worker).
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/jbase/copy_on_write_buffer.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace ss {

class DesktopImagePainter {
 public:
  // The largest desktop a picture is kept of: 7680 x 4320 pixels, in either
  // orientation. Larger ones leave an empty 0 x 0 picture.
  static constexpr int64_t kMaxDesktopPixels = int64_t{7680} * 4320;

  // Whether a frame as it arrived may be painted: its desktop has at most
  // kMaxDesktopPixels, and in a JPEG frame every buffer a piece names lies
  // inside the desktop and the buffers together cover at most its area, as
  // the sharer's changed areas do. `why` gets the reason of a refusal. (A
  // frame into which later ones were merged may name more buffers.)
  static bool Admits(const DesktopFrame& frame, std::string* why);

  // Paints the pieces of `frame`. JPEG buffers are decoded once each, in
  // the order of their first piece, and their pieces painted in frame order
  // right after (the sharer's pieces never overlap, so this is the frame's
  // order for them); raw pieces are painted in frame order. A frame of
  // another size starts a new, black picture; a 1 x 1 frame (the sharer's
  // placeholder) leaves an empty 0 x 0 one.
  void Paint(const DesktopFrame& frame);

  int width() const { return width_; }
  int height() const { return height_; }
  // Width x height x 4 bytes; empty at 0 x 0.
  const base::CopyOnWriteBuffer& image() const { return image_; }
  // The bytes held now (picture and decoding room) and the most ever held.
  size_t held_bytes() const;
  size_t peak_bytes() const { return peak_bytes_; }

 private:
  // Makes the picture `width` x `height` when it is not.
  void Resize(int width, int height);
  // Decodes `buffer` into the decoding room, whose rows are the buffer's
  // rectangle's width; false (and the room released) when it cannot.
  bool DecodeJpeg(const DesktopFrameBuffer& buffer, int flag);
  void NoteHeld();

  int width_ = 0;
  int height_ = 0;
  base::CopyOnWriteBuffer image_;
  std::vector<uint8_t> room_;
  size_t peak_bytes_ = 0;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_IMAGE_PAINTER_H_
