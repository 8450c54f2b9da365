// A clipboard over the application's QClipboard, standing in for the
// views' own; it registers itself process-wide for its life.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_CLIPBOARD_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_CLIPBOARD_H_

#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"

namespace wb {
namespace uibase {
namespace testing {

class QtTestClipboard : public IWBClipboard {
 public:
  QtTestClipboard();
  ~QtTestClipboard() override;

  void SetText(const std::string& text) override;
  std::string GetText() override;
  void SetImage(int width,
                int height,
                int bytes_per_line,
                const uint32_t* pixels) override;
  std::unique_ptr<base::ImageBuffer> GetImage() override;
};

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_CLIPBOARD_H_
