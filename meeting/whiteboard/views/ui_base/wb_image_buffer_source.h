// The holder of a pixel buffer cut from an image: names the image pump (not
// owned) and where the buffer's first pixel lies in it, so a canvas or a
// view can find the image again.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_BUFFER_SOURCE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_BUFFER_SOURCE_H_

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"

namespace wb {
namespace uibase {

class WbImageBufferSource : public base::ImageBuffer::Holder {
 public:
  WbImageBufferSource(WbImagePump* image, int x, int y)
      : image(image), x(x), y(y) {}

  WbImagePump* image;
  int x;
  int y;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_BUFFER_SOURCE_H_
