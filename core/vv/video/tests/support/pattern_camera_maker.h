// A camera maker for the media library (jrtc::SetCameraFactoryMaker) whose
// engine objects list one pattern camera, of the given tint, in place of
// the machine's cameras. The one camera is shared by every engine object
// made while the maker is installed.
#ifndef CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_MAKER_H_
#define CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_MAKER_H_

#include <memory>
#include <optional>
#include <string_view>

#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera.h"

namespace vv {
namespace pipeline_testing {

jrtc::CameraFactoryMaker PatternCameraMaker(PictureTint tint = PictureTint());
// The same with a camera the caller keeps too, to ask when each picture
// was taken.
jrtc::CameraFactoryMaker PatternCameraMaker(
    std::shared_ptr<PatternCamera> camera);

// The tint written "U,V", two whole numbers from 0 to 255, as the programs'
// --fake-camera switches take it; nullopt for anything else.
std::optional<PictureTint> ParsePictureTint(std::string_view text);

}  // namespace pipeline_testing
}  // namespace vv

#endif  // CORE_VV_VIDEO_TESTS_SUPPORT_PATTERN_CAMERA_MAKER_H_
