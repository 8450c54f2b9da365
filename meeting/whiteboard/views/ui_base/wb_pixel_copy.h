// Copies of 32-bit pixel rectangles, row by row; width and height come from
// the source (an image's size, or the given width and height), cut to what
// the destination image holds.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PIXEL_COPY_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PIXEL_COPY_H_

#include <cstdint>

namespace wb {
namespace uibase {

class WbImage;

void CopyPixels(const WbImage& source, WbImage& destination);
void CopyPixels(const uint8_t* source,
                int source_row_bytes,
                int width,
                int height,
                WbImage& destination);
void CopyPixels(const WbImage& source,
                uint8_t* destination,
                int destination_row_bytes);
void CopyPixels(const uint8_t* source,
                int source_row_bytes,
                uint8_t* destination,
                int destination_row_bytes,
                int width,
                int height);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PIXEL_COPY_H_
