#include "core/vv/voice/tests/support/voice_test_engine.h"

#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/vv/jrtc_library/jrtc_voice.h"

namespace vv::test {

VoiceTestEngine::VoiceTestEngine(media::AudioManager* audio_manager) {
  jrtc::VoiceEngine::Options options;
  options.audio_manager = audio_manager;
  voice_ = std::make_unique<JrtcVoice>(jrtc::VoiceEngine::Create(options));
}

VoiceTestEngine::~VoiceTestEngine() = default;

int VoiceTestEngine::Init() {
  return 0;
}

void VoiceTestEngine::Terminate() {}

rtc::VideoEngine* VoiceTestEngine::GetVideoEngine() {
  return nullptr;
}

rtc::VoiceInterface* VoiceTestEngine::GetVoiceInterface() {
  return voice_.get();
}

jrtc::VoiceEngine* VoiceTestEngine::jrtc_engine() const {
  return voice_->jrtc_engine();
}

void VoiceTestEngine::PushMicrophoneTone(double hz, double dbfs) {
  constexpr size_t kFrames = 480;
  const std::vector<int16_t> tone =
      jrtc::test::MakeTone(hz, dbfs, 48000, 1, kFrames, tone_position_);
  tone_position_ += kFrames;
  jrtc_engine()->PushMicrophone(tone.data(), kFrames, 48000, 1);
}

std::vector<int16_t> VoiceTestEngine::PullPlayout() {
  std::vector<int16_t> out(960);
  jrtc_engine()->PullPlayout(out.data(), 2);
  return out;
}

}  // namespace vv::test
