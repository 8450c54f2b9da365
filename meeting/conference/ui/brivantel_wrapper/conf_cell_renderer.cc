/*
 * Resolves a video cell to its display widget and has the running engine make a renderer that
 * spans the widget.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"

#include <QWidget>

#include "core/vv/video/video_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

namespace conf {

vv::VideoRenderInterface* CreateCellRenderer(ConfVideoWindowContainer* cell) {
  return CreateWindowRenderer(cell ? cell->display_widget() : nullptr);
}

vv::VideoRenderInterface* CreateWindowRenderer(QWidget* window) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  Base* engine = data_center ? data_center->GetEngine() : nullptr;
  // A null cell arrives here as a null window, so both entry points fail the same way.
  if (!engine || !window)
    return nullptr;
  // The size is read once, at creation.
  return engine->CreateVideoRenderer(window, 0, 0, window->width(),
                                     window->height());
}

}  // namespace conf
