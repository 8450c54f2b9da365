/*
 * Turns raw pictures fed by an owner into I420 frames and passes them to the registered sinks.
 * InputFrame checks its arguments, converts into a new buffer, stamps it with the current time and
 * only then takes lock_ to record the size and call the sinks. The same lock guards the sink list
 * and the size GetFormats reports, so a sink must not add or remove sinks or ask for formats from
 * inside OnFrame.
 */
#include "core/vv/video/video_frame_input_device.h"

#include <algorithm>
#include <string>

#include "base/time.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "libyuv/convert.h"
#include "libyuv/convert_from_argb.h"

namespace vv {

namespace {

constexpr char kFrameDeviceIdSuffix[] =
    "-Camera-5278ADFD-AB36-46C7-8D50-BA3E41D94B9D";
// Also keeps the int products in InputFrame small: at 4 bytes per pixel a row is at most 8192 * 4
// = 32768 bytes.
constexpr int kLargestSide = 8192;

// Bytes per pixel of the packed types, 0 for MJPEG and refused types.
int BytesPerPixel(int pixel_type) {
  switch (pixel_type) {
    case 3:
      return 3;
    case 4:
    case 5:
    case 15:
      return 4;
    case 6:
    case 7:
    case 8:
      return 2;
    default:
      return 0;
  }
}

// Returns libyuv's result, 0 on success, or -1 for a type without a case. Only MJPEG reads size;
// the packed types rely on InputFrame having checked that the rows fit. libyuv names 32-bit
// formats by their little-endian word, so its ABGR is R, G, B, A in memory.
int Convert(const uint8_t* data,
            size_t size,
            int width,
            int height,
            int stride,
            int pixel_type,
            I420Buffer* out) {
  uint8_t* y = out->MutableDataY();
  uint8_t* u = out->MutableDataU();
  uint8_t* v = out->MutableDataV();
  const int sy = out->StrideY();
  const int su = out->StrideU();
  const int sv = out->StrideV();
  switch (pixel_type) {
    case 3:
      return libyuv::RGB24ToI420(data, stride, y, sy, u, su, v, sv, width,
                                 height);
    case 4:
      return libyuv::ABGRToI420(data, stride, y, sy, u, su, v, sv, width,
                                height);
    case 5:
      return libyuv::ARGBToI420(data, stride, y, sy, u, su, v, sv, width,
                                height);
    case 6:
      return libyuv::ARGB4444ToI420(data, stride, y, sy, u, su, v, sv, width,
                                    height);
    case 7:
      return libyuv::RGB565ToI420(data, stride, y, sy, u, su, v, sv, width,
                                  height);
    case 8:
      return libyuv::ARGB1555ToI420(data, stride, y, sy, u, su, v, sv, width,
                                    height);
    case 12:
      return libyuv::MJPGToI420(data, size, y, sy, u, su, v, sv, width, height,
                                width, height);
    case 15:
      return libyuv::BGRAToI420(data, stride, y, sy, u, su, v, sv, width,
                                height);
    default:
      return -1;
  }
}

}  // namespace

VideoFrameInputDevice::VideoFrameInputDevice(VideoCaptureRunner* runner)
    : ExternalVideoDeviceInterface(runner),
      id_(GetDeviceIdAllocator()->Allocate()) {}

VideoFrameInputDevice::~VideoFrameInputDevice() = default;

uint16_t VideoFrameInputDevice::GetId() {
  return id_ ? id_->id() : 0xFFFF;
}

DeviceName VideoFrameInputDevice::GetDeviceName() {
  const std::string name = "RAWData" + std::to_string(GetId());
  return DeviceName{name, name + kFrameDeviceIdSuffix};
}

std::vector<VideoFormat> VideoFrameInputDevice::GetFormats() {
  base::AutoLock lock(lock_);
  // 0 x 0 until the first accepted picture; the other two values are fixed, not measured.
  return {VideoFormat{last_width_, last_height_, 30.0f, 1}};
}

void VideoFrameInputDevice::AddOrUpdateVideoSink(
    VideoSinkInterface* sink,
    const VideoSinkWants& /*wants*/) {
  base::AutoLock lock(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void VideoFrameInputDevice::RemoveVideoSink(VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  // Waits for a delivery in progress, so once this returns the sink is not called again unless it
  // is added anew.
  std::erase(sinks_, sink);
}

int VideoFrameInputDevice::InputFrame(const uint8_t* data,
                                      size_t size,
                                      int width,
                                      int height,
                                      int stride,
                                      int pixel_type) {
  if (!data || width <= 0 || height <= 0 || width > kLargestSide ||
      height > kLargestSide) {
    return -1;
  }
  const int bytes_per_pixel = BytesPerPixel(pixel_type);
  // For 640 x 480 ABGR with a stride of 2600, 2600 * 479 + 640 * 4 = 1247960 bytes are enough. A
  // negative stride fails the row-width test before it is cast to size_t. MJPEG has no rows to
  // measure, so its stride is ignored and only empty data is refused.
  if (pixel_type != 12) {
    // The last row need only hold its pixels.
    if (bytes_per_pixel == 0 || stride < width * bytes_per_pixel ||
        static_cast<size_t>(stride) * (height - 1) +
                static_cast<size_t>(width) * bytes_per_pixel >
            size) {
      return -1;
    }
  } else if (size == 0) {
    return -1;
  }
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(width, height);
  // A picture that does not decode is still delivered, black.
  I420Buffer::SetBlack(buffer.get());
  Convert(data, size, width, height, stride, pixel_type, buffer.get());
  const int64_t timestamp_us =
      (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds();
  const VideoFrame frame(buffer, kVideoRotation_0, timestamp_us);
  // Taken only after the conversion, so a large picture does not hold up callers that add or
  // remove sinks.
  base::AutoLock lock(lock_);
  last_width_ = width;
  last_height_ = height;
  for (VideoSinkInterface* sink : sinks_)
    sink->OnFrame(frame);
  return 0;
}

std::unique_ptr<VideoFrameInputDevice> CreateVideoFrameInputDevice(
    VideoCaptureRunner* runner) {
  return std::make_unique<VideoFrameInputDevice>(runner);
}

}  // namespace vv
