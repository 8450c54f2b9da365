/*
 * Connects the voice module's two events to the registered observers. The constructor binds both
 * handlers through weak pointers and hands them over in a table; from then on an event changes
 * threads, lands in its handler and goes out through the observer list. List changes and handlers
 * check that they run on one sequence, which is why the list is used here without a lock.
 */
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"

#include "base/logging.h"
#include "meeting/conference/client/voice/voice_callbacks.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_voice_level_scale.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_thread_binding.h"

namespace conf {

ConfAudioWrapper::ConfAudioWrapper(Voice* voice) : voice_(voice) {
  DCHECK(voice_);
  VoiceCallbacks callbacks;
  callbacks.device_changed = BindToWrapperThread(
      &ConfAudioWrapper::HandleDeviceChanged, weak_factory_.GetWeakPtr());
  callbacks.levels = BindToWrapperThread(&ConfAudioWrapper::HandleLevels,
                                         weak_factory_.GetWeakPtr());
  // The module keeps its own copy of the table.
  voice_->SetCallbacks(callbacks);
}

ConfAudioWrapper::~ConfAudioWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  voice_->SetCallbacks(VoiceCallbacks());
}

int ConfAudioWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfAudioWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

void ConfAudioWrapper::HandleDeviceChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Notify(&Observer::OnAudioDeviceChanged);
}

void ConfAudioWrapper::HandleLevels(const std::string& speaker,
                                    const Levels& levels) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The levels arrive const, so a copy is rescaled. Accounts and their order stay as they were;
  // only the numbers change.
  Levels shown = levels;
  for (auto& [account, level] : shown)
    level = ShownVoiceLevel(level);
  observers_.Notify(&Observer::OnVoiceSignalLevel, speaker, shown);
}

}  // namespace conf
