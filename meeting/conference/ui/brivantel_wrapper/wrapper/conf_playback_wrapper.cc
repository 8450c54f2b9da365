#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_playback_wrapper.h"

#include "base/logging.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/playback_callbacks.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_callback_entry.h"

namespace conf {

ConfPlaybackWrapper::ConfPlaybackWrapper(Playback* playback)
    : playback_(playback) {
  DCHECK(playback_);
  // The module keeps its own copy of the table.
  playback_->SetCallbacks(MakeCallbacks());
}

ConfPlaybackWrapper::~ConfPlaybackWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  playback_->SetCallbacks(PlaybackCallbacks());
}

int ConfPlaybackWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfPlaybackWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

PlaybackCallbacks ConfPlaybackWrapper::MakeCallbacks() {
  const auto entry = [this](auto method) {
    return WrapperCallbackEntry(weak_factory_.GetWeakPtr(), &observers_,
                                method);
  };
  PlaybackCallbacks callbacks;
  callbacks.on_open_result = entry(&Observer::OnOpenResult);
  callbacks.on_play_result = entry(&Observer::OnPlayResult);
  callbacks.on_pause_result = entry(&Observer::OnPauseResult);
  callbacks.on_continue_result = entry(&Observer::OnContinueResult);
  callbacks.on_skip_result = entry(&Observer::OnSkipResult);
  callbacks.on_play_progress = entry(&Observer::OnPlayProgress);
  callbacks.on_play_complete = entry(&Observer::OnPlayComplete);
  callbacks.on_start_repair_result = entry(&Observer::OnStartRepairResult);
  callbacks.on_repair_result = entry(&Observer::OnRepairResult);
  callbacks.on_repair_progress = entry(&Observer::OnRepairProgress);
  return callbacks;
}

}  // namespace conf
