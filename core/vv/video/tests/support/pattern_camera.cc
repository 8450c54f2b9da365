#include "core/vv/video/tests/support/pattern_camera.h"

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "core/vv/video/video_frame_buffer.h"

namespace vv {
namespace pipeline_testing {

namespace {

constexpr int kGrid = 4;  // blocks a side
constexpr uint8_t kBlack = 16;
constexpr uint8_t kWhite = 235;
// Matches the fake device's mapping offsets.
constexpr off_t kBufferOffsetStep = 4096;

bool OddParity(uint32_t value) {
  return __builtin_popcount(value) % 2 == 1;
}

// Bit `index` of a picture's word: block (index % 4, index / 4); bit 15
// makes the count of set bits even.
uint32_t PictureWord(uint32_t number) {
  const uint32_t bits = number & (PatternCamera::kNumbers - 1);
  return OddParity(bits) ? bits | (1u << 15) : bits;
}

}  // namespace

PatternCamera::PatternCamera(PictureTint tint, int width, int height)
    : media::FakeV4L2Device(static_cast<uint32_t>(width),
                            static_cast<uint32_t>(height)),
      tint_(tint),
      width_(width),
      height_(height),
      taken_(kNumbers) {}
PatternCamera::~PatternCamera() = default;

void* PatternCamera::Mmap(size_t length, int fd, off_t offset) {
  void* address = FakeV4L2Device::Mmap(length, fd, offset);
  if (address != MAP_FAILED && length == static_cast<size_t>(width_) *
                                             static_cast<size_t>(height_) * 2) {
    std::lock_guard<std::mutex> hold(lock_);
    mapped_[static_cast<uint32_t>(offset / kBufferOffsetStep)] =
        static_cast<uint8_t*>(address);
  }
  return address;
}

int PatternCamera::Poll(int fd, int wake_fd, int timeout_ms) {
  const int ready = FakeV4L2Device::Poll(fd, wake_fd, timeout_ms);
  if (ready <= 0)
    return ready;
  // A camera's poll blocks until its next picture is exposed.
  const base::TimeTicks now = base::TimeTicks::Now();
  base::TimeTicks due;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (next_picture_.is_null())
      next_picture_ = now;
    due = next_picture_;
  }
  if (due <= now)
    return 1;
  // The wait for the next picture is at most one picture long, so a stop
  // (the wake descriptor) is seen within that time too.
  base::TimeDelta wait = due - now;
  if (timeout_ms >= 0)
    wait = std::min(wait, base::TimeDelta::FromMilliseconds(timeout_ms));
  std::this_thread::sleep_for(std::chrono::microseconds(wait.InMicroseconds()));
  return base::TimeTicks::Now() >= due ? 1 : 0;
}

int PatternCamera::Ioctl(int fd, unsigned long request, void* argument) {
  const int result = FakeV4L2Device::Ioctl(fd, request, argument);
  if (request != VIDIOC_DQBUF || result != 0)
    return result;
  const auto* buffer = static_cast<const v4l2_buffer*>(argument);
  const base::TimeTicks now = base::TimeTicks::Now();
  std::lock_guard<std::mutex> hold(lock_);
  const auto mapped = mapped_.find(buffer->index);
  if (mapped == mapped_.end())
    return result;
  const uint32_t number = next_number_;
  next_number_ = (next_number_ + 1) % kNumbers;
  Stamp(mapped->second,
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * 2, number);
  taken_[number] = now;
  const base::TimeDelta interval =
      base::TimeDelta::FromMicroseconds(1000000 / kFramesPerSecond);
  // A capture that fell behind starts again from now instead of catching
  // up with a burst.
  next_picture_ = std::max(next_picture_ + interval, now);
  return result;
}

base::TimeTicks PatternCamera::TakenAt(uint32_t number) const {
  std::lock_guard<std::mutex> hold(lock_);
  return number < kNumbers ? taken_[number] : base::TimeTicks();
}

void PatternCamera::Stamp(uint8_t* yuyv, size_t length, uint32_t number) {
  const uint32_t word = PictureWord(number);
  const int block_width = width_ / kGrid;
  const int block_height = height_ / kGrid;
  const size_t row_bytes = static_cast<size_t>(width_) * 2;
  // The rows of one band of blocks are all alike: each band's row is made
  // once and copied down the band, so a picture costs a few row copies
  // rather than a loop over every sample (the room tests run several of
  // these cameras at 30 pictures a second under the sanitizers).
  std::vector<uint8_t> band_row(row_bytes);
  int band = -1;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = yuyv + static_cast<size_t>(y) * row_bytes;
    if (row + row_bytes > yuyv + length)
      return;
    if (y / block_height != band) {
      band = y / block_height;
      uint8_t* sample = band_row.data();
      for (int x = 0; x < width_; ++x, sample += 2) {
        const int bit = band * kGrid + x / block_width;
        sample[0] = (word >> bit) & 1 ? kWhite : kBlack;
        // YUYV: U beside the even sample of a pair, V beside the odd one.
        sample[1] = x % 2 == 0 ? tint_.u : tint_.v;
      }
    }
    std::memcpy(row, band_row.data(), row_bytes);
  }
}

int ReadPictureNumber(const VideoFrame& frame) {
  scoped_refptr<VideoFrameBuffer> buffer = frame.Buffer();
  if (!buffer)
    return -1;
  scoped_refptr<I420Buffer> i420 = buffer->ToI420();
  if (!i420 || i420->Width() < kGrid * 4 || i420->Height() < kGrid * 4)
    return -1;
  uint32_t word = 0;
  for (int bit = 0; bit < kGrid * kGrid; ++bit) {
    // The centre of the block, averaged over a small patch.
    const int cx = ((bit % kGrid) * 2 + 1) * i420->Width() / (kGrid * 2);
    const int cy = ((bit / kGrid) * 2 + 1) * i420->Height() / (kGrid * 2);
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx)
        sum += i420->DataY()[(cy + dy) * i420->StrideY() + cx + dx];
    }
    const int luma = sum / 9;
    // Far from both levels: not a clean picture.
    if (luma > 80 && luma < 170)
      return -1;
    if (luma >= 170)
      word |= 1u << bit;
  }
  if (OddParity(word))
    return -1;
  return static_cast<int>(word & (PatternCamera::kNumbers - 1));
}

}  // namespace pipeline_testing
}  // namespace vv
