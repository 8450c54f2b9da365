// What the diagnostics windows share: their style sheet, the scrolling
// column their groups stand in, and the look and behaviour of their
// tables.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_

#include <QSize>

class QBoxLayout;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace conf {

// "general.qss" followed by `sheet` of the current theme, applied to
// `window` only when the joined text is not empty.
void ApplyDiagnosticsStyleSheet(QWidget* window, const char* sheet);

// Gives `window` the margin-less `main` layout (spacing 0) holding a
// drag-scrolling area without a horizontal scroll bar; returns the column
// (spacing and margins `spacing` and 10) of its content widget, which the
// caller hands to the area with `FinishDiagnosticsColumn` once filled.
QVBoxLayout* BuildDiagnosticsColumn(QWidget* window,
                                    QBoxLayout* main,
                                    int spacing);
void FinishDiagnosticsColumn(QVBoxLayout* column);

// Room kept for the window manager's frame around a diagnostics window,
// which is not known before the window is shown.
inline constexpr QSize kDiagnosticsFrameRoom(16, 48);

// Puts a window that has not been shown yet in the middle of the primary
// conference window, or of the screen under the mouse without one, its
// frame (`kDiagnosticsFrameRoom`) inside that screen's free area and no
// larger than it; a window shown before keeps its place.
void PlaceDiagnosticsWindow(QWidget* window);

// Header sections not highlighted, no vertical header, no grid, whole
// rows selected one at a time, no editing.
void SetUpDiagnosticsTable(QTableWidget* table);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_FRAME_H_
