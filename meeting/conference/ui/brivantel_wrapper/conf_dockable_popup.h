// How a side window of the function panel floats as a window of its own:
// no parent, above the other windows, at its last floating geometry or,
// the first time, at the given size centred on the screen that holds it.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_POPUP_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_POPUP_H_

#include <QByteArray>
#include <QSize>

class QWidget;

namespace conf {

// Shows `window` floating; `saved_geometry` is what QWidget::saveGeometry
// gave when it last docked (empty: never).
void ShowDockablePopup(QWidget* window,
                       const QByteArray& saved_geometry,
                       const QSize& first_size);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_POPUP_H_
