// vv::VVEngine: the engine root. It owns one media-library engine object
// (terminated and handed back to the factory when the root dies) and the
// process's device monitor. The video and voice engines made from a root
// keep a plain pointer to its engine object, so a root outlives them, and
// the media engine outlives the root.
//
// Lives on the thread that made it (the device monitor's listeners hear of
// changes through that thread's system-monitor events).
#ifndef CORE_VV_VV_ENGINE_H_
#define CORE_VV_VV_ENGINE_H_

#include <memory>

#include "base/sequence_checker.h"
#include "core/vv/device_monitor.h"
#include "core/vv/rtc/factory.h"

namespace vv {

class VVEngineInterface {
 public:
  virtual ~VVEngineInterface() = default;
  // The media-library engine object the video and voice engines run over.
  virtual rtc::EngineInterface* GetJRtcEngine() const = 0;
};

class VVEngine : public VVEngineInterface {
 public:
  // Takes `engine`, made by `factory` and already initialised.
  VVEngine(rtc::FactoryInterface* factory, rtc::EngineInterface* engine);
  VVEngine(const VVEngine&) = delete;
  VVEngine& operator=(const VVEngine&) = delete;
  ~VVEngine() override;

  rtc::EngineInterface* GetJRtcEngine() const override { return engine_; }

 private:
  rtc::FactoryInterface* const factory_;
  rtc::EngineInterface* engine_;
  std::unique_ptr<DeviceMonitor> device_monitor_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace vv

#endif  // CORE_VV_VV_ENGINE_H_
