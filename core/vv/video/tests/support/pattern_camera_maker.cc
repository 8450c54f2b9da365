#include "core/vv/video/tests/support/pattern_camera_maker.h"

#include <memory>

#include "base/bind.h"
#include "media/video/video_capture_device_factory.h"

namespace vv {
namespace pipeline_testing {

jrtc::CameraFactoryMaker PatternCameraMaker(PictureTint tint) {
  return base::BindRepeating(
      [](std::shared_ptr<media::V4L2Device> camera) {
        return media::VideoCaptureDeviceFactory::CreateWithDevice(camera);
      },
      std::shared_ptr<media::V4L2Device>(
          std::make_shared<PatternCamera>(tint)));
}

}  // namespace pipeline_testing
}  // namespace vv
