#include "meeting/whiteboard/analyser/wb_excel_converter.h"

#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"

namespace wb {

constexpr int WBExcelConverter::kBlankWidth;
constexpr int WBExcelConverter::kBlankHeight;

const char* WBExcelConverter::ProgId(bool wps) const {
  return wps ? "ket.Application" : "Excel.Application";
}

base::FilePath WBExcelConverter::Export(Zt_OleDispatchDriver* application,
                                        const base::FilePath& file) {
  return application->ConvertSheetsToPdf(file);
}

WBOfficePageConverter::PageSizes WBExcelConverter::SizesOf(
    const gfx::Size& points) const {
  const gfx::Size drawn = PointsAt96Dpi(points);
  return PageSizes{drawn, drawn, drawn};
}

WBOfficePageConverter::PageSizes WBExcelConverter::BlankSizes(
    const PageSizes&) const {
  const gfx::Size blank(kBlankWidth, kBlankHeight);
  return PageSizes{blank, blank, blank};
}

}  // namespace wb
