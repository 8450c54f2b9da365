// jrtc pixel buffers and frames seen through the media engine's interfaces.
//
// JrtcI420Buffer owns a jrtc buffer handle (or, as the view a frame hands
// out, borrows the frame's read-only one). JrtcVideoFrame owns a jrtc frame.
// Like the handles underneath, each object is used by one thread at a time.
#ifndef CORE_VV_JRTC_LIBRARY_JRTC_FRAMES_H_
#define CORE_VV_JRTC_LIBRARY_JRTC_FRAMES_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "core/jrtc/api/video_frame.h"
#include "core/vv/rtc/video_frame.h"

namespace jrtc {
class I420BufferInterface;
class VideoFrameBuffer;
}  // namespace jrtc

namespace vv {

class JrtcI420Buffer : public rtc::I420BufferInterface {
 public:
  // Takes `buffer` over.
  explicit JrtcI420Buffer(jrtc::I420BufferInterface* buffer);
  // A read-only view of `buffer`, which stays its owner's: the mutable planes
  // are null.
  static std::unique_ptr<JrtcI420Buffer> View(
      const jrtc::I420BufferInterface* buffer);
  ~JrtcI420Buffer() override;
  JrtcI420Buffer(const JrtcI420Buffer&) = delete;
  JrtcI420Buffer& operator=(const JrtcI420Buffer&) = delete;

  const jrtc::I420BufferInterface& jrtc_buffer() const { return *buffer_; }

  int width() const override;
  int height() const override;
  const uint8_t* DataY() const override;
  const uint8_t* DataU() const override;
  const uint8_t* DataV() const override;
  uint8_t* MutableDataY() override;
  uint8_t* MutableDataU() override;
  uint8_t* MutableDataV() override;
  int StrideY() const override;
  int StrideU() const override;
  int StrideV() const override;

  // Null for a view.
  jrtc::I420BufferInterface* mutable_jrtc_buffer() { return owned_; }

 private:
  JrtcI420Buffer(const jrtc::I420BufferInterface* buffer,
                 jrtc::I420BufferInterface* owned);

  const jrtc::I420BufferInterface* buffer_;
  jrtc::I420BufferInterface* owned_;
};

class JrtcVideoFrame : public rtc::VideoFrame {
 public:
  // Takes `frame` over; null only when jrtc could not make the frame.
  explicit JrtcVideoFrame(jrtc::VideoFrame* frame);
  ~JrtcVideoFrame() override;
  JrtcVideoFrame(const JrtcVideoFrame&) = delete;
  JrtcVideoFrame& operator=(const JrtcVideoFrame&) = delete;

  const jrtc::VideoFrame& jrtc_frame() const { return *frame_; }

  int width() const override;
  int height() const override;
  int64_t size() const override;
  int64_t timestamp_us() const override;
  rtc::VideoRotation rotation() const override;
  const rtc::VideoFrameBuffer* video_frame_buffer() const override;

 private:
  jrtc::VideoFrame* frame_;
  std::unique_ptr<JrtcI420Buffer> buffer_view_;
};

// The jrtc buffer behind `buffer`: the one it wraps, or else a new jrtc copy
// of its I420 planes held in `copy`. Null when `buffer` has no I420 planes
// or the copy could not be made.
const jrtc::VideoFrameBuffer* ToJrtcBuffer(
    const rtc::VideoFrameBuffer& buffer,
    std::unique_ptr<jrtc::VideoFrameBuffer, void (*)(jrtc::VideoFrameBuffer*)>*
        copy);

// The jrtc frame of an engine frame: the one it wraps, or a copy of its
// planes kept in `storage`. Null when the frame has no I420 planes.
const jrtc::VideoFrame* JrtcFrameOf(const rtc::VideoFrame& frame,
                                    std::optional<jrtc::VideoFrame>* storage);

rtc::VideoRotation ToVvRotation(int rotation);

}  // namespace vv

#endif  // CORE_VV_JRTC_LIBRARY_JRTC_FRAMES_H_
