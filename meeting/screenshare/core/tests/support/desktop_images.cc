#include "meeting/screenshare/core/tests/support/desktop_images.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ss::test {

namespace {

void PutPixel(jrtc::DesktopFrame* image, int x, int y, uint32_t rgb) {
  uint8_t* p = image->GetDataAt(x, y);
  p[0] = rgb & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = (rgb >> 16) & 0xFF;
  p[3] = 0xFF;
}

}  // namespace

void FillRect(jrtc::DesktopFrame* image,
              const jrtc::DesktopRect& rect,
              uint32_t rgb) {
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  const int right = std::min(rect.right, image->width());
  const int bottom = std::min(rect.bottom, image->height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x)
      PutPixel(image, x, y, rgb);
  }
}

void DrawWindow(jrtc::DesktopFrame* image,
                const jrtc::DesktopRect& rect,
                uint32_t seed) {
  std::mt19937 random(seed);
  FillRect(image, rect, 0xF4F4F0);
  FillRect(image, {rect.left, rect.top, rect.right, rect.top + 20},
           0x2050A0 + (random() % 0x40));
  // Lines of "words": short dark strokes with gaps, as text renders.
  for (int y = rect.top + 28; y + 10 < rect.bottom; y += 16) {
    int x = rect.left + 6;
    while (x + 4 < rect.right - 6) {
      const int word = 8 + static_cast<int>(random() % 40);
      for (int gx = x; gx < std::min(x + word, rect.right - 6); ++gx) {
        if (random() % 3 != 0)
          FillRect(image,
                   {gx, y + static_cast<int>(random() % 3), gx + 1,
                    y + 7 + static_cast<int>(random() % 3)},
                   0x202020);
      }
      x += word + 6;
    }
  }
}

std::unique_ptr<jrtc::DesktopFrame> MakeDesktopImage(int width,
                                                     int height,
                                                     uint32_t seed) {
  std::unique_ptr<jrtc::DesktopFrame> image(
      jrtc::DesktopFrame::Create(width, height));
  if (!image)
    return image;
  for (int y = 0; y < height; ++y) {
    const uint32_t shade = 0x30 + static_cast<uint32_t>(y * 0x60 / height);
    for (int x = 0; x < width; ++x)
      PutPixel(image.get(), x, y,
               (shade / 2) << 16 | shade << 8 |
                   (0x80 + static_cast<uint32_t>(x * 0x40 / width)));
  }
  std::mt19937 random(seed);
  for (int i = 0; i < 4 && width > 40 && height > 40; ++i) {
    const int w = width / 4 + static_cast<int>(random() % (width / 3));
    const int h = height / 4 + static_cast<int>(random() % (height / 3));
    const int x = static_cast<int>(random() % (width - w + 1));
    const int y = static_cast<int>(random() % (height - h + 1));
    DrawWindow(image.get(), {x, y, x + w, y + h}, seed + i);
  }
  return image;
}

double Psnr(const uint8_t* a,
            int a_stride,
            const uint8_t* b,
            int b_stride,
            int width,
            int height) {
  double squared = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* pa = a + static_cast<size_t>(y) * a_stride;
    const uint8_t* pb = b + static_cast<size_t>(y) * b_stride;
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double d = static_cast<double>(pa[x * 4 + c]) - pb[x * 4 + c];
        squared += d * d;
      }
    }
  }
  if (squared == 0)
    return 99;
  const double mse = squared / (3.0 * width * height);
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace ss::test
