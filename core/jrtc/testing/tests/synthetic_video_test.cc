// The synthetic pictures are compared with their originals after coding, so
// the generator must give the same pixels however it computes them: here
// against the plain per-pixel formula of the background.
#include "core/jrtc/testing/synthetic_video.h"

#include <cstring>

#include "gtest/gtest.h"

namespace jrtc {
namespace testing {
namespace {

// Works out each pixel from its own coordinates, with no tables and no copied rows, so a wrong
// table entry or a row copied when it should not be shows up as a difference.
std::unique_ptr<I420Buffer> PerPixelPicture(int width, int height, int index) {
  auto picture = std::make_unique<I420Buffer>(width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // The column and row terms are divided separately, as in the generator; one joint division
      // would round differently.
      int value = ((col + index * 3) * 200 / width + row * 40 / height) & 0xff;
      if (((col + index * 2) / 32 + row / 32) % 2 == 0)
        value = (value + 24) & 0xff;
      picture->MutableDataY()[row * picture->StrideY() + col] =
          static_cast<uint8_t>(value);
    }
  }
  for (int row = 0; row < picture->ChromaHeight(); ++row) {
    for (int col = 0; col < picture->ChromaWidth(); ++col) {
      picture->MutableDataU()[row * picture->StrideU() + col] =
          static_cast<uint8_t>(64 +
                               (col + index) * 128 / picture->ChromaWidth());
      picture->MutableDataV()[row * picture->StrideV() + col] =
          static_cast<uint8_t>(192 - row * 128 / picture->ChromaHeight());
    }
  }
  // Shares this call with the generator, so the squares match by construction and the comparison
  // is really about the background.
  DrawSyntheticSquares(picture.get(), index);
  return picture;
}

// Goes row by row because the strides may differ, and leaves out any padding beyond the width.
bool SamePlane(const uint8_t* a,
               int stride_a,
               const uint8_t* b,
               int stride_b,
               int width,
               int height) {
  for (int row = 0; row < height; ++row) {
    if (memcmp(a + row * stride_a, b + row * stride_b, width) != 0)
      return false;
  }
  return true;
}

TEST(SyntheticVideoTest, PicturesMatchThePerPixelFormula) {
  struct Case {
    int width;
    int height;
    // At 720 rows most luma rows are copies, while at 17 and 2 rows the shade changes on every row
    // and none is. 33x17 brings in odd sizes, and at 2x2 the squares shrink to nothing.
    int index;
  } kCases[] = {{1280, 720, 0}, {1280, 720, 61}, {320, 180, 7},
                {33, 17, 3},    {64, 96, 89},    {2, 2, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.width << "x" << c.height << " #" << c.index);
    auto made = MakeSyntheticPicture(c.width, c.height, c.index);
    auto expected = PerPixelPicture(c.width, c.height, c.index);
    EXPECT_TRUE(SamePlane(made->DataY(), made->StrideY(), expected->DataY(),
                          expected->StrideY(), c.width, c.height));
    EXPECT_TRUE(SamePlane(made->DataU(), made->StrideU(), expected->DataU(),
                          expected->StrideU(), made->ChromaWidth(),
                          made->ChromaHeight()));
    EXPECT_TRUE(SamePlane(made->DataV(), made->StrideV(), expected->DataV(),
                          expected->StrideV(), made->ChromaWidth(),
                          made->ChromaHeight()));
    // Pictures of a sequence differ.
    auto next = MakeSyntheticPicture(c.width, c.height, c.index + 1);
    // Luma is compared because its background moves with the index, unlike that of V. Even at 2x2
    // the first pixel goes from 68 at index 1 to 112 at index 2.
    EXPECT_FALSE(SamePlane(made->DataY(), made->StrideY(), next->DataY(),
                           next->StrideY(), c.width, c.height));
  }
}

}  // namespace
}  // namespace testing
}  // namespace jrtc
