// vv::VideoFrameInputDevice: an external camera fed with raw pictures by
// its owner (a net-render box's camera, a local source the engine client
// feeds). Each picture is converted to I420 and handed to every sink.
//
// Pixel types by the media library's numbering: 3 RGB24, 4 ABGR, 5 ARGB,
// 6 ARGB4444, 7 RGB565, 8 ARGB1555, 12 MJPEG and 15 BGRA are taken; every
// other type, I420 among them, is refused. A picture whose rows do not fit
// in the bytes given, or larger than 8192 pixels a side, is refused too.
//
// Threads: InputFrame and the sinks from any thread; sinks are called under
// the device's lock on the feeding thread.
#ifndef CORE_VV_VIDEO_VIDEO_FRAME_INPUT_DEVICE_H_
#define CORE_VV_VIDEO_VIDEO_FRAME_INPUT_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/video_source_interface.h"

namespace vv {

class VideoFrameInputDevice : public VideoSourceInterface,
                              public ExternalVideoDeviceInterface {
 public:
  // Takes a process-unique id, given back when the device goes. `runner`
  // (may be null) hears when capturers start and stop using the device.
  explicit VideoFrameInputDevice(VideoCaptureRunner* runner);
  VideoFrameInputDevice(const VideoFrameInputDevice&) = delete;
  VideoFrameInputDevice& operator=(const VideoFrameInputDevice&) = delete;
  ~VideoFrameInputDevice() override;

  // `size` bytes of a `width` x `height` picture whose rows are `stride`
  // bytes apart. 0 when delivered, -1 when refused.
  int InputFrame(const uint8_t* data,
                 size_t size,
                 int width,
                 int height,
                 int stride,
                 int pixel_type);

  // ExternalVideoDeviceInterface: kind 7, "RAWData" and the id, one format
  // of the last picture's size.
  uint16_t GetId() override;
  int GetKind() override { return 7; }
  DeviceName GetDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }

  // VideoSourceInterface: every sink gets every picture.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;

 private:
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  base::Lock lock_;
  std::vector<VideoSinkInterface*> sinks_;  // lock_
  int last_width_ = 0;                      // lock_
  int last_height_ = 0;                     // lock_
};

std::unique_ptr<VideoFrameInputDevice> CreateVideoFrameInputDevice(
    VideoCaptureRunner* runner);

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_FRAME_INPUT_DEVICE_H_
