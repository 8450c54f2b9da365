// The clipboard the whiteboard copies and pastes through, and the
// process-wide one: none until the platform views register theirs, and none
// again after they clear it. The registry does not own it. Registered and
// used on the UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/string16.h"

namespace base {
class ImageBuffer;
}

namespace wb {

class IWBClipboard {
 public:
  virtual ~IWBClipboard() = default;
  // UTF-8. Replaces what the clipboard held.
  virtual void SetText(const std::string& text) = 0;
  // UTF-8; empty when the clipboard holds no text.
  virtual std::string GetText() = 0;
  // 32-bit ARGB pixels, `bytes_per_line` apart; the clipboard keeps a copy.
  virtual void SetImage(int width,
                        int height,
                        int bytes_per_line,
                        const uint32_t* pixels) = 0;
  // A copy of the clipboard's picture; 0 x 0 when it holds none.
  virtual std::unique_ptr<base::ImageBuffer> GetImage() = 0;
};

namespace uibase {

void SetClipboard(IWBClipboard* clipboard);
// Null while none is registered.
IWBClipboard* GetClipboard();
// The registered clipboard's text as UTF-16; empty without a clipboard.
base::string16 GetClipboardText();
// False (nothing copied) without a clipboard.
bool SetClipboardText(const base::string16& text);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CLIPBOARD_H_
