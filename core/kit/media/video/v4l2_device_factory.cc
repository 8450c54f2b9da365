// The V4L2 camera factory.
#include <linux/videodev2.h>

#include <cstring>

#include "media/video/v4l2_capture_device.h"
#include "media/video/v4l2_device.h"
#include "media/video/v4l2_formats.h"
#include "media/video/video_capture_device_factory.h"

namespace media {

namespace {

// Bounds the enumeration of a misbehaving driver.
constexpr uint32_t kMaxEnumerated = 64;

// Keeps no list of cameras: each query opens the nodes afresh, asks the driver and closes them
// again, so results follow devices as they come and go.
class V4L2DeviceFactory : public VideoCaptureDeviceFactory {
 public:
  explicit V4L2DeviceFactory(std::shared_ptr<V4L2Device> device)
      : device_(std::move(device)) {}

  void GetDeviceDescriptors(
      std::vector<VideoCaptureDeviceDescriptor>* descriptors) override {
    descriptors->clear();
    for (const std::string& node : device_->ListDeviceNodes()) {
      const int fd = device_->Open(node);
      // A node that cannot be opened, for instance for lack of permission, is left out without
      // ending the listing.
      if (fd < 0)
        continue;
      v4l2_capability caps = {};
      if (device_->Ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0) {
        // The capabilities field describes the whole physical device, device_caps just this node.
        // A webcam may have a second node for metadata: the first field still shows video capture
        // there, the second does not.
        const uint32_t what = (caps.capabilities & V4L2_CAP_DEVICE_CAPS)
                                  ? caps.device_caps
                                  : caps.capabilities;
        // Streaming is required because V4L2CaptureDevice reads through mapped buffers. The format
        // check comes last as it costs further ioctls.
        if ((what & V4L2_CAP_VIDEO_CAPTURE) && (what & V4L2_CAP_STREAMING) &&
            HasUsableFormat(fd)) {
          // The driver's name field has a fixed size; the extra zero byte ends the string even if
          // the name fills it.
          char card[sizeof(caps.card) + 1] = {};
          std::memcpy(card, caps.card, sizeof(caps.card));
          descriptors->push_back({card, node});
        }
      }
      device_->Close(fd);
    }
  }

  void GetSupportedFormats(const VideoCaptureDeviceDescriptor& descriptor,
                           std::vector<VideoCaptureFormat>* formats) override {
    formats->clear();
    const int fd = device_->Open(descriptor.device_id);
    if (fd < 0)
      return;
    for (uint32_t index = 0; index < kMaxEnumerated; ++index) {
      v4l2_fmtdesc description = {};
      description.index = index;
      description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      // V4L2 formats are numbered from 0 without gaps, so the first failure marks the end of the
      // list.
      if (device_->Ioctl(fd, VIDIOC_ENUM_FMT, &description) < 0)
        break;
      const VideoPixelFormat pixel_format =
          PixelFormatFromV4L2(description.pixelformat);
      // Formats capture cannot take are passed over, but the index moves on, as usable ones may
      // follow.
      if (pixel_format == PIXEL_FORMAT_UNKNOWN)
        continue;
      AddSizes(fd, description.pixelformat, pixel_format, formats);
    }
    device_->Close(fd);
  }

  std::unique_ptr<VideoCaptureDevice> CreateDevice(
      const VideoCaptureDeviceDescriptor& descriptor) override {
    std::vector<VideoCaptureDeviceDescriptor> known;
    // The list is read again, so a camera unplugged since the caller's listing gives null. Only
    // device_id is compared, not the display name.
    GetDeviceDescriptors(&known);
    for (const auto& entry : known) {
      if (entry.device_id == descriptor.device_id)
        return std::make_unique<V4L2CaptureDevice>(device_, entry.device_id);
    }
    return nullptr;
  }

 private:
  // Stops at the first format that maps to a known one. A failed ioctl means the list ended
  // without a match.
  bool HasUsableFormat(int fd) {
    for (uint32_t index = 0; index < kMaxEnumerated; ++index) {
      v4l2_fmtdesc description = {};
      description.index = index;
      description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      if (device_->Ioctl(fd, VIDIOC_ENUM_FMT, &description) < 0)
        return false;
      if (PixelFormatFromV4L2(description.pixelformat) != PIXEL_FORMAT_UNKNOWN)
        return true;
    }
    return false;
  }

  // Appends one entry for each size and rate of a single pixel format. Two sizes with three
  // discrete rates each give six entries.
  void AddSizes(int fd,
                uint32_t fourcc,
                VideoPixelFormat pixel_format,
                std::vector<VideoCaptureFormat>* formats) {
    for (uint32_t index = 0; index < kMaxEnumerated; ++index) {
      v4l2_frmsizeenum size = {};
      size.index = index;
      size.pixel_format = fourcc;
      if (device_->Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0)
        break;
      uint32_t width;
      uint32_t height;
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        width = size.discrete.width;
        height = size.discrete.height;
      } else {
        // A range: offer its largest size.
        width = size.stepwise.max_width;
        height = size.stepwise.max_height;
      }
      // The same bounds V4L2CaptureDevice::Open applies, so that no size is offered which it would
      // refuse.
      if (width == 0 || height == 0 || width > 16384 || height > 16384)
        continue;
      const gfx::Size frame_size(static_cast<int>(width),
                                 static_cast<int>(height));
      bool any_rate = false;
      for (uint32_t rate_index = 0; rate_index < kMaxEnumerated; ++rate_index) {
        v4l2_frmivalenum interval = {};
        interval.index = rate_index;
        interval.pixel_format = fourcc;
        interval.width = width;
        interval.height = height;
        if (device_->Ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) < 0)
          break;
        // Stepwise intervals are not expanded, and a zero numerator would divide by zero below.
        // Either ends the rate list for this size.
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE ||
            interval.discrete.numerator == 0)
          break;
        any_rate = true;
        // The driver gives seconds per frame, so the fraction is turned over: 1/30 becomes 30, and
        // 1001/30000 becomes about 29.97.
        formats->emplace_back(
            frame_size,
            static_cast<float>(interval.discrete.denominator) /
                static_cast<float>(interval.discrete.numerator),
            pixel_format);
      }
      // A size without discrete rates is still offered, at rate 0. When that is requested,
      // V4L2CaptureDevice::Open leaves the driver's rate alone.
      if (!any_rate)
        formats->emplace_back(frame_size, 0.0f, pixel_format);
      // A range is reported as a single entry at index 0, so there is nothing further to ask for.
      if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
        break;
    }
  }

  // Shared with the capture devices made here, which can therefore outlive the factory.
  const std::shared_ptr<V4L2Device> device_;
};

}  // namespace

std::unique_ptr<VideoCaptureDeviceFactory> VideoCaptureDeviceFactory::Create() {
  return CreateWithDevice(V4L2Device::CreateSystem());
}

std::unique_ptr<VideoCaptureDeviceFactory>
VideoCaptureDeviceFactory::CreateWithDevice(
    std::shared_ptr<V4L2Device> device) {
  return std::make_unique<V4L2DeviceFactory>(std::move(device));
}

}  // namespace media
