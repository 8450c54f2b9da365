// WBPptConverter: a presentation as an image document, one picture per
// slide. Every slide has the first page's size in points (960 x 720 when it
// cannot be read); the picture is drawn at the page size, 1.33333 times the
// points, truncated. A presentation without slides reports a count of 0.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_PPT_CONVERTER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_PPT_CONVERTER_H_

#include "meeting/whiteboard/analyser/wb_office_page_converter.h"

namespace wb {

class WBPptConverter : public WBOfficePageConverter {
 public:
  using WBOfficePageConverter::WBOfficePageConverter;

  static constexpr int kFallbackWidth = 960;
  static constexpr int kFallbackHeight = 720;

 protected:
  const char* ProgId(bool wps) const override;
  PageSizes SizesOf(const gfx::Size& points) const override;
  bool CountsNoPages() const override;

 private:
  // The first slide's size, read once.
  mutable gfx::Size slide_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_PPT_CONVERTER_H_
