// WBExcelConverter: a workbook as an image document, one picture per sheet:
// Calc exports each sheet whole on one page, drawn at 96 dots per inch; the
// page is the picture's size. A sheet that cannot be drawn gets a blank
// picture of 800 x 1006.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_EXCEL_CONVERTER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_EXCEL_CONVERTER_H_

#include "meeting/whiteboard/analyser/wb_office_page_converter.h"

namespace wb {

class WBExcelConverter : public WBOfficePageConverter {
 public:
  using WBOfficePageConverter::WBOfficePageConverter;

  // The size of a sheet's blank picture.
  static constexpr int kBlankWidth = 800;
  static constexpr int kBlankHeight = 1006;

 protected:
  const char* ProgId(bool wps) const override;
  base::FilePath Export(Zt_OleDispatchDriver* application,
                        const base::FilePath& file) override;
  PageSizes SizesOf(const gfx::Size& points) const override;
  PageSizes BlankSizes(const PageSizes& planned) const override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_EXCEL_CONVERTER_H_
