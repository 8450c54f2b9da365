// The size at which a shared desktop is shown: its own size, shrunk to the
// visible area with its aspect ratio kept (never enlarged), or the visible
// area itself.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_DISPLAY_SIZE_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_DISPLAY_SIZE_H_

#include <QSize>

namespace ss {

// An image without a positive width and height gives (-1, -1), which Qt
// clamps to an empty window.
QSize DisplaySize(const QSize& image, int mode, const QSize& viewport);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_DISPLAY_SIZE_H_
