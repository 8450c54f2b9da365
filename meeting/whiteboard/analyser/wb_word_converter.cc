/*
 * Gives the page converter its text-document settings: the automation name of the chosen office
 * program, and equal page sizes.
 */
#include "meeting/whiteboard/analyser/wb_word_converter.h"

namespace wb {

const char* WBWordConverter::ProgId(bool wps) const {
  return wps ? "kwps.Application" : "Word.Application";
}

WBOfficePageConverter::PageSizes WBWordConverter::SizesOf(
    const gfx::Size& points) const {
  const gfx::Size canvas = PointsAt96Dpi(points);
  return PageSizes{canvas, canvas, canvas};
}

}  // namespace wb
