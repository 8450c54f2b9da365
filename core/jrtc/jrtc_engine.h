// The library's engine object: one video engine, with Init, Terminate and
// the handing out of the engine.
#ifndef CORE_JRTC_JRTC_ENGINE_H_
#define CORE_JRTC_JRTC_ENGINE_H_

#include <memory>

#include "core/jrtc/api/engine_interface.h"

namespace base {
class TickClock;
}

namespace jrtc {

class VideoEngineImpl;

class JrtcEngine : public EngineInterface {
 public:
  explicit JrtcEngine(const base::TickClock* clock = nullptr);
  ~JrtcEngine() override;

  int Init() override;
  void Terminate() override;
  VideoEngine* GetVideoEngine() override;

  bool initialized() const { return initialized_; }

 private:
  std::unique_ptr<VideoEngineImpl> video_engine_;
  bool initialized_ = false;
};

}  // namespace jrtc

#endif  // CORE_JRTC_JRTC_ENGINE_H_
