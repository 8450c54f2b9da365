// What the X server's framebuffer shows: a rectangle of the primary
// screen (QScreen::grabWindow(0) reads the framebuffer under Xvfb; the
// offscreen platform gives an empty image), its mean chroma and luma, and
// the colours along one row.
#ifndef TESTS_XVFB_SCREEN_GRAB_H_
#define TESTS_XVFB_SCREEN_GRAB_H_

#include <QImage>
#include <QPoint>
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

// Whether the framebuffer shows `picture` (a widget as it paints itself)
// with its top left corner at `top_left`: the same size, alike within 3 in
// mean luma and in each mean chroma.
bool ScreenShowsPicture(const QImage& picture, const QPoint& top_left);

// Whether every pixel of the framebuffer's row `y` from column `from` up
// to `to` lies within `slack` of `colour` in each of red, green and blue.
bool RowShows(int y, int from, int to, QRgb colour, int slack = 8);

// The rightmost column of that part of row `y` whose pixel is not within
// `slack` of `background`; -1 when every one is.
int LastColumnUnlike(int y, int from, int to, QRgb background, int slack = 8);

}  // namespace conf

#endif  // TESTS_XVFB_SCREEN_GRAB_H_
