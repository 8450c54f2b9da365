// vv::rtc::PlanarFrameLibrary: the buffer and frame half of MediaLibrary over
// plain memory and libyuv, for programs and tests that run the engine's frame
// path without the real-time media library. Factory and codec values stay
// abstract; a subclass supplies them.
//
// Buffers are packed planes (strides = width and half the width, rounded
// up). A frame keeps its own copy of the pixels it was made from.
#ifndef CORE_VV_RTC_PLANAR_FRAME_LIBRARY_H_
#define CORE_VV_RTC_PLANAR_FRAME_LIBRARY_H_

#include <atomic>

#include "core/vv/rtc/media_library.h"

namespace vv::rtc {

class PlanarFrameLibrary : public MediaLibrary {
 public:
  I420BufferInterface* CreateI420Buffer(int width, int height) override;
  I420BufferInterface* CopyToI420(const VideoFrameBuffer& buffer) override;
  I420BufferInterface* RotateI420(const VideoFrameBuffer& buffer,
                                  VideoRotation rotation) override;
  void SetBlack(I420BufferInterface* buffer) override;
  void CropAndScaleFrom(I420BufferInterface* destination,
                        const I420BufferInterface& source,
                        int offset_x,
                        int offset_y,
                        int crop_width,
                        int crop_height) override;
  void DeleteBuffer(VideoFrameBuffer* buffer) override;

  VideoFrame* CreateFrame(const VideoFrameBuffer& buffer,
                          VideoRotation rotation,
                          int64_t timestamp_us) override;
  VideoFrame* CopyFrame(const VideoFrame& frame) override;
  void DeleteFrame(VideoFrame* frame) override;

  // Buffers and frames made and not yet deleted.
  int live_buffers() const { return live_buffers_.load(); }
  int live_frames() const { return live_frames_.load(); }

 private:
  std::atomic<int> live_buffers_{0};
  std::atomic<int> live_frames_{0};
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_PLANAR_FRAME_LIBRARY_H_
