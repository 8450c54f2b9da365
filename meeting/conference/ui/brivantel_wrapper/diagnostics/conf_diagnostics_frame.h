// What the diagnostics windows share: their style sheet and title, the
// scrolling column their groups stand in with the grip that resizes them,
// their place, and the look and behaviour of their tables.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_

class CustomDialog;
class QString;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace conf {

// "general.qss" followed by `sheet` of the current theme, applied to
// `window` only when the joined text is not empty.
void ApplyDiagnosticsStyleSheet(QWidget* window, const char* sheet);

// The title on the dialog frame's title bar and, for the window manager's
// lists, the window's.
void SetDiagnosticsTitle(CustomDialog* window, const QString& title);

// Gives the frame's `workspace` a margin-less layout (spacing 0) holding a
// drag-scrolling area without a horizontal scroll bar above a size grip:
// the frame has no border the window manager could resize it by. Returns
// the column (spacing and margins `spacing` and 10) of the area's content
// widget, which the caller hands to the area with `FinishDiagnosticsColumn`
// once filled.
QVBoxLayout* BuildDiagnosticsColumn(QWidget* workspace, int spacing);
void FinishDiagnosticsColumn(QVBoxLayout* column);

// Puts a window that has not been shown yet in the middle of the primary
// conference window, or of the screen under the mouse without one, whole
// inside that screen's free area and no larger than it; a window shown
// before keeps its place. The windows draw their own frame, so the
// window's rectangle is all the room it takes.
void PlaceDiagnosticsWindow(QWidget* window);

// Header sections not highlighted, no vertical header, no grid, whole
// rows selected one at a time, no editing.
void SetUpDiagnosticsTable(QTableWidget* table);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_
