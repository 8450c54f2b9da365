// WBWordConverter: a text document as an image document, one picture per
// page: each page of Writer's PDF, which already carries its margins, drawn
// at 96 dots per inch; picture and page have that size.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_WORD_CONVERTER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_WORD_CONVERTER_H_

#include "meeting/whiteboard/analyser/wb_office_page_converter.h"

namespace wb {

class WBWordConverter : public WBOfficePageConverter {
 public:
  using WBOfficePageConverter::WBOfficePageConverter;

 protected:
  const char* ProgId(bool wps) const override;
  PageSizes SizesOf(const gfx::Size& points) const override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_WORD_CONVERTER_H_
