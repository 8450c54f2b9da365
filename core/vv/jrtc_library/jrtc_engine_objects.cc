#include "core/vv/jrtc_library/jrtc_engine_objects.h"

#include <memory>

#include "base/lock.h"
#include "base/logging.h"
#include "core/jrtc/api/engine_interface.h"
#include "core/jrtc/api/factory_interface.h"
#include "core/jrtc/api/video_engine.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/vv/jrtc_library/jrtc_voice.h"
#include "media/audio/audio_manager.h"

namespace vv {

namespace {

class JrtcVideoEngine : public rtc::VideoEngine {
 public:
  explicit JrtcVideoEngine(jrtc::EngineInterface* engine) : engine_(engine) {}

  // The jrtc engine object hands out its video engine at every use.
  int SetUp(int value) override {
    return engine_->GetVideoEngine()->SetUp(value);
  }

 private:
  jrtc::EngineInterface* const engine_;
};

class JrtcEngine : public rtc::EngineInterface {
 public:
  explicit JrtcEngine(jrtc::EngineInterface* engine)
      : engine_(engine), video_engine_(engine) {}
  ~JrtcEngine() override = default;

  int Init() override { return engine_->Init(); }
  void Terminate() override { engine_->Terminate(); }
  rtc::VideoEngine* GetVideoEngine() override { return &video_engine_; }

  // jrtc keeps its voice engine apart from the engine object: the first ask
  // makes one over the process's audio manager (none: an engine without
  // devices).
  rtc::VoiceInterface* GetVoiceInterface() override {
    base::AutoLock lock(voice_lock_);
    if (!voice_) {
      jrtc::VoiceEngine::Options options;
      options.audio_manager = media::AudioManager::Get();
      voice_ = std::make_unique<JrtcVoice>(jrtc::VoiceEngine::Create(options));
    }
    return voice_.get();
  }

  jrtc::EngineInterface*& jrtc_engine() { return engine_; }

 private:
  jrtc::EngineInterface* engine_;
  JrtcVideoEngine video_engine_;
  base::Lock voice_lock_;
  std::unique_ptr<JrtcVoice> voice_;
};

}  // namespace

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
