/*
 * Checks how ImageBuffer, a block of 32-bit pixels, treats memory it allocates itself and memory
 * it merely views. Sizes and strides are read through the accessors, while clean-up is observed
 * from outside: an inner scope ends a buffer's life, and a flag or counter declared before that
 * scope shows what its destruction ran. Those variables therefore have to outlive the buffer.
 */
#include "core/jbase/image_buffer.h"

#include <cstring>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ImageBufferTest, OwnedBlockIsTightlyPacked) {
  ImageBuffer image(3, 2);
  EXPECT_EQ(image.stride(), 12);
  EXPECT_TRUE(image.owned());
  ASSERT_NE(image.pixels(), nullptr);
  // All 24 bytes belong to the buffer (the sanitizer checks the bound).
  std::memset(image.pixels(), 0x11, 24);
}

TEST(ImageBufferTest, CreateFromRowsDropsSourcePadding) {
  // Two rows of three pixels, each source row padded to 16 bytes.
  std::vector<uint32_t> src = {1, 2, 3, 0xDEAD, 4, 5, 6, 0xBEEF};
  // A packed row is 3 * 4 = 12 bytes, so the fourth word of each 16-byte source row (0xDEAD,
  // 0xBEEF) must not reach the copy.
  auto image = ImageBuffer::CreateFromRows(src.data(), 3, 2, 16);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->height(), 2);
  EXPECT_EQ(image->stride(), 12);
  EXPECT_TRUE(image->owned());
  const uint32_t* p = image->pixels();
  EXPECT_EQ(std::vector<uint32_t>(p, p + 6),
            std::vector<uint32_t>({1, 2, 3, 4, 5, 6}));
}

TEST(ImageBufferTest, ViewRunsReleaseOnceAndFreesNothingElse) {
  std::vector<uint32_t> pixels(4, 9);
  int runs = 0;
  {
    ImageBuffer view(pixels.data(), 2, 2, 8);
    EXPECT_FALSE(view.owned());
    view.SetReleaseClosure(BindOnce([](int* n) { ++*n; }, &runs));
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pixels[0], 9u);
}

TEST(ImageBufferTest, ReplacedReleaseClosureNeverRuns) {
  int first = 0, second = 0;
  {
    ImageBuffer image(1, 1);
    image.SetReleaseClosure(BindOnce([](int* n) { ++*n; }, &first));
    image.SetReleaseClosure(BindOnce([](int* n) { ++*n; }, &second));
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

class TrackedHolder : public ImageBuffer::Holder {
 public:
  explicit TrackedHolder(bool* deleted) : deleted_(deleted) {}
  ~TrackedHolder() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST(ImageBufferTest, HolderIsDeletedWithTheBuffer) {
  std::vector<uint32_t> pixels(1);
  bool deleted = false;
  {
    ImageBuffer view(pixels.data(), 1, 1, 4,
                     std::make_unique<TrackedHolder>(&deleted));
    EXPECT_NE(dynamic_cast<TrackedHolder*>(view.holder()), nullptr);
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
}

TEST(ImageBufferTest, ImpossibleSizesGiveAnEmptyBuffer) {
  ImageBuffer negative(-1, 5);
  EXPECT_EQ(negative.pixels(), nullptr);
  EXPECT_EQ(negative.width(), 0);
  EXPECT_FALSE(negative.owned());
  // 0x40000000 pixels of 4 bytes make a row of 2^32 bytes, which a 32-bit stride cannot hold, so
  // the buffer comes out empty just as for a negative width.
  ImageBuffer too_wide(0x40000000, 1);
  EXPECT_EQ(too_wide.pixels(), nullptr);
  EXPECT_EQ(too_wide.stride(), 0);
}

}  // namespace
}  // namespace base
