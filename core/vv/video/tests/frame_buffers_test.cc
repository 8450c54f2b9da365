#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/simple_test_tick_clock.h"
#include "base/time.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/video/i420_buffer_pool.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

class FrameBuffersTest : public testing::Test {
 protected:
  jrtc::TestMediaLibrary library_;
};

TEST_F(FrameBuffersTest, BuffersWithoutPixelsAreNotAskedFor) {
  const struct Case {
    int width;
    int height;
  } kCases[] = {{0, 0}, {0, 480}, {640, 0}, {-1, 480}, {640, -480}};
  for (const Case& c : kCases)
    EXPECT_EQ(I420Buffer::Create(c.width, c.height), nullptr)
        << c.width << "x" << c.height;
  EXPECT_EQ(library_.live_buffers(), 0);
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(641, 481);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->ChromaWidth(), 321);
  EXPECT_EQ(buffer->ChromaHeight(), 241);
  EXPECT_GE(buffer->StrideY(), 641);
}

TEST_F(FrameBuffersTest, ViewsNeverDeleteAndOwnersDeleteBeforeCallbacks) {
  std::vector<int> order;
  {
    scoped_refptr<I420Buffer> owner = I420Buffer::Create(64, 32);
    EXPECT_EQ(library_.live_buffers(), 1);
    {
      scoped_refptr<I420Buffer> view = owner->MakeView();
      EXPECT_EQ(view->GetNativeI420(), owner->GetNativeI420());
      view->AddDestructionCallback(base::BindOnce(
          [](std::vector<int>* order) { order->push_back(0); }, &order));
    }
    EXPECT_EQ(order, std::vector<int>{0});
    EXPECT_EQ(library_.live_buffers(), 1);
    for (int i = 1; i <= 2; ++i) {
      owner->AddDestructionCallback(base::BindOnce(
          [](std::vector<int>* order, jrtc::TestMediaLibrary* library, int i) {
            // The library buffer is gone before the callbacks run.
            order->push_back(i * 10 + library->live_buffers());
          },
          &order, &library_, i));
    }
  }
  EXPECT_EQ(order, (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(library_.live_buffers(), 0);
}

TEST_F(FrameBuffersTest, FramesCopyMoveAndKeepTheirPixels) {
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(32, 16);
  I420Buffer::SetBlack(buffer.get());
  EXPECT_EQ(buffer->DataY()[0], 0);
  EXPECT_EQ(buffer->DataU()[0], 128);
  buffer->MutableDataY()[0] = 77;
  VideoFrame frame(buffer, kVideoRotation_180, 123456);
  ASSERT_FALSE(frame.IsNull());
  buffer->MutableDataY()[0] = 1;  // later writes do not show in the frame
  EXPECT_EQ(frame.Width(), 32);
  EXPECT_EQ(frame.Height(), 16);
  EXPECT_EQ(frame.Size(), 512);
  EXPECT_EQ(frame.TimestampUs(), 123456);
  EXPECT_EQ(frame.Rotation(), kVideoRotation_180);
  scoped_refptr<I420Buffer> pixels = frame.Buffer()->ToI420();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->DataY()[0], 77);

  VideoFrame copy(frame);
  EXPECT_EQ(library_.live_frames(), 2);
  VideoFrame moved(std::move(copy));
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.Size(), 0);
  EXPECT_EQ(library_.live_frames(), 2);
  moved = frame;
  EXPECT_EQ(library_.live_frames(), 2);
  EXPECT_EQ(moved.TimestampUs(), 123456);

  const VideoFrame empty(nullptr, kVideoRotation_0, 0);
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.Buffer(), nullptr);
}

TEST_F(FrameBuffersTest, RotateTurnsIntoNewOwningBuffers) {
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(40, 20);
  I420Buffer::SetBlack(buffer.get());
  buffer->MutableDataY()[0] = 200;  // top left
  scoped_refptr<I420Buffer> turned =
      I420Buffer::Rotate(*buffer, kVideoRotation_90);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->Width(), 20);
  EXPECT_EQ(turned->Height(), 40);
  // Top left goes to top right when turned clockwise.
  EXPECT_EQ(turned->DataY()[19], 200);
  VideoFrame frame(buffer, kVideoRotation_0, 0);
  scoped_refptr<I420Buffer> from_view =
      I420Buffer::Rotate(*frame.Buffer(), kVideoRotation_180);
  ASSERT_NE(from_view, nullptr);
  EXPECT_EQ(from_view->DataY()[from_view->StrideY() * 19 + 39], 200);

  scoped_refptr<I420Buffer> half = I420Buffer::Create(20, 10);
  half->CropAndScaleFrom(*buffer, 0, 0, 40, 20);
  EXPECT_GT(half->DataY()[0], 0);
}

class I420BufferPoolTest : public FrameBuffersTest {
 protected:
  void Advance(int64_t microseconds) {
    clock_.Advance(base::TimeDelta::FromMicroseconds(microseconds));
  }
  base::SimpleTestTickClock clock_;
};

TEST_F(I420BufferPoolTest, ReusesTheMatchingBufferFromTheBack) {
  const struct Case {
    const char* name;
    int older_width;
    int newer_width;
    size_t free_left;
    bool reuses_newer;
  } kCases[] = {
      // Free [320 (older), 640 (newer)]: the newer one is taken.
      {"match at the back", 320, 640, 1, true},
      // Free [640 (older), 320 (newer)]: 320 is dropped, then 640 taken.
      {"mismatch at the back", 640, 320, 0, false},
  };
  for (const Case& c : kCases) {
    I420BufferPool pool(&clock_);
    jrtc::I420BufferInterface* older_native = nullptr;
    jrtc::I420BufferInterface* newer_native = nullptr;
    {
      scoped_refptr<I420Buffer> older = pool.CreateBuffer(c.older_width, 240);
      scoped_refptr<I420Buffer> newer = pool.CreateBuffer(c.newer_width, 240);
      older_native = older->GetNativeI420();
      newer_native = newer->GetNativeI420();
      older = nullptr;
      Advance(1);
      newer = nullptr;
    }
    EXPECT_EQ(pool.FreeBufferCountForTesting(), 2u) << c.name;
    scoped_refptr<I420Buffer> taken = pool.CreateBuffer(640, 240);
    EXPECT_EQ(taken->GetNativeI420(),
              c.reuses_newer ? newer_native : older_native)
        << c.name;
    EXPECT_EQ(pool.FreeBufferCountForTesting(), c.free_left) << c.name;
    EXPECT_EQ(library_.live_buffers(), 1 + static_cast<int>(c.free_left))
        << c.name;
  }
  EXPECT_EQ(library_.live_buffers(), 0);
}

TEST_F(I420BufferPoolTest, IdleBuffersExpireAfterTenSecondsAtTheNextReturn) {
  const struct Case {
    int64_t gap_us;
    size_t free_after;
  } kCases[] = {{10'000'000, 2}, {10'000'001, 1}};
  for (const Case& c : kCases) {
    I420BufferPool pool(&clock_);
    scoped_refptr<I420Buffer> first = pool.CreateBuffer(64, 64);
    scoped_refptr<I420Buffer> second = pool.CreateBuffer(64, 64);
    first = nullptr;
    Advance(c.gap_us);
    second = nullptr;
    EXPECT_EQ(pool.FreeBufferCountForTesting(), c.free_after) << c.gap_us;
  }
}

TEST_F(I420BufferPoolTest, BuffersComingBackAfterThePoolAreFreed) {
  scoped_refptr<I420Buffer> out;
  {
    I420BufferPool pool(&clock_);
    scoped_refptr<I420Buffer> idle = pool.CreateBuffer(32, 32);
    out = pool.CreateBuffer(32, 32);
    idle = nullptr;
    EXPECT_EQ(library_.live_buffers(), 2);
  }
  // The idle one went with the pool; the one still out stays usable.
  EXPECT_EQ(library_.live_buffers(), 1);
  out->MutableDataY()[0] = 5;
  out = nullptr;
  EXPECT_EQ(library_.live_buffers(), 0);
}

TEST_F(I420BufferPoolTest, RefusedSizesGiveNull) {
  I420BufferPool pool(&clock_);
  EXPECT_EQ(pool.CreateBuffer(0, 480), nullptr);
  EXPECT_EQ(pool.CreateBuffer(640, -1), nullptr);
  EXPECT_EQ(library_.live_buffers(), 0);
}

TEST_F(I420BufferPoolTest, SteadyCaptureAllocatesOnce) {
  I420BufferPool pool(&clock_);
  jrtc::I420BufferInterface* native = nullptr;
  for (int i = 0; i < 50; ++i) {
    scoped_refptr<I420Buffer> buffer = pool.CreateBuffer(1280, 720);
    VideoFrame frame(buffer, kVideoRotation_0, i);
    if (native) {
      EXPECT_EQ(buffer->GetNativeI420(), native);
    }
    native = buffer->GetNativeI420();
    Advance(33'333);
  }
  EXPECT_EQ(pool.FreeBufferCountForTesting(), 1u);
}

}  // namespace
}  // namespace vv
