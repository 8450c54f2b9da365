#include "core/vv/jrtc_library/jrtc_engine_objects.h"

#include "base/logging.h"
#include "core/jrtc/api/engine_interface.h"
#include "core/jrtc/api/factory_interface.h"

namespace vv {

JrtcEngine::JrtcEngine(jrtc::EngineInterface* engine)
    : engine_(engine), video_engine_(engine) {}

JrtcEngine::~JrtcEngine() = default;

int JrtcEngine::Init() {
  return engine_->Init();
}

void JrtcEngine::Terminate() {
  engine_->Terminate();
}

rtc::VideoEngine* JrtcEngine::GetVideoEngine() {
  return &video_engine_;
}

JrtcFactory::JrtcFactory(jrtc::FactoryInterface* factory) : factory_(factory) {}

JrtcFactory::~JrtcFactory() {
  jrtc::FactoryInterface::Delete(factory_);
}

int JrtcFactory::Init(rtc::VideoCaptureModuleInterface* camera_module,
                      int arg1,
                      int arg2,
                      int arg3) {
  if (camera_module) {
    LOG(ERROR) << "jrtc takes no camera module from the media engine";
    return -1;
  }
  return factory_->Init(nullptr, arg1, arg2, arg3);
}

void JrtcFactory::Uninit() {
  factory_->Uninit();
}

rtc::EngineInterface* JrtcFactory::CreateEngine() {
  jrtc::EngineInterface* engine = factory_->CreateEngine();
  if (!engine)
    return nullptr;
  return new JrtcEngine(engine);
}

void JrtcFactory::DeleteEngine(rtc::EngineInterface*& engine) {
  if (engine) {
    auto* wrapper = static_cast<JrtcEngine*>(engine);
    factory_->DeleteEngine(wrapper->jrtc_engine());
    delete wrapper;
  }
  engine = nullptr;
}

}  // namespace vv
