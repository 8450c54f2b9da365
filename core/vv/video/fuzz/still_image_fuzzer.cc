// Any bytes as a ".jpg" and as a ".png" picture camera: its format is given
// only when the picture's header reads, and then the started device gives
// either a first frame of that size or, for a picture whose data does not
// decode, an error and no frame. Nothing crashes and memory stays bounded
// (the codecs refuse pictures over 8,192 a side).
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "core/vv/video/file_video_capture_device.h"

namespace {

struct FirstFrame {
  std::mutex mutex;
  std::condition_variable arrived;
  bool seen = false;
  int errors = 0;
  media::VideoCaptureFormat format;
  size_t length = 0;
};

class FrameClient : public media::VideoCaptureDevice::Client {
 public:
  explicit FrameClient(FirstFrame* first) : first_(first) {}
  void OnIncomingCapturedData(const uint8_t* /*data*/,
                              size_t length,
                              const media::VideoCaptureFormat& format,
                              int /*rotation*/,
                              base::TimeTicks /*reference_time*/,
                              base::TimeDelta /*timestamp*/) override {
    std::lock_guard<std::mutex> hold(first_->mutex);
    if (first_->seen)
      return;
    first_->seen = true;
    first_->format = format;
    first_->length = length;
    first_->arrived.notify_all();
  }
  void OnError(const std::string& /*reason*/) override {
    std::lock_guard<std::mutex> hold(first_->mutex);
    ++first_->errors;
    first_->arrived.notify_all();
  }

 private:
  FirstFrame* const first_;
};

void Check(const base::FilePath& path) {
  media::VideoCaptureFormat format;
  const bool readable = vv::GetImageFileFormat(path, &format);
  if (!readable)
    return;
  const gfx::Size size = format.frame_size;
  if (size.IsEmpty() || size.width() > vv::kMaxStillImageSide ||
      size.height() > vv::kMaxStillImageSide)
    abort();
  std::unique_ptr<media::VideoCaptureDeviceFactory> factory =
      vv::CreateStillImageCaptureDeviceFactory(path);
  std::vector<media::VideoCaptureDeviceDescriptor> descriptors;
  factory->GetDeviceDescriptors(&descriptors);
  std::unique_ptr<media::VideoCaptureDevice> device =
      factory->CreateDevice(descriptors.at(0));
  FirstFrame first;
  device->AllocateAndStart(media::VideoCaptureParams(),
                           std::make_unique<FrameClient>(&first));
  {
    // The first frame, or the error, follows the decoding at once.
    std::unique_lock<std::mutex> hold(first.mutex);
    first.arrived.wait_for(hold, std::chrono::seconds(5),
                           [&] { return first.seen || first.errors > 0; });
  }
  device->StopAndDeAllocate();
  if (first.errors > 0) {
    // One error, and no frame before or after it.
    if (first.errors != 1 || first.seen)
      abort();
    return;
  }
  if (!first.seen || first.format.frame_size != size ||
      first.length != static_cast<size_t>(size.width()) * size.height() +
                          2 * static_cast<size_t>((size.width() + 1) / 2) *
                              ((size.height() + 1) / 2))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stem =
      "/tmp/still_image_fuzzer_" + std::to_string(getpid());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* extension : {".jpg", ".png"}) {
    const base::FilePath path(stem + extension);
    if (base::WriteFile(path, bytes))
      Check(path);
  }
  return 0;
}
