// The window renderer of a video cell: made by the engine over the cell's
// display window, drawing the whole frame.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CELL_RENDERER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CELL_RENDERER_H_

class QWidget;

namespace vv {
class VideoRenderInterface;
}  // namespace vv

namespace conf {

class ConfVideoWindowContainer;

// A new renderer, owned by the caller; null without a running engine.
vv::VideoRenderInterface* CreateCellRenderer(ConfVideoWindowContainer* cell);
// The same over any cell's display window.
vv::VideoRenderInterface* CreateWindowRenderer(QWidget* window);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CELL_RENDERER_H_
