// The library's engine object, made by the factory: the home of one video
// engine.
#ifndef CORE_JRTC_API_ENGINE_INTERFACE_H_
#define CORE_JRTC_API_ENGINE_INTERFACE_H_

namespace jrtc {

class VideoEngine;

class EngineInterface {
 public:
  // 0 on success, -1 on failure.
  virtual int Init() = 0;
  // Deletes every stream still alive.
  virtual void Terminate() = 0;
  // Never null; valid until the engine is handed back to the factory.
  virtual VideoEngine* GetVideoEngine() = 0;

 protected:
  virtual ~EngineInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_ENGINE_INTERFACE_H_
