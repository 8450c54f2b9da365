// The pixel size that an encoded picture's header names, read without
// decoding it: PNG (its IHDR chunk) and JPEG (its first frame header). It
// tells how much work a decode is before any is done.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PICTURE_HEADER_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PICTURE_HEADER_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gfx/size.h"

namespace wb {
namespace uibase {

// None for another kind of bytes, or a header cut short or naming no
// pixels.
std::optional<gfx::Size> ReadPictureHeaderSize(const uint8_t* data,
                                               size_t size);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PICTURE_HEADER_H_
