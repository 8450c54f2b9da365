// What the whiteboard views need of the platform before they draw: a
// platform's initialiser sets up its toolkit and registers its drawing pump
// factories for its lifetime, and answers the platform questions below.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PLATFORM_INITIALIZER_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PLATFORM_INITIALIZER_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"

namespace wb {
namespace uibase {

class WbPlatformInitializer {
 public:
  virtual ~WbPlatformInitializer() = default;
  // A new clipboard over the platform's own.
  virtual std::unique_ptr<IWBClipboard> CreateClipboard() = 0;
  // The platform's text caret flash period in milliseconds.
  virtual int GetCaretBlinkTime() = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PLATFORM_INITIALIZER_H_
