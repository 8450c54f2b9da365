/*
 * Averages the chroma of a rectangle's middle pixels and, beside it, the chroma those pixels
 * should show for a given tint. Each pixel is turned from RGB back to chroma for the seen mean,
 * while its luma picks the black or the white block's displayed chroma for the expected mean. Both
 * means cover the same pixels, so an uneven share of black and white does not count as a
 * difference.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QColor>

namespace conf {
namespace {

// The pattern cameras' two luma levels.
constexpr int kBlack = 16;
constexpr int kWhite = 235;

MeanChroma ChromaOf(double r, double g, double b) {
  return MeanChroma{-0.148 * r - 0.291 * g + 0.439 * b + 128,
                    0.439 * r - 0.368 * g - 0.071 * b + 128};
}

double LumaOf(double r, double g, double b) {
  return 0.257 * r + 0.504 * g + 0.098 * b + 16;
}

// What the framebuffer shows of (y, u, v): the renderer's RGB, clipped.
MeanChroma DisplayedChroma(int y, int u, int v) {
  // Clipping is what shifts the result: tint (192, 64) at luma 16 gives RGB of about (0, 27, 129),
  // red being clipped from -102, and reads back as about (177, 109).
  const double c = 1.164 * (y - 16);
  const auto clip = [](double x) { return std::clamp(x, 0.0, 255.0); };
  const double r = clip(c + 1.596 * (v - 128));
  const double g = clip(c - 0.391 * (u - 128) - 0.813 * (v - 128));
  const double b = clip(c + 2.018 * (u - 128));
  return ChromaOf(r, g, b);
}

}  // namespace

bool ChromaReading::Matches(double slack) const {
  return std::abs(seen.u - expected.u) <= slack &&
         std::abs(seen.v - expected.v) <= slack;
}

std::string ChromaReading::ToString() const {
  return "seen " + std::to_string(seen.u) + "," + std::to_string(seen.v) +
         " expected " + std::to_string(expected.u) + "," +
         std::to_string(expected.v);
}

ChromaReading CentralChroma(const QImage& image,
                            const QRect& rect,
                            int tint_u,
                            int tint_v) {
  // A 320x180 rectangle at (0, 0) gives 160x90 at (80, 45), clear of the cell's edges.
  const QRect central(rect.x() + rect.width() / 4, rect.y() + rect.height() / 4,
                      rect.width() / 2, rect.height() / 2);
  const QRect inside = central.intersected(image.rect());
  const MeanChroma black = DisplayedChroma(kBlack, tint_u, tint_v);
  const MeanChroma white = DisplayedChroma(kWhite, tint_u, tint_v);
  ChromaReading reading;
  int64_t count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const MeanChroma seen = ChromaOf(c.red(), c.green(), c.blue());
      reading.seen.u += seen.u;
      reading.seen.v += seen.v;
      // The threshold is 125.5; tint (192, 64) shows its black at a luma of about 42 and its white
      // at about 209.
      const bool is_white =
          LumaOf(c.red(), c.green(), c.blue()) >= (kBlack + kWhite) / 2.0;
      reading.expected.u += is_white ? white.u : black.u;
      reading.expected.v += is_white ? white.v : black.v;
      ++count;
    }
  }
  // No pixel was inside, as with a null image: both means stay zero, and Matches is then true for
  // any non-negative slack.
  if (count == 0)
    return ChromaReading();
  reading.seen.u /= count;
  reading.seen.v /= count;
  reading.expected.u /= count;
  reading.expected.v /= count;
  return reading;
}

}  // namespace conf
