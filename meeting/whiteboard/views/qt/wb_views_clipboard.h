// The whiteboard's clipboard over the Qt application's (X11's CLIPBOARD
// selection on the xcb platform; inside the process on the offscreen one).
// Without a Qt application every call does nothing or answers empty.
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CLIPBOARD_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CLIPBOARD_H_

#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"

namespace wb {

class WBViewsClipboard : public IWBClipboard {
 public:
  // Clears the clipboard, then puts the text unless it is empty.
  void SetText(const std::string& text) override;
  std::string GetText() override;
  // Clears the clipboard, then puts a copy of the picture (nothing for a
  // width or height not above 0, no pixels or rows shorter than the width).
  void SetImage(int width,
                int height,
                int row_bytes,
                const uint32_t* pixels) override;
  // Pictures of other depths are converted to 32-bit ARGB first.
  std::unique_ptr<base::ImageBuffer> GetImage() override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CLIPBOARD_H_
