// Free functions that the client's windows share: placing a popup next to an
// anchor, centring a window, shortening a text to a width, checking a file
// name, a round picture, and the screen-saver control (screen_saver.h). UI
// thread only; none keeps state.
#ifndef WIDGETS_DESKTOP_HELPERS_H_
#define WIDGETS_DESKTOP_HELPERS_H_

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "widgets/screen_saver.h"

class QWidget;

// The top-left corner, in global coordinates, of a popup of `popup_size`
// placed against `anchor_rect` (global coordinates). `anchor_code` picks the
// anchor's point like a keypad (1 top-left ... 9 bottom-right, anything else
// the top-left), `offset` is added to it, and `popup_code` says on which side
// of that point the popup lies, again like a keypad: 1 above to the left,
// 2 above centred, 3 above to the right, 4 left, 6 right, 7 below to the
// left, 8 below centred, 9 below to the right. Only when no screen holds the
// corner is it pulled back onto the screen of `screen_widget` (the primary
// screen when null) past its left or top edge; right and bottom edges are
// not tested. Popup code 5 and codes outside 1 to 9 give (0, 0).
QPoint CalcPopupPosition(QWidget* screen_widget,
                         const QSize& popup_size,
                         const QRect& anchor_rect,
                         int anchor_code,
                         int popup_code,
                         const QPoint& offset);

// Moves `widget` to the centre of the top-level window of `anchor`, or of
// the available area of its own screen when `anchor` is null, and shows it.
void CenterWidget(QWidget* widget, QWidget* anchor);
// The same move, without showing it.
void CenterOver(QWidget* widget, QWidget* anchor);

// `text` cut at the right with an ellipsis to fit `width` pixels in `font`;
// a text that fits (exactly as wide as `width` included) stays whole.
QString ElideText(const QFont& font, const QString& text, int width);

// False when the UTF-8 `name` holds any of \ / : * ? " < > |; an empty name
// is valid.
bool IsValidFileName(const char* name);

// `source` scaled to a 2 x `radius` square and masked to a circle; a null
// source gives a null pixmap.
QPixmap MakeRoundPixmap(const QPixmap& source, int radius);

// Window-message filters have no counterpart on this system: always false.
bool AllowWindowMessage(unsigned message, bool allow);

#endif  // WIDGETS_DESKTOP_HELPERS_H_
