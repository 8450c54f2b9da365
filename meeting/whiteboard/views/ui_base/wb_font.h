// A text font: a shared, immutable text-item font description. Copies share
// one description; the pumps read its pixel size, its bold, italic, underline
// and strike-out flags and its family.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_H_

#include <memory>

#include "meeting/whiteboard/common/wb_item_draw_config.h"

namespace wb {
namespace uibase {

class WbFont {
 public:
  WbFont() : desc_(std::make_shared<const WBFontDesc>()) {}
  explicit WbFont(const WBFontDesc& desc)
      : desc_(std::make_shared<const WBFontDesc>(desc)) {}

  const WBFontDesc& desc() const { return *desc_; }

  // By their descriptions.
  friend bool operator==(const WbFont& a, const WbFont& b) {
    return a.desc_ == b.desc_ || *a.desc_ == *b.desc_;
  }
  friend bool operator!=(const WbFont& a, const WbFont& b) { return !(a == b); }

 private:
  std::shared_ptr<const WBFontDesc> desc_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_H_
