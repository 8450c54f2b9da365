// The mean chroma of a picture's region, read back from the RGB that a
// renderer drew (BT.601 studio range, as the renderer converts), for
// checking which camera a cell shows. The pattern cameras paint black and
// white blocks in their tint, whose extreme chroma the RGB cannot hold
// whole; the expected mean is therefore that of the same blocks through
// the same conversion, each pixel taken as black or white by its luma.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CELL_CHROMA_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CELL_CHROMA_H_

#include <string>

#include <QImage>
#include <QRect>

namespace conf {

struct MeanChroma {
  double u = 0;
  double v = 0;
};

struct ChromaReading {
  MeanChroma seen;
  MeanChroma expected;
  // Both within `slack` of each other.
  bool Matches(double slack) const;
  std::string ToString() const;
};

// Over the central half (in each direction) of `rect` of `image`, for a
// camera of tint (u, v).
ChromaReading CentralChroma(const QImage& image,
                            const QRect& rect,
                            int tint_u,
                            int tint_v);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CELL_CHROMA_H_
