// The whiteboard's clipboard: text and pictures exchanged with other
// programs. The platform views implement it over the system clipboard.
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_

#include <memory>
#include <string>

#include "core/jbase/image_buffer.h"

namespace wb {

class IWBClipboard {
 public:
  virtual ~IWBClipboard() = default;
  // UTF-8. Empty text leaves the clipboard empty.
  virtual void SetText(const std::string& text) = 0;
  // UTF-8; empty when the clipboard holds no text.
  virtual std::string GetText() = 0;
  // `pixels` are `height` rows of `width` 32-bit ARGB words (not
  // premultiplied), `row_bytes` apart; they are copied before this returns.
  virtual void SetImage(const uint32_t* pixels,
                        int width,
                        int height,
                        int row_bytes) = 0;
  // A new owned copy of the clipboard's picture as 32-bit ARGB rows, 0 x 0
  // when it holds none.
  virtual std::unique_ptr<base::ImageBuffer> GetImage() = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_
