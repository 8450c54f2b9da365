#include "meeting/conference/common/engine/tests/support/voice_source_stub.h"

#include <utility>

namespace conf {

VoiceSourceStub::VoiceSourceStub(std::string name) : name_(std::move(name)) {}

VoiceSourceStub::~VoiceSourceStub() = default;

uint16_t VoiceSourceStub::GetId() {
  return 1;
}

vv::DeviceName VoiceSourceStub::GetDeviceName() {
  return {name_, name_};
}

vv::AudioFormat VoiceSourceStub::GetFormat() {
  return {48000, 2};
}

vv::AudioSourceInterface* VoiceSourceStub::GetAudioSource() {
  return nullptr;
}

void VoiceSourceStub::SetVolume(double volume) {
  volume_ = volume;
}

double VoiceSourceStub::GetVolume() {
  return volume_;
}

}  // namespace conf
