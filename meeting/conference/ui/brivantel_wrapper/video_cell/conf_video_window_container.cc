#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

#include <QWidget>

namespace conf {

ConfVideoRootContainer::ConfVideoRootContainer(NativeWindow* window)
    : Container(window) {}

ConfVideoRootContainer::~ConfVideoRootContainer() = default;

ConfVideoWindowContainer::ConfVideoWindowContainer(
    NativeWindow* cell_window,
    NativeWindow* band_window,
    NativeWindow* video_window,
    NativeWindow* subtitle_window)
    : VideoContainer(cell_window, band_window, video_window, subtitle_window) {}

ConfVideoWindowContainer::~ConfVideoWindowContainer() = default;

QWidget* ConfVideoWindowContainer::display_widget() const {
  return dynamic_cast<QWidget*>(video()->native_window());
}

}  // namespace conf
