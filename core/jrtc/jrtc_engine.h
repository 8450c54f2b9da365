// The library's engine object: one video engine, with Init, Terminate and
// the handing out of the engine.
#ifndef CORE_JRTC_JRTC_ENGINE_H_
#define CORE_JRTC_JRTC_ENGINE_H_

#include <memory>

#include "core/jrtc/api/engine_interface.h"
#include "media/video/video_capture_device_factory.h"

namespace base {
class TickClock;
}

namespace jrtc {

class FullVideoEngine;
class VideoCaptureModuleInterface;

class JrtcEngine : public EngineInterface {
 public:
  // `camera_factory` lists and opens the cameras; null for the installed
  // maker's (camera_factory_maker.h), by default this machine's.
  // A `camera_module` (not owned) of the program takes its place.
  explicit JrtcEngine(const base::TickClock* clock = nullptr,
                      std::unique_ptr<media::VideoCaptureDeviceFactory>
                          camera_factory = nullptr,
                      VideoCaptureModuleInterface* camera_module = nullptr);
  ~JrtcEngine() override;

  int Init() override;
  void Terminate() override;
  VideoEngine* GetVideoEngine() override;

 private:
  std::unique_ptr<FullVideoEngine> video_engine_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_JRTC_ENGINE_H_
