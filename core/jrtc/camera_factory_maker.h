// Where the library's engine objects get their cameras. By default each
// engine object the library's factory makes lists and opens this machine's
// V4L2 cameras; tests and tools that run a whole program over cameras of
// their own (a fake camera in a headless client, say) install a maker here
// before the media engine starts. Any thread.
#ifndef CORE_JRTC_CAMERA_FACTORY_MAKER_H_
#define CORE_JRTC_CAMERA_FACTORY_MAKER_H_

#include <memory>

#include "base/callback.h"
#include "media/video/video_capture_device_factory.h"

namespace jrtc {

using CameraFactoryMaker = base::RepeatingCallback<
    std::unique_ptr<media::VideoCaptureDeviceFactory>()>;

// Engine objects made from now on take their cameras from `maker`; a null
// maker gives them this machine's again. Engine objects already made keep
// theirs.
void SetCameraFactoryMaker(CameraFactoryMaker maker);

// The camera list of a new engine object: the installed maker's, or this
// machine's when none is installed or it made none.
std::unique_ptr<media::VideoCaptureDeviceFactory> MakeCameraFactory();

}  // namespace jrtc

#endif  // CORE_JRTC_CAMERA_FACTORY_MAKER_H_
