// Qt lays widgets out in its own pixels, which a scaled screen (its dots
// per inch above Qt's 96) makes smaller than the X server's: the launcher's
// reports give places in the server's pixels, each edge scaled as Qt
// scales it.
#ifndef TESTS_INTEGRATION_PROGRAM_SERVER_PIXELS_H_
#define TESTS_INTEGRATION_PROGRAM_SERVER_PIXELS_H_

#include <QRect>
#include <QtGlobal>

namespace integration {

inline QRect InServerPixels(const QRect& rect, qreal ratio) {
  const int left = qRound(rect.x() * ratio);
  const int top = qRound(rect.y() * ratio);
  const int right = qRound((rect.x() + rect.width()) * ratio);
  const int bottom = qRound((rect.y() + rect.height()) * ratio);
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace integration

#endif  // TESTS_INTEGRATION_PROGRAM_SERVER_PIXELS_H_
