// A JPEG or PNG picture on disk as a capture device of the kit: a factory
// that reports one device and one format for the file, and the device that
// decodes the picture once per start, converts it to I420 and delivers that
// same frame five times a second on its own "FileCaptureThread" until it is
// stopped. Also the file-type rule by which a file camera picks this
// factory or the kit's Motion-JPEG one.
//
// The factory and the device's start and stop are called on one thread
// (the capture proxy's); frames reach the client on "FileCaptureThread".
#ifndef CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
#define CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_

#include <memory>

#include "base/file_path.h"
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

// The format a still picture is delivered in: its header's size cut to the
// media library's alignment, 5 frames per second, I420. False for a file
// that cannot be mapped (logged, without the file's bytes), a type other
// than JPEG or PNG, or a header giving more than kMaxStillImageSide a side.
// A JPEG whose header the baseline parser cannot read gives 0 x 0.
bool GetImageFileFormat(const base::FilePath& path,
                        media::VideoCaptureFormat* format);

// The factory of the picture at `path`: one descriptor (display name the
// path, device id "/dev/placeholder-for-file-backed-fake-capture-device"),
// the picture's format when GetImageFileFormat reads it, and devices that
// show the file named by the descriptor's display name.
std::unique_ptr<media::VideoCaptureDeviceFactory>
CreateStillImageCaptureDeviceFactory(const base::FilePath& path);

}  // namespace vv

#endif  // CORE_VV_VIDEO_FILE_VIDEO_CAPTURE_DEVICE_H_
