// A Motion-JPEG file as a capture device: the factory reports one device
// for the file (display name the path, device id
// "/dev/placeholder-for-file-backed-fake-capture-device") with one format,
// the size of the file's first decodable picture at 30 frames per second in
// the Motion-JPEG pixel format; the device hands the client the file's
// pictures, decoded to I420, one after another at that rate on its own
// "FileCaptureThread", beginning again after the last. Pictures that do not
// decode at that size are skipped; a file without any gives no format and
// no frames.
//
// Factory calls, start and stop from one thread; frames on the device's.
#ifndef MEDIA_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
#define MEDIA_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_

#include <memory>
#include <vector>

#include "base/file_path.h"
#include "base/thread.h"
#include "base/time.h"
#include "media/video/mjpeg_file_reader.h"
#include "media/video/video_capture_device.h"
#include "media/video/video_capture_device_factory.h"
#include "media/video/video_capture_types.h"

namespace media {

class FileVideoCaptureDevice : public VideoCaptureDevice {
 public:
  static constexpr float kFrameRate = 30.0f;

  // `paced` false hands the pictures over as fast as they decode (a
  // benchmark's measure); otherwise at kFrameRate.
  explicit FileVideoCaptureDevice(const base::FilePath& path,
                                  bool paced = true);
  FileVideoCaptureDevice(const FileVideoCaptureDevice&) = delete;
  FileVideoCaptureDevice& operator=(const FileVideoCaptureDevice&) = delete;
  ~FileVideoCaptureDevice() override;

  // A second start while started is refused (its client let go).
  void AllocateAndStart(const VideoCaptureParams& params,
                        std::unique_ptr<Client> client) override;
  // Returns once no more calls to the client will come.
  void StopAndDeAllocate() override;

 private:
  void OnAllocateAndStart(std::unique_ptr<Client> client);
  void OnCaptureTask();
  void OnStopAndDeAllocate();

  const base::FilePath path_;
  const bool paced_;
  base::Thread capture_thread_;
  // Owned by the capture thread while it runs; the stop waits for it.
  std::unique_ptr<Client> client_;
  std::unique_ptr<MjpegFileReader> reader_;
  VideoCaptureFormat format_;
  std::vector<uint8_t> frame_;
  base::TimeTicks next_frame_time_;
  base::TimeTicks first_reference_time_;
};

class FileVideoCaptureDeviceFactory : public VideoCaptureDeviceFactory {
 public:
  explicit FileVideoCaptureDeviceFactory(const base::FilePath& path);
  ~FileVideoCaptureDeviceFactory() override;

  void GetDeviceDescriptors(
      std::vector<VideoCaptureDeviceDescriptor>* descriptors) override;
  void GetSupportedFormats(const VideoCaptureDeviceDescriptor& descriptor,
                           std::vector<VideoCaptureFormat>* formats) override;
  // A device over the file the descriptor's display name names.
  std::unique_ptr<VideoCaptureDevice> CreateDevice(
      const VideoCaptureDeviceDescriptor& descriptor) override;

 private:
  const base::FilePath path_;
};

}  // namespace media

#endif  // MEDIA_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
