// A fake camera for the video latency benchmarks: the kit's fake V4L2
// camera (640x480 YUYV) paced to 30 pictures a second like a real one,
// each picture carrying its number in a 4x4 grid of black and white blocks
// (15 bits and a parity bit) that survives scaling and coding, and the
// time each was taken. Poll and Ioctl run on the capture thread; TakenAt
// may be called from any thread.
#ifndef BENCH_SUPPORT_PATTERN_CAMERA_H_
#define BENCH_SUPPORT_PATTERN_CAMERA_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/time.h"
#include "core/vv/video/video_frame.h"
#include "media/video/tests/support/fake_v4l2_device.h"

namespace bench {

class PatternCamera : public media::FakeV4L2Device {
 public:
  static constexpr int kFramesPerSecond = 30;
  // Picture numbers wrap after this many.
  static constexpr uint32_t kNumbers = 1u << 15;

  PatternCamera();
  ~PatternCamera() override;

  int Ioctl(int fd, unsigned long request, void* argument) override;
  void* Mmap(size_t length, int fd, off_t offset) override;
  int Poll(int fd, int wake_fd, int timeout_ms) override;

  // When the picture with `number` was last taken; null when never.
  base::TimeTicks TakenAt(uint32_t number) const;

 private:
  void Stamp(uint8_t* yuyv, size_t length, uint32_t number);

  mutable std::mutex lock_;
  std::map<uint32_t, uint8_t*> mapped_;  // by buffer index
  std::vector<base::TimeTicks> taken_;   // by picture number
  uint32_t next_number_ = 1;
  base::TimeTicks next_picture_;
};

// The number a picture of a PatternCamera carries, after the pipeline;
// -1 when the blocks do not read as one (a torn or damaged picture).
int ReadPictureNumber(const vv::VideoFrame& frame);

}  // namespace bench

#endif  // BENCH_SUPPORT_PATTERN_CAMERA_H_
