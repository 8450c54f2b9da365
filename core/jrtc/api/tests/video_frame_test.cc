#include "core/jrtc/api/video_frame.h"

#include <memory>

#include "core/jrtc/api/i420_buffer.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

std::unique_ptr<I420Buffer> Gradient(int width, int height) {
  auto buffer = std::make_unique<I420Buffer>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      buffer->MutableDataY()[y * buffer->StrideY() + x] =
          static_cast<uint8_t>(x + y * 7);
  for (int y = 0; y < buffer->ChromaHeight(); ++y)
    for (int x = 0; x < buffer->ChromaWidth(); ++x) {
      buffer->MutableDataU()[y * buffer->StrideU() + x] =
          static_cast<uint8_t>(x);
      buffer->MutableDataV()[y * buffer->StrideV() + x] =
          static_cast<uint8_t>(y);
    }
  return buffer;
}

TEST(VideoFrameBufferTest, CreateRefusesBadSizes) {
  struct Case {
    int width;
    int height;
    bool made;
  } kCases[] = {{0, 10, false},   {10, -1, false},   {1, 1, true},
                {16384, 2, true}, {16385, 2, false}, {641, 479, true}};
  for (const Case& c : kCases) {
    std::unique_ptr<I420BufferInterface> buffer(
        I420BufferInterface::Create(c.width, c.height));
    EXPECT_EQ(buffer != nullptr, c.made) << c.width << "x" << c.height;
    if (buffer) {
      EXPECT_EQ(buffer->ChromaWidth(), (c.width + 1) / 2);
      EXPECT_EQ(buffer->ChromaHeight(), (c.height + 1) / 2);
    }
  }
}

TEST(VideoFrameBufferTest, FrameDoesNotSeeLaterWritesIntoItsBuffer) {
  auto buffer = Gradient(64, 48);
  const uint8_t before = buffer->DataY()[10];
  VideoFrame* frame = VideoFrame::Create(*buffer, kVideoRotation_90, 1234);
  // The producer reuses its buffer for the next picture.
  buffer->MutableDataY()[10] = static_cast<uint8_t>(before + 1);
  const auto* seen = frame->video_frame_buffer()->GetI420();
  EXPECT_EQ(seen->DataY()[10], before);
  EXPECT_EQ(frame->width(), 64);
  EXPECT_EQ(frame->height(), 48);
  EXPECT_EQ(frame->size(), 64 * 48);
  EXPECT_EQ(frame->timestamp_us(), 1234);
  EXPECT_EQ(frame->rotation(), kVideoRotation_90);
  VideoFrame::Delete(frame);
}

TEST(VideoFrameBufferTest, FrameCopiesSharePixels) {
  auto buffer = Gradient(32, 32);
  VideoFrame frame(*buffer, kVideoRotation_0, 5);
  VideoFrame copy = frame;
  const auto* a = static_cast<const I420Buffer*>(frame.video_frame_buffer());
  const auto* b = static_cast<const I420Buffer*>(copy.video_frame_buffer());
  EXPECT_TRUE(a->SharesPixelsWith(*b));
  EXPECT_TRUE(a->SharesPixelsWith(*buffer));
  VideoFrame moved = std::move(copy);
  EXPECT_TRUE(copy.is_empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(copy.size(), 0);
  EXPECT_EQ(moved.width(), 32);
}

TEST(VideoFrameBufferTest, RotateSetBlackAndToI420) {
  auto buffer = Gradient(8, 4);
  std::unique_ptr<I420BufferInterface> rotated(
      I420BufferInterface::Rotate(*buffer, kVideoRotation_90));
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->width(), 4);
  EXPECT_EQ(rotated->height(), 8);
  // Clockwise: the source's bottom-left pixel lands top-left.
  EXPECT_EQ(rotated->DataY()[0], buffer->DataY()[3 * buffer->StrideY()]);

  std::unique_ptr<I420BufferInterface> copy(
      I420BufferInterface::Create(*buffer));
  I420BufferInterface::SetBlack(copy.get());
  EXPECT_EQ(copy->DataY()[5], 0);
  EXPECT_EQ(copy->DataU()[1], 128);
  EXPECT_EQ(copy->DataV()[1], 128);
  // The source keeps its pixels.
  EXPECT_EQ(buffer->DataY()[5], 5);
}

TEST(VideoFrameBufferTest, CropAndScaleTakesTheRectangle) {
  auto source = std::make_unique<I420Buffer>(64, 64);
  I420BufferInterface::SetBlack(source.get());
  // Right half white.
  for (int y = 0; y < 64; ++y)
    for (int x = 32; x < 64; ++x)
      source->MutableDataY()[y * source->StrideY() + x] = 255;
  I420Buffer target(16, 16);
  target.CropAndScaleFrom(*source, 32, 0, 32, 64);
  EXPECT_EQ(target.DataY()[0], 255);
  EXPECT_EQ(target.DataY()[15 * target.StrideY() + 15], 255);
  target.CropAndScaleFrom(*source, 0, 0, 32, 64);
  EXPECT_EQ(target.DataY()[8], 0);
  // A rectangle reaching past the source is clipped, not read beyond it.
  target.CropAndScaleFrom(*source, 48, 48, 1000, 1000);
  EXPECT_EQ(target.DataY()[0], 255);
}

}  // namespace
}  // namespace jrtc
