// Text measurement owning one font metrics pump made through the registered
// factory. Copies go through the factory. Without a pump every measure is 0.
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_H_

#include <memory>

#include "base/string16.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_pump.h"

namespace wb {
namespace uibase {

class WbFontMetrics {
 public:
  explicit WbFontMetrics(const WbFont& font);
  WbFontMetrics(const WbFontMetrics& other);
  WbFontMetrics& operator=(const WbFontMetrics& other);
  ~WbFontMetrics();

  // Null without a pump.
  WbFontMetricsPump* pump() const { return pump_.get(); }

  int GetKind() const;
  int TextWidth(char16_t character) const;
  int TextWidth(const base::string16& text) const;
  int TextWidth(const char16_t* text, int length) const;
  int Height() const;

 private:
  std::unique_ptr<WbFontMetricsPump> pump_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_H_
