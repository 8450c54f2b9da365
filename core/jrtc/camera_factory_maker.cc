#include "core/jrtc/camera_factory_maker.h"

#include <utility>

#include "base/lock.h"

namespace jrtc {

namespace {

struct InstalledCameraMaker {
  base::Lock lock;
  CameraFactoryMaker maker;  // lock
};

InstalledCameraMaker& CameraMakerSlot() {
  // Kept for the process: engine objects may be made until its very end.
  static InstalledCameraMaker* const slot = new InstalledCameraMaker();
  return *slot;
}

}  // namespace

void SetCameraFactoryMaker(CameraFactoryMaker maker) {
  InstalledCameraMaker& slot = CameraMakerSlot();
  base::AutoLock hold(slot.lock);
  slot.maker = std::move(maker);
}

std::unique_ptr<media::VideoCaptureDeviceFactory> MakeCameraFactory() {
  CameraFactoryMaker maker;
  {
    InstalledCameraMaker& slot = CameraMakerSlot();
    base::AutoLock hold(slot.lock);
    maker = slot.maker;
  }
  // Run outside the lock: a maker may take its time opening a device layer.
  std::unique_ptr<media::VideoCaptureDeviceFactory> factory;
  if (!maker.is_null())
    factory = maker.Run();
  return factory ? std::move(factory)
                 : media::VideoCaptureDeviceFactory::Create();
}

}  // namespace jrtc
