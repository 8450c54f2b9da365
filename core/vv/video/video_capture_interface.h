// vv::VideoCaptureInterface: what every capturer offers (cameras, external
// frame and stream devices): a frame source with observers, format,
// rotation, mirror, watermark, photos, start and stop.
#ifndef CORE_VV_VIDEO_VIDEO_CAPTURE_INTERFACE_H_
#define CORE_VV_VIDEO_VIDEO_CAPTURE_INTERFACE_H_

#include <cstdint>
#include <string>

#include "base/callback.h"
#include "base/file_path.h"
#include "core/vv/video/text_style.h"
#include "core/vv/video/video_format.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_size.h"
#include "core/vv/video/video_source_interface.h"

namespace vv {

class MediaStreamInterface;

struct VideoMirror {
  bool vertical = false;    // upside down
  bool horizontal = false;  // left to right
  bool operator==(const VideoMirror&) const = default;
};

enum VideoCaptureState : int {
  kVideoCaptureStopped = 0,
  kVideoCaptureStarting = 1,
  kVideoCaptureStarted = 2,
  kVideoCaptureFailed = 3,
};

// (result, path): 0 when the picture was written, -1 when not.
using PhotoTakenCallback =
    base::RepeatingCallback<void(int, const base::FilePath&)>;

class VideoCaptureInterface : public VideoSourceInterface {
 public:
  class Observer {
   public:
    virtual void OnVideoCaptureStateChanged(VideoCaptureInterface* capturer,
                                            int state) = 0;
    virtual void OnVideoInputSizeChanged(VideoCaptureInterface* capturer,
                                         const VideoSize& size) = 0;
    virtual ~Observer() = default;
  };

  virtual ~VideoCaptureInterface() = default;

  // The capturer as a frame source, or null when it delivers encoded
  // packets (AsMediaStream).
  virtual VideoSourceInterface* AsVideoSource() = 0;
  virtual MediaStreamInterface* AsMediaStream() = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual VideoSize GetInputSize() = 0;
  virtual int SetCaptureFormat(const VideoFormat& format) = 0;
  virtual int SetRotation(VideoRotation rotation) = 0;
  virtual VideoRotation GetRotation() = 0;
  virtual int SetMirror(const VideoMirror& mirror) = 0;
  virtual VideoMirror GetMirror() = 0;
  virtual int SetWatermark(const std::string& text,
                           const TextStyle& style,
                           const OverlayPosition& position) = 0;
  virtual int UpdateWatermark(int value, const OverlayPosition& position) = 0;
  virtual void TakePhoto(const base::FilePath& file_path,
                         PhotoTakenCallback callback) = 0;
  // Returns a VideoCaptureState; the two ints are not read.
  virtual int Start(const VideoFormat& format, int arg1, int arg2) = 0;
  virtual void Stop() = 0;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_CAPTURE_INTERFACE_H_
