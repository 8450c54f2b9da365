/*
 * Measures how long a shared screen takes to reach a viewer. NumberedDesktop paints a number into
 * each picture and notes when it was captured; ShareLatencyWindow reads the number back from the
 * decoded pixels and looks that time up. The two meet only through the desktop's locked map, so
 * the desktop must outlive the window. JoinScreenShare puts a module for either side into the
 * room.
 */
#include "bench/support/screen_share_attendees.h"

#include <libyuv/convert.h>

#include <utility>
#include <vector>

#include "core/jrtc/desktop/desktop_frame.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"

namespace bench {

namespace {

constexpr int kCaptureRate = 10;

}  // namespace

NumberedDesktop::NumberedDesktop(int width, int height)
    : width_(width), height_(height), device_(width, height, kCaptureRate) {}

NumberedDesktop::~NumberedDesktop() = default;

// Bit 0 is the leftmost block, so number 5 turns blocks 0 and 2 white. The strip is 16 blocks of
// 32 pixels, which takes a picture at least 512 wide and 32 high. The three colours are equal, so
// the pattern lives in brightness alone.
void NumberedDesktop::Paint(uint8_t* pixels, int stride, int number) const {
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width_; ++x) {
      uint8_t value = static_cast<uint8_t>((x + y) / 8);  // a still desk
      if (y < kBlock && x < kBits * kBlock)
        value = ((number >> (x / kBlock)) & 1) ? 255 : 0;
      row[x * 4] = value;
      row[x * 4 + 1] = value;
      row[x * 4 + 2] = value;
      row[x * 4 + 3] = 255;
    }
  }
}

void NumberedDesktop::Capture(bool video) {
  // After 65535 the number returns to 0, and the new time replaces the one from the earlier round.
  const int number = next_++ & ((1 << kBits) - 1);
  {
    base::AutoLock hold(lock_);
    // Noted before painting and delivery: the picture may be decoded on another thread, and its
    // time must be there by then. Painting and conversion therefore count towards the latency.
    captured_[number] = base::TimeTicks::Now();
  }
  if (!video) {
    jrtc::DesktopFrame* frame = jrtc::DesktopFrame::Create(width_, height_);
    if (!frame)
      return;
    Paint(frame->data(), frame->stride(), number);
    device_.Capture(frame);
    jrtc::DesktopFrame::Delete(frame);
    return;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  Paint(pixels.data(), width_ * 4, number);
  scoped_refptr<vv::I420Buffer> buffer =
      vv::I420Buffer::Create(width_, height_);
  if (!buffer)
    return;
  libyuv::ARGBToI420(pixels.data(), width_ * 4, buffer->MutableDataY(),
                     buffer->StrideY(), buffer->MutableDataU(),
                     buffer->StrideU(), buffer->MutableDataV(),
                     buffer->StrideV(), width_, height_);
  device_.Deliver(
      vv::VideoFrame(buffer, vv::kVideoRotation_0,
                     base::TimeTicks::Now().since_origin().InMicroseconds()));
}

base::TimeTicks NumberedDesktop::CaptureTime(int number) const {
  base::AutoLock hold(lock_);
  const auto found = captured_.find(number);
  return found == captured_.end() ? base::TimeTicks() : found->second;
}

ShareLatencyWindow::ShareLatencyWindow(const NumberedDesktop* desktop,
                                       base::WaitableEvent* wake)
    : desktop_(desktop), wake_(wake) {}

void ShareLatencyWindow::OnDeskFrameDecodedARGBData(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  // Taken first, so reading the blocks and waiting for the lock are not measured.
  const base::TimeTicks now = base::TimeTicks::Now();
  constexpr int kBlock = NumberedDesktop::kBlock;
  int number = -1;
  if (pixels && width >= NumberedDesktop::kBits * kBlock && height >= kBlock &&
      pixels->size() >= static_cast<size_t>(width) * height * 4) {
    number = 0;
    const uint8_t* data = pixels->cdata();
    for (int bit = 0; bit < NumberedDesktop::kBits; ++bit) {
      // Samples the middle of the block, away from edges that coding blurs. For bit 2 in a picture
      // 640 wide that is x 80, y 16, byte offset 41280.
      const size_t at = (static_cast<size_t>(kBlock / 2) * width +
                         bit * kBlock + kBlock / 2) *
                        4;
      // Above 192 is a one and below 64 a zero; anything between makes the whole picture
      // unreadable.
      const int green = data[at + 1];
      if (green > 192)
        number |= 1 << bit;
      else if (green >= 64)
        number = -1;
      if (number < 0)
        break;
    }
  }
  {
    base::AutoLock hold(lock_);
    ++pictures_;
    if (number < 0) {
      ++unreadable_;
    } else if (number != last_number_) {
      last_number_ = number;
      // Takes the desktop's lock inside this one. Capture lets go of it before delivering, so the
      // two are not taken the other way round.
      const base::TimeTicks captured = desktop_->CaptureTime(number);
      if (!captured.is_null())
        latencies_.Add(now - captured);
    }
  }
  // Signalled for unreadable pictures too, and after the lock is released so that a woken reader
  // does not block on it.
  wake_->Signal();
}

int ShareLatencyWindow::pictures() const {
  base::AutoLock hold(lock_);
  return pictures_;
}

int ShareLatencyWindow::unreadable() const {
  base::AutoLock hold(lock_);
  return unreadable_;
}

// Ownership goes to the room with the unique_ptr; the caller gets a plain pointer and must not
// delete it.
conf::ScreenShareModuleImpl* JoinScreenShare(
    ConferenceRoom* room,
    const std::string& account,
    vv::DesktopCaptureInterface* screen) {
  conf::ScreenShareModuleImpl* module =
      room->Register(std::make_unique<conf::ScreenShareModuleImpl>(
          room->SharedDataFor(account), screen, nullptr,
          conf::ScreenShareModuleImpl::Options()));
  if (!module)
    return nullptr;
  module->OnStartwork(room->Info(account));
  return module;
}

}  // namespace bench
