// What the whiteboard's floating tool bars share: their dark colour (the
// caption bar's background, the discs of the zoom and page bars' buttons)
// and the painting of one round button with its picture from the
// whiteboard's picture bundle.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TOOLBAR_BUTTON_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TOOLBAR_BUTTON_H_

#include <QColor>
#include <QRect>

class QPainter;
class QString;

namespace wb {

inline constexpr QRgb kToolbarColor = qRgb(50, 54, 57);
// The height of a button of the zoom and page bars, whose width is the
// bar's.
inline constexpr int kToolbarButtonHeight = 38;

// Fills the ellipse inscribed in `disc` with the tool bars' colour
// (antialiased, no outline) and draws the bundle's picture `picture`
// centred on it; without the picture cache, or without the picture, only
// the disc.
void PaintToolbarButton(QPainter* painter,
                        const QRect& disc,
                        const QString& picture);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TOOLBAR_BUTTON_H_
