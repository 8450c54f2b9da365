// A 32-bit image of one back end: native-endian 0xAARRGGBB words (bytes blue,
// green, red, alpha in memory), rows top-down GetRowBytes() apart. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_PUMP_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_PUMP_H_

#include <cstdint>

#include "gfx/point.h"
#include "gfx/size.h"
#include "meeting/whiteboard/views/ui_base/wb_color.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"

namespace wb {
namespace uibase {

class WbImagePump {
 public:
  virtual ~WbImagePump() = default;
  // A new record the caller deletes.
  virtual WbNativeHandle* GetNativeHandle() const = 0;
  virtual int GetKind() const = 0;
  // Where pixel (0, 0) lies in the image this one views; (0, 0) for an image
  // that owns its pixels.
  virtual gfx::Point GetOffset() const = 0;
  // Never negative.
  virtual gfx::Size GetSize() const = 0;
  virtual uint8_t* GetPixels() = 0;
  virtual const uint8_t* GetConstPixels() const = 0;
  virtual int GetRowBytes() const = 0;
  // Sets every pixel of (0, 0, width, height) to the colour, row by row; a
  // back end may do it its own way.
  virtual void Fill(WbColor color);
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_IMAGE_PUMP_H_
