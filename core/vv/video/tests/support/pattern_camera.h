// A fake camera for whole-pipeline tests, tools and benchmarks: the kit's
// fake V4L2 camera (YUYV, 640x480 unless made with another size, 1280x720
// for instance) paced to 30 pictures a second like a
// real one, each picture carrying its number in a 4x4 grid of black and
// white blocks (15 bits and a parity bit) that survives scaling and coding,
// painted in one chroma (its tint) so that pictures of cameras with
// different tints tell apart after coding, and the time each was taken.
// Poll and Ioctl run on the capture thread; TakenAt may be called from any
// thread.
#ifndef CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_H_
#define CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/time.h"
#include "core/vv/video/video_frame.h"
#include "media/video/tests/support/fake_v4l2_device.h"

namespace vv {
namespace pipeline_testing {

// The chroma of every sample of a picture; 128, 128 is grey.
struct PictureTint {
  uint8_t u = 128;
  uint8_t v = 128;
};

class PatternCamera : public media::FakeV4L2Device {
 public:
  static constexpr int kFramesPerSecond = 30;
  // Picture numbers wrap after this many.
  static constexpr uint32_t kNumbers = 1u << 15;

  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;

  explicit PatternCamera(PictureTint tint = PictureTint(),
                         int width = kDefaultWidth,
                         int height = kDefaultHeight);
  ~PatternCamera() override;

  int Ioctl(int fd, unsigned long request, void* argument) override;
  void* Mmap(size_t length, int fd, off_t offset) override;
  int Poll(int fd, int wake_fd, int timeout_ms) override;

  PictureTint tint() const { return tint_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // When the picture with `number` was last taken; null when never.
  base::TimeTicks TakenAt(uint32_t number) const;

 private:
  void Stamp(uint8_t* yuyv, size_t length, uint32_t number);

  const PictureTint tint_;
  const int width_;
  const int height_;
  mutable std::mutex lock_;
  std::map<uint32_t, uint8_t*> mapped_;  // by buffer index
  std::vector<base::TimeTicks> taken_;   // by picture number
  uint32_t next_number_ = 1;
  base::TimeTicks next_picture_;
};

// The number a picture of a PatternCamera carries, after the pipeline;
// -1 when the blocks do not read as one (a torn or damaged picture).
int ReadPictureNumber(const VideoFrame& frame);

}  // namespace pipeline_testing
}  // namespace vv

#endif  // CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_H_
