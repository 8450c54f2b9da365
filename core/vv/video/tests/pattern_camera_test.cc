// The pattern camera of the whole-pipeline tests and benchmarks: its
// pictures carry their number and time, paced like a camera at 30 a second,
// and its tint in every chroma sample; a damaged picture reads as no number.
#include "core/vv/video/tests/support/pattern_camera.h"

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {
namespace pipeline_testing {
namespace {

constexpr int kPatternWidth = 640;
constexpr int kPatternHeight = 480;

// Takes one picture from the camera through its V4L2 calls, as the
// capture device does; false on any failure.
bool TakePatternPicture(PatternCamera* camera,
                        uint8_t** picture,
                        std::vector<uint8_t*>* mapped) {
  const int fd = PatternCamera::kCameraFd;
  if (mapped->empty()) {
    if (camera->Open("/dev/video0") != fd)
      return false;
    v4l2_requestbuffers request = {};
    request.count = 2;
    if (camera->Ioctl(fd, VIDIOC_REQBUFS, &request) != 0)
      return false;
    for (uint32_t i = 0; i < request.count; ++i) {
      v4l2_buffer buffer = {};
      buffer.index = i;
      if (camera->Ioctl(fd, VIDIOC_QUERYBUF, &buffer) != 0)
        return false;
      void* address = camera->Mmap(buffer.length, fd, buffer.m.offset);
      if (address == MAP_FAILED)
        return false;
      mapped->push_back(static_cast<uint8_t*>(address));
      if (camera->Ioctl(fd, VIDIOC_QBUF, &buffer) != 0)
        return false;
    }
  }
  while (camera->Poll(fd, -1, 100) == 0) {
  }
  v4l2_buffer buffer = {};
  if (camera->Ioctl(fd, VIDIOC_DQBUF, &buffer) != 0)
    return false;
  *picture = (*mapped)[buffer.index];
  return camera->Ioctl(fd, VIDIOC_QBUF, &buffer) == 0;
}

// The luma of a YUYV picture as the frame a sink gets.
VideoFrame PatternLumaFrame(const uint8_t* yuyv,
                            int width = kPatternWidth,
                            int height = kPatternHeight) {
  scoped_refptr<I420Buffer> i420 = I420Buffer::Create(width, height);
  I420Buffer::SetBlack(i420.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      i420->MutableDataY()[y * i420->StrideY() + x] = yuyv[(y * width + x) * 2];
    }
  }
  return VideoFrame(i420, kVideoRotation_0, 0);
}

// The YUYV size a camera offers.
bool OfferedYuyvSize(PatternCamera* camera, int* width, int* height) {
  v4l2_frmsizeenum size = {};
  size.pixel_format = V4L2_PIX_FMT_YUYV;
  if (camera->Ioctl(PatternCamera::kCameraFd, VIDIOC_ENUM_FRAMESIZES, &size) !=
      0)
    return false;
  *width = static_cast<int>(size.discrete.width);
  *height = static_cast<int>(size.discrete.height);
  return true;
}

// Luma samples of the 4 x 4 grid's blocks that are not their block's
// level throughout (black or white, as its corner is), not only at the
// centre the reader samples.
int OffLevelSamples(const uint8_t* yuyv, int width, int height) {
  const int block_width = width / 4;
  const int block_height = height / 4;
  int wrong = 0;
  for (int y = 0; y < 4 * block_height; ++y) {
    for (int x = 0; x < 4 * block_width; ++x) {
      const uint8_t corner = yuyv[((y / block_height) * block_height * width +
                                   (x / block_width) * block_width) *
                                  2];
      const uint8_t luma = yuyv[(y * width + x) * 2];
      wrong += luma != corner || (luma != 16 && luma != 235);
    }
  }
  return wrong;
}

TEST(PatternCameraTest, PicturesCarryTheirNumberAndTime) {
  const struct Case {
    int width;
    int height;
  } kCases[] = {{kPatternWidth, kPatternHeight}, {1280, 720}, {322, 246}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // The pipeline's library makes the frame buffers.
    auto owned =
        std::make_shared<PatternCamera>(PictureTint(), c.width, c.height);
    VideoPipelineEnvironment env(owned);
    PatternCamera* camera = owned.get();
    int offered_width = 0, offered_height = 0;
    ASSERT_TRUE(camera->Open("/dev/video0") == PatternCamera::kCameraFd);
    ASSERT_TRUE(OfferedYuyvSize(camera, &offered_width, &offered_height));
    EXPECT_EQ(c.width, offered_width);
    EXPECT_EQ(c.height, offered_height);
    std::vector<uint8_t*> mapped;
    std::vector<base::TimeTicks> taken;
    for (uint32_t number = 1; number <= 3; ++number) {
      uint8_t* picture = nullptr;
      ASSERT_TRUE(TakePatternPicture(camera, &picture, &mapped));
      const VideoFrame frame = PatternLumaFrame(picture, c.width, c.height);
      EXPECT_EQ(static_cast<int>(number), ReadPictureNumber(frame));
      EXPECT_EQ(0, OffLevelSamples(picture, c.width, c.height)) << number;
      taken.push_back(camera->TakenAt(number));
      EXPECT_FALSE(taken.back().is_null());

      // The same number in the quarter layer.
      scoped_refptr<I420Buffer> small =
          I420Buffer::Create(c.width / 2, c.height / 2);
      small->CropAndScaleFrom(*frame.Buffer()->ToI420(), 0, 0, c.width,
                              c.height);
      EXPECT_EQ(static_cast<int>(number),
                ReadPictureNumber(VideoFrame(small, kVideoRotation_0, 0)));
    }
    // Paced like a camera at 30 a second. A picture taken late moves the
    // next one's time only forward, so two pictures on from any picture at
    // least one interval has passed, however loaded the machine is; a
    // camera that is not paced hands them out at once.
    EXPECT_GE(taken[2] - taken[0], base::TimeDelta::FromMicroseconds(33333));
    EXPECT_TRUE(camera->TakenAt(4).is_null());
    EXPECT_TRUE(camera->TakenAt(PatternCamera::kNumbers).is_null());
  }
}

TEST(PatternCameraTest, EveryChromaSampleCarriesTheTint) {
  struct Case {
    PictureTint tint;
  } const kCases[] = {
      {PictureTint()},
      {PictureTint{64, 192}},
      {PictureTint{200, 40}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "tint " << int{c.tint.u} << "," << int{c.tint.v});
    PatternCamera camera(c.tint);
    EXPECT_EQ(c.tint.u, camera.tint().u);
    EXPECT_EQ(c.tint.v, camera.tint().v);
    std::vector<uint8_t*> mapped;
    uint8_t* picture = nullptr;
    ASSERT_TRUE(TakePatternPicture(&camera, &picture, &mapped));
    int wrong = 0;
    for (int i = 0; i < kPatternWidth * kPatternHeight / 2; ++i) {
      // Y0 U Y1 V
      wrong += picture[4 * i + 1] != c.tint.u;
      wrong += picture[4 * i + 3] != c.tint.v;
    }
    EXPECT_EQ(0, wrong);
    for (int i : {0, kPatternWidth * kPatternHeight - 1})
      EXPECT_TRUE(picture[2 * i] == 16 || picture[2 * i] == 235) << i;
  }
}

TEST(PatternCameraTest, ADamagedPictureReadsAsNoNumber) {
  auto camera = std::make_shared<PatternCamera>();
  VideoPipelineEnvironment env(camera);
  std::vector<uint8_t*> mapped;
  uint8_t* picture = nullptr;
  ASSERT_TRUE(TakePatternPicture(camera.get(), &picture, &mapped));
  const VideoFrame frame = PatternLumaFrame(picture);
  ASSERT_EQ(1, ReadPictureNumber(frame));
  const struct Case {
    const char* what;
    int block;
    int luma;  // -1: the block flipped
  } kCases[] = {
      {"one block flipped", 5, -1},
      {"the parity block flipped", 15, -1},
      {"one block grey", 2, 128},
  };
  for (const Case& c : kCases) {
    scoped_refptr<I420Buffer> copy =
        I420Buffer::Create(kPatternWidth, kPatternHeight);
    copy->CropAndScaleFrom(*frame.Buffer()->ToI420(), 0, 0, kPatternWidth,
                           kPatternHeight);
    const int bx = (c.block % 4) * 160, by = (c.block / 4) * 120;
    for (int y = by; y < by + 120; ++y) {
      for (int x = bx; x < bx + 160; ++x) {
        uint8_t& luma = copy->MutableDataY()[y * copy->StrideY() + x];
        luma = c.luma < 0 ? static_cast<uint8_t>(251 - luma)
                          : static_cast<uint8_t>(c.luma);
      }
    }
    EXPECT_EQ(-1, ReadPictureNumber(VideoFrame(copy, kVideoRotation_0, 0)))
        << c.what;
  }
  EXPECT_EQ(-1, ReadPictureNumber(VideoFrame(nullptr, kVideoRotation_0, 0)));
}

}  // namespace
}  // namespace pipeline_testing
}  // namespace vv
