#include "tests/xvfb/screen_grab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace conf {
namespace {

bool Near(QRgb a, QRgb b, int slack) {
  return std::abs(qRed(a) - qRed(b)) <= slack &&
         std::abs(qGreen(a) - qGreen(b)) <= slack &&
         std::abs(qBlue(a) - qBlue(b)) <= slack;
}

}  // namespace

QImage GrabScreenRect(const QRect& rect) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return QImage();
  return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

Chroma MeanChroma(const QImage& image) {
  Chroma mean;
  const qint64 count = static_cast<qint64>(image.width()) * image.height();
  if (count == 0)
    return mean;
  double cb = 0;
  double cr = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
      cb += 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
      cr += 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
    }
  }
  mean.cb = cb / static_cast<double>(count);
  mean.cr = cr / static_cast<double>(count);
  return mean;
}

double MeanLuma(const QImage& image) {
  const qint64 count = static_cast<qint64>(image.width()) * image.height();
  if (count == 0)
    return 0;
  double luma = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      luma +=
          0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
    }
  }
  return luma / static_cast<double>(count);
}

bool ScreenShowsPicture(const QImage& picture, const QPoint& top_left) {
  const QImage own = picture.convertToFormat(QImage::Format_RGB32);
  const QImage shown = GrabScreenRect(QRect(top_left, own.size()));
  if (shown.size() != own.size())
    return false;
  const Chroma own_chroma = MeanChroma(own);
  const Chroma shown_chroma = MeanChroma(shown);
  return std::abs(MeanLuma(own) - MeanLuma(shown)) < 3 &&
         std::abs(own_chroma.cb - shown_chroma.cb) < 3 &&
         std::abs(own_chroma.cr - shown_chroma.cr) < 3;
}

bool RowShows(int y, int from, int to, QRgb colour, int slack) {
  const QImage row = GrabScreenRect(QRect(from, y, to - from, 1));
  if (row.width() != to - from)
    return false;
  for (int x = 0; x < row.width(); ++x) {
    if (!Near(row.pixel(x, 0), colour, slack))
      return false;
  }
  return true;
}

int LastColumnUnlike(int y, int from, int to, QRgb background, int slack) {
  const QImage row = GrabScreenRect(QRect(from, y, to - from, 1));
  for (int x = row.width() - 1; x >= 0; --x) {
    if (!Near(row.pixel(x, 0), background, slack))
      return from + x;
  }
  return -1;
}

}  // namespace conf
