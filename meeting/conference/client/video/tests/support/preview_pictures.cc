/*
 * Makes solid pictures, records the frames a sink is shown and measures what differs between two
 * pictures. A test can feed in a picture from Solid or WriteSolidImage, read the result from a
 * CapturingSink and judge it with Compare or HasChroma. The sink's two lists share one lock, as
 * frames may come on a thread other than the reader's.
 */
#include "meeting/conference/client/video/tests/support/preview_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/vv/video/image_files.h"

namespace conf {
namespace preview_testing {

scoped_refptr<vv::I420Buffer> Solid(int width,
                                    int height,
                                    const uint8_t yuv[3]) {
  scoped_refptr<vv::I420Buffer> buffer = vv::I420Buffer::Create(width, height);
  // Filled row by row because the stride may be wider than the picture; the chroma planes have
  // their own size and strides.
  for (int row = 0; row < height; ++row)
    memset(buffer->MutableDataY() + row * buffer->StrideY(), yuv[0], width);
  for (int row = 0; row < buffer->ChromaHeight(); ++row) {
    memset(buffer->MutableDataU() + row * buffer->StrideU(), yuv[1],
           buffer->ChromaWidth());
    memset(buffer->MutableDataV() + row * buffer->StrideV(), yuv[2],
           buffer->ChromaWidth());
  }
  return buffer;
}

base::FilePath WriteSolidImage(const base::FilePath& dir,
                               const std::string& name,
                               int width,
                               int height,
                               const uint8_t yuv[3]) {
  const base::FilePath path = dir.AppendASCII(name);
  if (vv::SaveI420AsImage(Solid(width, height, yuv), path) != 0)
    return base::FilePath();
  return path;
}

vv::VideoFrame FrameOf(const scoped_refptr<vv::I420Buffer>& buffer,
                       vv::VideoRotation rotation) {
  return vv::VideoFrame(buffer, rotation, 0);
}

CapturingSink::CapturingSink() = default;
CapturingSink::~CapturingSink() = default;

void CapturingSink::OnFrame(const vv::VideoFrame& frame) {
  // Converted before the lock is taken, so count() and last() do not wait for it.
  scoped_refptr<vv::I420Buffer> copy = frame.Buffer()->ToI420();
  base::AutoLock lock(lock_);
  // Both lists grow under one lock, so entry n of each belongs to the same frame.
  pictures_.push_back(std::move(copy));
  rotations_.push_back(frame.Rotation());
}

size_t CapturingSink::count() const {
  base::AutoLock lock(lock_);
  return pictures_.size();
}

scoped_refptr<vv::I420Buffer> CapturingSink::last() const {
  base::AutoLock lock(lock_);
  return pictures_.empty() ? nullptr : pictures_.back();
}

vv::VideoRotation CapturingSink::last_rotation() const {
  base::AutoLock lock(lock_);
  return rotations_.empty() ? vv::kVideoRotation_0 : rotations_.back();
}

// Both pictures must have the same size, since `b` is read at the coordinates of `a`.
PictureDiff Compare(const vv::I420Buffer& a, const vv::I420Buffer& b) {
  PictureDiff diff;
  const auto mark = [&](int x, int y, int size) {
    ++diff.count;
    diff.left = std::min(diff.left, x);
    diff.top = std::min(diff.top, y);
    diff.right = std::max(diff.right, x + size - 1);
    diff.bottom = std::max(diff.bottom, y + size - 1);
  };
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.DataY()[y * a.StrideY() + x] != b.DataY()[y * b.StrideY() + x])
        mark(x, y, 1);
    }
  }
  for (int y = 0; y < a.ChromaHeight(); ++y) {
    for (int x = 0; x < a.ChromaWidth(); ++x) {
      // A change in U, V or both marks the sample once. Chroma sample (2, 3) covers luma x 4 to 5
      // and y 6 to 7, so alone it gives count 1, right 5 and bottom 7, and Inside(4, 6, 6, 8)
      // holds.
      if (a.DataU()[y * a.StrideU() + x] != b.DataU()[y * b.StrideU() + x] ||
          a.DataV()[y * a.StrideV() + x] != b.DataV()[y * b.StrideV() + x]) {
        mark(2 * x, 2 * y, 2);
      }
    }
  }
  return diff;
}

bool HasChroma(const vv::I420Buffer& picture, int u, int v) {
  for (int y = 0; y < picture.ChromaHeight(); ++y) {
    for (int x = 0; x < picture.ChromaWidth(); ++x) {
      // U and V must both match in the same sample, each by less than 20: for (90, 240), a sample
      // of (100, 225) matches and (110, 240) does not.
      if (std::abs(picture.DataU()[y * picture.StrideU() + x] - u) < 20 &&
          std::abs(picture.DataV()[y * picture.StrideV() + x] - v) < 20) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace preview_testing
}  // namespace conf
