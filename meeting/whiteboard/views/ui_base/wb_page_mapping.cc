#include "meeting/whiteboard/views/ui_base/wb_page_mapping.h"

namespace wb {
namespace uibase {

gfx::Point WbPageMapping::ViewToPage(const gfx::Point& p) const {
  return viewToPage ? viewToPage.Run(p) : p;
}

gfx::Point WbPageMapping::PageToView(const gfx::Point& p) const {
  return pageToView ? pageToView.Run(p) : p;
}

gfx::Rect WbPageMapping::PageRectToViewGrown(const gfx::Rect& r) const {
  return pageRectToViewGrown ? pageRectToViewGrown.Run(r) : r;
}

gfx::Rect WbPageMapping::PageRectToView(const gfx::Rect& r) const {
  return pageRectToView ? pageRectToView.Run(r) : r;
}

}  // namespace uibase
}  // namespace wb
