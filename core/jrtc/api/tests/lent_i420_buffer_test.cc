#include "core/jrtc/api/lent_i420_buffer.h"

#include <memory>
#include <thread>
#include <vector>

#include "core/jrtc/api/video_frame.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// 4 x 2 pixels with padded rows, as a decoder lays them out.
struct Picture {
  static constexpr int kWidth = 4;
  static constexpr int kHeight = 2;
  static constexpr int kStrideY = 16;
  static constexpr int kStrideUv = 8;
  std::vector<uint8_t> y = std::vector<uint8_t>(kStrideY * kHeight, 50);
  std::vector<uint8_t> u = std::vector<uint8_t>(kStrideUv, 60);
  std::vector<uint8_t> v = std::vector<uint8_t>(kStrideUv, 70);

  LentPlanes planes() const {
    return {y.data(), kStrideY, u.data(), kStrideUv, v.data(), kStrideUv};
  }
};

// The handles and frames read the lent planes in place; the release runs
// once, when the last of them is gone, whichever thread that is on.
TEST(LentI420BufferTest, ReadInPlaceAndReleasedByTheLastHandle) {
  Picture picture;
  int released = 0;
  std::unique_ptr<LentI420Buffer> buffer(
      LentI420Buffer::Create(Picture::kWidth, Picture::kHeight,
                             picture.planes(), [&] { ++released; }));
  ASSERT_TRUE(buffer);
  EXPECT_EQ(picture.y.data(), buffer->DataY());
  EXPECT_EQ(picture.u.data(), buffer->DataU());
  EXPECT_EQ(picture.v.data(), buffer->DataV());
  EXPECT_EQ(Picture::kStrideY, buffer->StrideY());
  EXPECT_EQ(Picture::kStrideUv, buffer->StrideU());
  std::unique_ptr<VideoFrame> frame(
      VideoFrame::Create(*buffer, kVideoRotation_0, 1));
  std::unique_ptr<VideoFrame> copy(VideoFrame::Create(*frame));
  buffer.reset();
  frame.reset();
  EXPECT_EQ(0, released);
  EXPECT_EQ(picture.y.data(), copy->video_frame_buffer()->GetI420()->DataY());
  std::thread([&] { copy.reset(); }).join();
  EXPECT_EQ(1, released);
}

// Writing through a handle gives it pixels of its own, with the picture in
// them; the lent planes are never written, and the frames made before still
// read them until they go.
TEST(LentI420BufferTest, AWriteCopiesAndLeavesTheLentPixels) {
  Picture picture;
  int released = 0;
  std::unique_ptr<LentI420Buffer> buffer(
      LentI420Buffer::Create(Picture::kWidth, Picture::kHeight,
                             picture.planes(), [&] { ++released; }));
  ASSERT_TRUE(buffer);
  std::unique_ptr<VideoFrame> frame(
      VideoFrame::Create(*buffer, kVideoRotation_0, 1));
  I420BufferInterface::SetBlack(buffer.get());
  EXPECT_FALSE(buffer->reads_lent_pixels());
  EXPECT_NE(picture.y.data(), buffer->DataY());
  EXPECT_EQ(0, buffer->DataY()[0]);
  EXPECT_EQ(128, buffer->DataU()[0]);
  for (uint8_t value : picture.y)
    EXPECT_EQ(50, value);
  EXPECT_EQ(50, frame->video_frame_buffer()->GetI420()->DataY()[0]);
  EXPECT_EQ(0, released);
  frame.reset();
  EXPECT_EQ(1, released);
  // Shares of the written handle share its own pixels.
  std::unique_ptr<VideoFrameBuffer> share(buffer->Share());
  EXPECT_EQ(buffer->DataY(), share->GetI420()->DataY());

  // A copy of the lent pixels holds the picture.
  Picture second;
  second.y[1] = 99;
  std::unique_ptr<LentI420Buffer> lent(LentI420Buffer::Create(
      Picture::kWidth, Picture::kHeight, second.planes(), nullptr));
  uint8_t* y = lent->MutableDataY();
  EXPECT_NE(second.y.data(), y);
  EXPECT_EQ(99, y[1]);
  EXPECT_EQ(60, lent->DataU()[0]);
  EXPECT_EQ(70, lent->DataV()[1]);
}

// What cannot be lent is refused at once, the release run.
TEST(LentI420BufferTest, RefusesPlanesItCannotRead) {
  Picture picture;
  struct Case {
    const char* what;
    int width;
    int height;
    LentPlanes planes;
  };
  LentPlanes no_u = picture.planes();
  no_u.u = nullptr;
  LentPlanes short_rows = picture.planes();
  short_rows.stride_y = Picture::kWidth - 1;
  LentPlanes short_chroma = picture.planes();
  short_chroma.stride_v = 1;
  const Case kCases[] = {
      {"no width", 0, 2, picture.planes()},
      {"too tall", 4, I420BufferInterface::kMaxDimension + 1, picture.planes()},
      {"no U plane", 4, 2, no_u},
      {"rows shorter than the picture", 4, 2, short_rows},
      {"chroma rows shorter than the chroma", 4, 2, short_chroma},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int released = 0;
    EXPECT_EQ(nullptr, LentI420Buffer::Create(c.width, c.height, c.planes,
                                              [&] { ++released; }));
    EXPECT_EQ(1, released);
  }
}

}  // namespace
}  // namespace jrtc
