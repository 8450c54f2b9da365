// What the X server's framebuffer shows: a rectangle of the primary
// screen (QScreen::grabWindow(0) reads the framebuffer under Xvfb; the
// offscreen platform gives an empty image) and its mean chroma.
#ifndef TESTS_XVFB_SCREEN_GRAB_H_
#define TESTS_XVFB_SCREEN_GRAB_H_

#include <QImage>
#include <QRect>

namespace conf {

QImage GrabScreenRect(const QRect& rect);

// Mean BT.601 chroma of the image's pixels, each 0 to 255 (128 grey).
struct Chroma {
  double cb = 128;
  double cr = 128;
};
Chroma MeanChroma(const QImage& image);

// Mean luma, 0 to 255.
double MeanLuma(const QImage& image);

}  // namespace conf

#endif  // TESTS_XVFB_SCREEN_GRAB_H_
