// One piece of a screen-share frame: a rectangle of the desktop and the
// buffer whose pixels fill it. The piece holds one reference to the buffer.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_TILE_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_TILE_H_

#include <utility>

#include "base/ref_counted.h"
#include "meeting/screenshare/core/desktop_frame_buffer.h"
#include "meeting/screenshare/core/desktop_geometry.h"

namespace ss {

struct DesktopFrameTile {
  DesktopFrameTile() = default;
  DesktopFrameTile(const DesktopRect& rect,
                   scoped_refptr<DesktopFrameBuffer> buffer)
      : rect(rect), buffer(std::move(buffer)) {}

  DesktopRect rect;
  scoped_refptr<DesktopFrameBuffer> buffer;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_TILE_H_
