/*
 * Keeps a list of cameras and the formats of each, taken from the program's module when there is
 * one and from the factory otherwise. Refresh rebuilds the list and empties the format cache, so a
 * device index holds only until the next Refresh. Capturers are made for listed cameras only and
 * go back through DeleteCapturer, which returns each to the side that made it.
 */
#include "core/jrtc/capture/video_device_manager_impl.h"

#include <algorithm>
#include <cstring>

#include "core/jrtc/capture/video_capturer.h"
#include "media/video/video_capture_device_factory.h"

namespace jrtc {

namespace {

// Longer text is cut and the last byte stays zero: with a capacity of 4, "camera" becomes "cam".
// The capacity must be at least 1.
void CopyBounded(char* out, size_t capacity, const std::string& in) {
  std::memset(out, 0, capacity);
  std::strncpy(out, in.c_str(), capacity - 1);
}

}  // namespace

VideoDeviceManagerImpl::VideoDeviceManagerImpl(
    std::unique_ptr<media::VideoCaptureDeviceFactory> factory)
    : VideoDeviceManagerImpl(std::move(factory), nullptr) {}

VideoDeviceManagerImpl::VideoDeviceManagerImpl(
    std::unique_ptr<media::VideoCaptureDeviceFactory> factory,
    VideoCaptureModuleInterface* module)
    : factory_(std::move(factory)), module_(module) {
  // Fills the list at once, so the other calls work without a first Refresh by the owner. Within a
  // constructor the virtual call runs this class's own version.
  Refresh();
}

VideoDeviceManagerImpl::~VideoDeviceManagerImpl() = default;

// ARGB and RGB32 share number 5, so a number can't always be turned back into one pixel format.
int VideoDeviceManagerImpl::VideoTypeFromPixelFormat(int pixel_format) {
  switch (pixel_format) {
    case media::PIXEL_FORMAT_I420:
      return 1;
    case media::PIXEL_FORMAT_RGB24:
      return 3;
    case media::PIXEL_FORMAT_ARGB:
    case media::PIXEL_FORMAT_RGB32:
      return 5;
    case media::PIXEL_FORMAT_YUY2:
      return 9;
    case media::PIXEL_FORMAT_YV12:
      return 10;
    case media::PIXEL_FORMAT_UYVY:
      return 11;
    case media::PIXEL_FORMAT_MJPEG:
      return 12;
    case media::PIXEL_FORMAT_NV21:
      return 13;
    case media::PIXEL_FORMAT_NV12:
      return 14;
    default:
      return 0;
  }
}

int VideoDeviceManagerImpl::Refresh() {
  devices_.clear();
  // Cached formats belong to the old list and go with it; the next ask enumerates them again.
  capabilities_.clear();
  if (module_) {
    module_->ResetCaptureDevices();
    const int count = module_->NumOfDevices();
    for (int i = 0; i < count; ++i) {
      DeviceName name;
      // A camera whose name the module could not read is not listed.
      if (module_->GetDeviceName(i, &name) != 0)
        continue;
      // The module's strings are terminated within their arrays.
      name.name[sizeof(name.name) - 1] = '\0';
      name.id[sizeof(name.id) - 1] = '\0';
      // Skipped cameras close the gap: if module index 1 of 3 can't be read, list index 1 is
      // module index 2. List indexes must not be passed to the module.
      devices_.push_back(name);
    }
    return GetDeviceCount();
  }
  if (!factory_)
    return 0;
  std::vector<media::VideoCaptureDeviceDescriptor> descriptors;
  factory_->GetDeviceDescriptors(&descriptors);
  for (const auto& descriptor : descriptors) {
    DeviceName name;
    CopyBounded(name.name, sizeof(name.name), descriptor.display_name);
    CopyBounded(name.id, sizeof(name.id), descriptor.device_id);
    devices_.push_back(name);
  }
  return GetDeviceCount();
}

int VideoDeviceManagerImpl::GetDeviceCount() const {
  return static_cast<int>(devices_.size());
}

int VideoDeviceManagerImpl::GetDevice(int index, DeviceName* device) const {
  if (!device || index < 0 || index >= GetDeviceCount())
    return -1;
  *device = devices_[static_cast<size_t>(index)];
  return 0;
}

std::vector<VideoFormat> VideoDeviceManagerImpl::Capabilities(
    const DeviceName& device) {
  // The id comes from the caller and may fill its array without a terminator, so the length is
  // bounded by the array.
  const std::string id(device.id, strnlen(device.id, sizeof(device.id)));
  auto known = capabilities_.find(id);
  if (known != capabilities_.end())
    return known->second;
  std::vector<VideoFormat> formats = EnumerateCapabilities(device);
  // Keeping formats for listed ids only holds the map to the size of the list. An empty result is
  // kept too, so a listed camera that offered nothing is not asked again before the next Refresh.
  const bool listed = std::any_of(
      devices_.begin(), devices_.end(), [&id](const DeviceName& listed) {
        return std::strncmp(listed.id, id.c_str(), sizeof(listed.id)) == 0;
      });
  if (listed)
    capabilities_.emplace(id, formats);
  return formats;
}

std::vector<VideoFormat> VideoDeviceManagerImpl::EnumerateCapabilities(
    const DeviceName& device) {
  std::vector<VideoFormat> out;
  if (module_) {
    const int count = module_->NumOfSupportedFormats(&device);
    for (int i = 0; i < count; ++i) {
      VideoFormat format;
      // A capability the module could not read is not offered.
      if (module_->GetSupportedFormat(&device, i, &format) != 0)
        continue;
      // Formats are renumbered like devices when one is skipped, so an index here may differ from
      // the module's.
      out.push_back(format);
    }
    return out;
  }
  if (!factory_)
    return out;
  media::VideoCaptureDeviceDescriptor descriptor;
  descriptor.display_name = device.name;
  descriptor.device_id = device.id;
  std::vector<media::VideoCaptureFormat> formats;
  factory_->GetSupportedFormats(descriptor, &formats);
  for (const auto& format : formats) {
    VideoFormat entry;
    entry.width = format.frame_size.width();
    entry.height = format.frame_size.height();
    entry.frame_rate = format.frame_rate;
    // An NV12 format of 640 x 480 at 30 frames per second becomes 640, 480, 30 and type 14. A
    // pixel format without a number is still listed, with type 0.
    entry.pixel_type = VideoTypeFromPixelFormat(format.pixel_format);
    out.push_back(entry);
  }
  return out;
}

int VideoDeviceManagerImpl::GetCapabilityCount(const DeviceName& device) {
  return static_cast<int>(Capabilities(device).size());
}

int VideoDeviceManagerImpl::GetCapability(const DeviceName& device,
                                          int index,
                                          VideoFormat* format) {
  // For a listed camera this is the cached list, so indexes agree with an earlier
  // GetCapabilityCount. An unlisted camera is enumerated again on each call.
  const std::vector<VideoFormat> formats = Capabilities(device);
  if (!format || index < 0 || index >= static_cast<int>(formats.size()))
    return -1;
  *format = formats[static_cast<size_t>(index)];
  return 0;
}

VideoCapturer* VideoDeviceManagerImpl::CreateCapturer(
    const DeviceName& device) {
  for (const DeviceName& known : devices_) {
    // Only the id is compared, and the first match wins. The listed record is used from here on,
    // not the caller's, so its strings are known to be terminated.
    if (std::strncmp(known.id, device.id, sizeof(known.id)) != 0)
      continue;
    // The module gets a pointer into devices_, which the next Refresh invalidates.
    if (module_)
      return module_->Create(&known);
    // The capturer keeps the bare factory pointer and uses it at each Start, so this manager must
    // outlive the last one.
    return new VideoCapturer(factory_.get(), known);
  }
  return nullptr;
}

void VideoDeviceManagerImpl::DeleteCapturer(VideoCapturer*& capturer) {
  // A null capturer takes the other branch, where delete does nothing, so the module is never
  // handed null.
  if (module_ && capturer)
    module_->Delete(capturer);
  else
    delete capturer;
  // Clears the caller's own pointer, so a repeated call with it has no effect.
  capturer = nullptr;
}

}  // namespace jrtc
