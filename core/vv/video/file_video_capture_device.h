// A picture or Motion-JPEG file as a camera (vv::FileVideoCaptureDevice,
// made by CreateFileVideoCaptureDevice), and below it a JPEG or PNG
// picture on disk as a capture device of the kit: a factory
// that reports one device and one format for the file, and the device that
// decodes the picture once per start, converts it to I420 and delivers that
// same frame five times a second on its own "FileCaptureThread" until it is
// stopped. Also the file-type rule by which a file camera picks this
// factory or the kit's Motion-JPEG one.
//
// The camera is made, used by its owner and destroyed on one thread with a
// task runner; it is started and stopped through its capture runner from
// any thread. The picture factory and its device's start and stop are
// called on the camera's thread (the capture proxy's); frames reach the
// client, and the camera's sinks, on "FileCaptureThread".
#ifndef CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
#define CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/video_source_interface.h"
#include "core/vv/video/virtual_video_capture_device.h"
#include "media/video/video_capture_device_factory.h"
#include "media/video/video_capture_types.h"

namespace vv {

// File types by the name's last extension, in any case.
constexpr int kFileTypeUnknown = -1;
constexpr int kFileTypeJpeg = 0;   // ".jpg", ".jpeg"
constexpr int kFileTypePng = 1;    // ".png"
constexpr int kFileTypeMjpeg = 2;  // ".mjpeg": the kit's file capture device

// Pictures larger than this on a side are not shown: the codecs' bound.
constexpr int kMaxStillImageSide = 8192;

int GetFileType(const base::FilePath& path);

// The largest multiple of `alignment` (at least 1) not above `value`;
// negative values count as 0.
int RoundDownToAlignment(int value, int alignment);

// The format a still picture is delivered in: its decoded size cut to the
// media library's alignment, 5 frames per second, I420. False for a file
// that cannot be mapped (logged, without the file's bytes), a type other
// than JPEG or PNG, a header giving more than kMaxStillImageSide a side
// (refused before decoding), or a picture the codec does not decode.
bool GetImageFileFormat(const base::FilePath& path,
                        media::VideoCaptureFormat* format);

// The factory of the picture at `path`: one descriptor (display name the
// path, device id "/dev/placeholder-for-file-backed-fake-capture-device"),
// the picture's format when GetImageFileFormat reads it, and devices that
// show the file named by the descriptor's display name.
std::unique_ptr<media::VideoCaptureDeviceFactory>
CreateStillImageCaptureDeviceFactory(const base::FilePath& path);

// A file shown as a camera: an external video device of kind 9 that is its
// own frame source and has no encoded stream.
class FileVideoCaptureDeviceInterface : public VideoSourceInterface,
                                        public ExternalVideoDeviceInterface {
 public:
  explicit FileVideoCaptureDeviceInterface(VideoCaptureRunner* runner)
      : ExternalVideoDeviceInterface(runner) {}
  ~FileVideoCaptureDeviceInterface() override = default;

  // True when the file gave at least one format; a camera that is not
  // valid is not to be used.
  virtual bool IsValid() = 0;
  virtual base::FilePath GetFilePath() = 0;

  // The user's name for the camera; empty: the file's path.
  std::string display_name;
};

// Pictures (".jpg", ".jpeg", ".png") are shown five times a second, a
// Motion-JPEG file (".mjpeg") through the kit's file device; every other
// file gives a camera that is not valid. Formats over 1280 x 720 are
// advertised shrunk. Never null.
class FileVideoCaptureDevice : public FileVideoCaptureDeviceInterface,
                               public VirtualVideoCaptureDevice {
 public:
  explicit FileVideoCaptureDevice(const base::FilePath& path);
  ~FileVideoCaptureDevice() override;

  // VideoSourceInterface.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void* GetNativeCaptureHandle() override { return nullptr; }

  // FileVideoCaptureDeviceInterface.
  bool IsValid() override;
  base::FilePath GetFilePath() override;

  // ExternalVideoDeviceInterface: the user's name (or the path) and the
  // path as the id.
  uint16_t GetId() override;
  int GetKind() override { return 9; }
  DeviceName GetDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }

 private:
  const base::FilePath path_;
};

std::unique_ptr<FileVideoCaptureDeviceInterface> CreateFileVideoCaptureDevice(
    const base::FilePath& path);

}  // namespace vv

#endif  // CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
