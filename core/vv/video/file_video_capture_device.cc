#include "core/vv/video/file_video_capture_device.h"

#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>
#include <libyuv/video_common.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory_mapped_file.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "core/jrtc/capture/video_adapter.h"
#include "core/vv/video/codec_values.h"
#include "gfx/size.h"
#include "media/video/file_video_capture_device.h"

namespace vv {
namespace {

constexpr float kStillImageFrameRate = 5.0f;
constexpr char kPlaceholderDeviceId[] =
    "/dev/placeholder-for-file-backed-fake-capture-device";

// The kit's test of a usable capture format.
bool IsValidCaptureFormat(const media::VideoCaptureFormat& format) {
  const int64_t area = static_cast<int64_t>(format.frame_size.width()) *
                       format.frame_size.height();
  return format.frame_size.width() < 32767 &&
         format.frame_size.height() < 32767 && area >= 0 && area < 268435456 &&
         format.frame_rate >= 0.0f && format.frame_rate < 1000.0f &&
         static_cast<int>(format.pixel_format) >= 0 &&
         static_cast<int>(format.pixel_format) <= 26;
}

bool MapFile(const base::FilePath& path, base::MemoryMappedFile* file) {
  if (file->Initialize(path) && file->IsValid())
    return true;
  LOG(ERROR) << "File memory map error: " << path.value();
  return false;
}

// Decodes the picture into B, G, R, A rows; false for another type, a
// refused picture or one larger than the bound on a side.
bool DecodePicture(int type,
                   const base::MemoryMappedFile& file,
                   std::vector<uint8_t>* pixels,
                   int* width,
                   int* height) {
  bool decoded = false;
  if (type == kFileTypeJpeg) {
    decoded = base::JpegCodec::Decode(file.data(), file.length(),
                                      base::JpegCodec::FORMAT_NATIVE, pixels,
                                      width, height);
  } else if (type == kFileTypePng) {
    decoded = base::PngCodec::Decode(file.data(), file.length(),
                                     base::PngCodec::FORMAT_NATIVE, pixels,
                                     width, height);
  }
  return decoded && !pixels->empty() && *width > 0 && *height > 0 &&
         *width <= kMaxStillImageSide && *height <= kMaxStillImageSide &&
         pixels->size() >= static_cast<size_t>(*width) * *height * 4;
}

// The size the camera sends for a picture of `width` x `height`: cut to the
// resolution alignment, and shrunk first as the engine would shrink it when
// the picture is larger than the engine offers, so the capture thread keeps
// and converts no more pixels than go out. Empty when nothing is left.
gfx::Size SendSizeOf(int width, int height) {
  int send_width = width;
  int send_height = height;
  if (static_cast<int64_t>(width) * height >
          VirtualVideoCaptureDevice::kMaxAdvertisedPixels &&
      !jrtc::VideoAdapter::GetAdaptedFrameResolution(
          width, height, VirtualVideoCaptureDevice::kMaxAdvertisedPixels, 2,
          &send_width, &send_height)) {
    return gfx::Size();
  }
  const int alignment = GetRequiredResolutionAlignment();
  return gfx::Size(RoundDownToAlignment(send_width, alignment),
                   RoundDownToAlignment(send_height, alignment));
}

// The picture's size as its header gives it; empty for another type.
gfx::Size HeaderSizeOf(int type, const base::MemoryMappedFile& file) {
  if (type == kFileTypeJpeg)
    return base::JpegCodec::GetImageSize(file.data(), file.length());
  if (type == kFileTypePng)
    return base::PngCodec::GetImageSize(file.data(), file.length());
  return gfx::Size();
}

// A PNG file starts with its signature and the IHDR chunk that holds the
// size; the codec's size reader looks at the size bytes alone.
bool HasPngHeader(const base::MemoryMappedFile& file) {
  static constexpr uint8_t kHeader[] = {0x89, 'P',  'N', 'G', '\r', '\n',
                                        0x1A, '\n', 0,   0,   0,    13,
                                        'I',  'H',  'D', 'R'};
  return file.length() > 24 &&
         std::equal(std::begin(kHeader), std::end(kHeader), file.data());
}

class FileVideoCaptureDeviceImpl : public media::VideoCaptureDevice {
 public:
  explicit FileVideoCaptureDeviceImpl(const base::FilePath& path)
      : capture_thread_("FileCaptureThread"), path_(path) {}

  ~FileVideoCaptureDeviceImpl() override {
    // Owners stop before they let go; a running device is stopped here so
    // that no task outlives it.
    if (capture_thread_.IsRunning())
      StopAndDeAllocate();
  }

  void AllocateAndStart(const media::VideoCaptureParams& /*params*/,
                        std::unique_ptr<Client> client) override {
    if (capture_thread_.IsRunning()) {
      LOG(WARNING) << "A started picture camera was started again";
      return;
    }
    capture_thread_.Start();
    capture_thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&FileVideoCaptureDeviceImpl::OnAllocateAndStart,
                       base::Unretained(this), std::move(client)));
  }

  void StopAndDeAllocate() override {
    if (!capture_thread_.IsRunning())
      return;
    capture_thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&FileVideoCaptureDeviceImpl::OnStopAndDeAllocate,
                       base::Unretained(this)));
    // Runs the stop first and drops the pending frame task.
    capture_thread_.Stop();
  }

 private:
  // The picture is decoded here, on the capture thread, at every start: the
  // thread that made the device only read its header.
  void OnAllocateAndStart(std::unique_ptr<Client> client) {
    client_ = std::move(client);
    if (!MakeFrame()) {
      frame_.clear();
      client_->OnError("the picture " + path_.value() + " cannot be shown");
      return;
    }
    client_->OnStarted();
    capture_thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&FileVideoCaptureDeviceImpl::OnCaptureTask,
                                  base::Unretained(this)));
  }

  // Fills `frame_` and `format_` with the picture at the size it is sent.
  bool MakeFrame() {
    base::MemoryMappedFile file;
    if (!MapFile(path_, &file))
      return false;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    const int type = GetFileType(path_);
    if (!DecodePicture(type, file, &pixels, &width, &height)) {
      LOG(ERROR) << "Picture camera cannot decode " << path_.value();
      return false;
    }
    // The format offered came from the header: a picture that decodes to
    // another size is not what was offered.
    if (!(HeaderSizeOf(type, file) == gfx::Size(width, height))) {
      LOG(ERROR) << "Picture camera " << path_.value()
                 << " decodes to another size than its header gives";
      return false;
    }
    const gfx::Size send = SendSizeOf(width, height);
    if (send.IsEmpty())
      return false;
    const int frame_width = send.width();
    const int frame_height = send.height();
    // A picture larger than it is sent is shrunk whole; one only cut to the
    // alignment keeps its pixels, losing the right columns and bottom rows.
    const int alignment = GetRequiredResolutionAlignment();
    const gfx::Size cut(RoundDownToAlignment(width, alignment),
                        RoundDownToAlignment(height, alignment));
    if (!(send == cut)) {
      std::vector<uint8_t> scaled(static_cast<size_t>(frame_width) *
                                  frame_height * 4);
      if (libyuv::ARGBScale(pixels.data(), width * 4, width, height,
                            scaled.data(), frame_width * 4, frame_width,
                            frame_height, libyuv::kFilterBox) != 0) {
        return false;
      }
      pixels = std::move(scaled);
      width = frame_width;
      height = frame_height;
    }
    // One block, the planes one after another, as the client reads packed
    // I420 of the format's width.
    y_stride_ = frame_width;
    uv_stride_ = (frame_width + 1) / 2;
    const size_t y_size = static_cast<size_t>(y_stride_) * frame_height;
    const size_t uv_size =
        static_cast<size_t>(uv_stride_) * ((frame_height + 1) / 2);
    frame_.assign(y_size + 2 * uv_size, 0);
    uint8_t* y = frame_.data();
    uint8_t* u = y + y_size;
    uint8_t* v = u + uv_size;
    if (libyuv::ConvertToI420(pixels.data(), pixels.size(), y, y_stride_, u,
                              uv_stride_, v, uv_stride_, 0, 0, width, height,
                              frame_width, frame_height, libyuv::kRotate0,
                              libyuv::FOURCC_ARGB) != 0) {
      return false;
    }
    format_ = media::VideoCaptureFormat(gfx::Size(frame_width, frame_height),
                                        kStillImageFrameRate,
                                        media::PIXEL_FORMAT_I420);
    return true;
  }

  void OnCaptureTask() {
    if (!client_ || frame_.empty())
      return;
    const base::TimeTicks now = base::TimeTicks::Now();
    if (first_reference_time_.is_null())
      first_reference_time_ = now;
    client_->OnIncomingCapturedData(frame_.data(), frame_.size(), format_,
                                    /*clockwise_rotation=*/0, now,
                                    now - first_reference_time_);
    const base::TimeDelta interval = base::TimeDelta::FromMicroseconds(
        static_cast<int64_t>(1000000.0 / format_.frame_rate));
    if (next_frame_time_.is_null()) {
      next_frame_time_ = now + interval;
    } else {
      next_frame_time_ += interval;
      // A late thread catches up by one frame at once, not by a burst.
      if (next_frame_time_ < now)
        next_frame_time_ = now;
    }
    capture_thread_.task_runner()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&FileVideoCaptureDeviceImpl::OnCaptureTask,
                       base::Unretained(this)),
        next_frame_time_ - now);
  }

  void OnStopAndDeAllocate() {
    frame_.clear();
    frame_.shrink_to_fit();
    client_.reset();
    next_frame_time_ = base::TimeTicks();
  }

  base::Thread capture_thread_;
  const base::FilePath path_;
  // Owned by the capture thread while it runs; the stop waits for it.
  std::unique_ptr<Client> client_;
  media::VideoCaptureFormat format_;
  base::TimeTicks next_frame_time_;
  // Kept across restarts: timestamps go on from the first start.
  base::TimeTicks first_reference_time_;
  std::vector<uint8_t> frame_;
  int y_stride_ = 0;
  int uv_stride_ = 0;
};

class FileVideoCaptureDeviceFactory : public media::VideoCaptureDeviceFactory {
 public:
  explicit FileVideoCaptureDeviceFactory(const base::FilePath& path)
      : path_(path) {}

  void GetDeviceDescriptors(
      std::vector<media::VideoCaptureDeviceDescriptor>* descriptors) override {
    media::VideoCaptureDeviceDescriptor descriptor;
    descriptor.display_name = path_.value();
    descriptor.device_id = kPlaceholderDeviceId;
    descriptors->push_back(descriptor);
  }

  void GetSupportedFormats(
      const media::VideoCaptureDeviceDescriptor& /*descriptor*/,
      std::vector<media::VideoCaptureFormat>* formats) override {
    media::VideoCaptureFormat format;
    if (GetImageFileFormat(path_, &format))
      formats->push_back(format);
  }

  std::unique_ptr<media::VideoCaptureDevice> CreateDevice(
      const media::VideoCaptureDeviceDescriptor& descriptor) override {
    return std::make_unique<FileVideoCaptureDeviceImpl>(
        base::FilePath(descriptor.display_name));
  }

 private:
  const base::FilePath path_;
};

}  // namespace

int GetFileType(const base::FilePath& path) {
  std::string extension = path.FinalExtension();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".jpg" || extension == ".jpeg")
    return kFileTypeJpeg;
  if (extension == ".png")
    return kFileTypePng;
  if (extension == ".mjpeg")
    return kFileTypeMjpeg;
  return kFileTypeUnknown;
}

int RoundDownToAlignment(int value, int alignment) {
  if (alignment < 1)
    alignment = 1;
  if (value <= 0)
    return 0;
  return value - value % alignment;
}

bool GetImageFileFormat(const base::FilePath& path,
                        media::VideoCaptureFormat* format) {
  base::MemoryMappedFile file;
  if (!MapFile(path, &file))
    return false;
  const int type = GetFileType(path);
  if (type != kFileTypeJpeg && type != kFileTypePng)
    return false;
  const gfx::Size size = HeaderSizeOf(type, file);
  // Refused from the header alone, before any pixel memory; the picture
  // itself is decoded by the capture thread when the camera starts, not
  // here on the thread that lists the cameras.
  if (size.IsEmpty() || size.width() > kMaxStillImageSide ||
      size.height() > kMaxStillImageSide ||
      (type == kFileTypePng && !HasPngHeader(file))) {
    return false;
  }
  const gfx::Size send = SendSizeOf(size.width(), size.height());
  media::VideoCaptureFormat result(send, kStillImageFrameRate,
                                   media::PIXEL_FORMAT_I420);
  if (result.frame_size.IsEmpty() || !IsValidCaptureFormat(result))
    return false;
  *format = result;
  return true;
}

std::unique_ptr<media::VideoCaptureDeviceFactory>
CreateStillImageCaptureDeviceFactory(const base::FilePath& path) {
  return std::make_unique<FileVideoCaptureDeviceFactory>(path);
}

namespace {

std::unique_ptr<media::VideoCaptureDeviceFactory> FactoryForFile(
    const base::FilePath& path) {
  if (GetFileType(path) == kFileTypeMjpeg)
    return std::make_unique<media::FileVideoCaptureDeviceFactory>(path);
  // The picture factory refuses every other type with no format.
  return CreateStillImageCaptureDeviceFactory(path);
}

}  // namespace

FileVideoCaptureDevice::FileVideoCaptureDevice(const base::FilePath& path)
    : FileVideoCaptureDeviceInterface(this),
      VirtualVideoCaptureDevice(FactoryForFile(path)),
      path_(path) {}

FileVideoCaptureDevice::~FileVideoCaptureDevice() = default;

void FileVideoCaptureDevice::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                                  const VideoSinkWants& wants) {
  VirtualVideoCaptureDevice::AddOrUpdateVideoSink(sink, wants);
}

void FileVideoCaptureDevice::RemoveVideoSink(VideoSinkInterface* sink) {
  VirtualVideoCaptureDevice::RemoveVideoSink(sink);
}

bool FileVideoCaptureDevice::IsValid() {
  return HasFormats();
}

base::FilePath FileVideoCaptureDevice::GetFilePath() {
  return path_;
}

uint16_t FileVideoCaptureDevice::GetId() {
  return VirtualVideoCaptureDevice::GetId();
}

DeviceName FileVideoCaptureDevice::GetDeviceName() {
  DeviceName name = VirtualVideoCaptureDevice::GetDeviceInfo();
  if (!display_name.empty())
    name.name = display_name;
  name.id = path_.value();
  return name;
}

std::vector<VideoFormat> FileVideoCaptureDevice::GetFormats() {
  return VirtualVideoCaptureDevice::GetFormats();
}

std::unique_ptr<FileVideoCaptureDeviceInterface> CreateFileVideoCaptureDevice(
    const base::FilePath& path) {
  return std::make_unique<FileVideoCaptureDevice>(path);
}

}  // namespace vv
