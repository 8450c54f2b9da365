// The media library's factory and engine objects seen through the media
// engine's interfaces: each wrapper owns (or, for the video engine, borrows)
// the jrtc object behind it and forwards every call unchanged.
//
// A factory and the engines it makes are driven from the media engine's
// thread, as the jrtc objects underneath expect.
#ifndef CORE_VV_JRTC_LIBRARY_JRTC_ENGINE_OBJECTS_H_
#define CORE_VV_JRTC_LIBRARY_JRTC_ENGINE_OBJECTS_H_

#include "core/vv/rtc/factory.h"

namespace jrtc {
class EngineInterface;
class FactoryInterface;
}  // namespace jrtc

namespace vv {

class JrtcFactory : public rtc::FactoryInterface {
 public:
  // Takes `factory` over; it goes back to jrtc in the destructor.
  explicit JrtcFactory(jrtc::FactoryInterface* factory);
  ~JrtcFactory() override;
  JrtcFactory(const JrtcFactory&) = delete;
  JrtcFactory& operator=(const JrtcFactory&) = delete;

  // The engine's camera module has no jrtc counterpart yet: a non-null one is
  // refused (-1) rather than silently dropped.
  int Init(rtc::VideoCaptureModuleInterface* camera_module,
           int arg1,
           int arg2,
           int arg3) override;
  void Uninit() override;
  rtc::EngineInterface* CreateEngine() override;
  void DeleteEngine(rtc::EngineInterface*& engine) override;

 private:
  jrtc::FactoryInterface* factory_;
};

}  // namespace vv

#endif  // CORE_VV_JRTC_LIBRARY_JRTC_ENGINE_OBJECTS_H_
