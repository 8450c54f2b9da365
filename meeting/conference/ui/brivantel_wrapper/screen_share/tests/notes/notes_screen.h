// What the notes tests read off the framebuffer: a pixel, a colour near
// another, and a colour as a text for failure messages.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_NOTES_NOTES_SCREEN_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_NOTES_NOTES_SCREEN_H_

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdlib>
#include <string>

#include "tests/xvfb/screen_grab.h"

namespace conf {

// The framebuffer is exact up to a compositor's rounding.
inline constexpr int kNotesSlack = 2;

inline bool Near(QRgb pixel, QRgb expected, int slack = kNotesSlack) {
  return std::abs(qRed(pixel) - qRed(expected)) <= slack &&
         std::abs(qGreen(pixel) - qGreen(expected)) <= slack &&
         std::abs(qBlue(pixel) - qBlue(expected)) <= slack;
}

inline std::string Describe(QRgb pixel) {
  return std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) +
         "," + std::to_string(qBlue(pixel));
}

// The framebuffer's pixel at (x, y).
inline QRgb ScreenPixel(int x, int y) {
  const QImage image = GrabScreenRect(QRect(x, y, 1, 1));
  return image.isNull() ? 0 : image.pixel(0, 0);
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_NOTES_NOTES_SCREEN_H_
