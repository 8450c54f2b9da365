// What the voice module received of each remote voice: the units that
// arrived, those the parity repair rebuilt and the loss window.
#include <vector>

#include "meeting/conference/client/voice/client_voice_module_impl.h"

namespace conf {

std::vector<RemoteVoiceReceiveStats>
VoiceModuleImpl::GetRemoteVoiceReceiveStats() {
  base::AutoLock lock(lock_);
  std::vector<RemoteVoiceReceiveStats> all;
  all.reserve(remote_voices_.size());
  for (const auto& [id, voice] : remote_voices_) {
    RemoteVoiceReceiveStats stats;
    stats.account = voice->GetAccount();
    stats.stream_id = voice->stream_id();
    stats.counts = voice->receive_counts;
    const VoiceReceiveBuffer* buffer = voice->receive_buffer();
    stats.window_started = buffer->window_started();
    stats.window_base = buffer->window_base();
    stats.window_highest = buffer->highest();
    double loss = 0;
    if (buffer->LossRatio(&loss))
      stats.loss = loss;
    all.push_back(std::move(stats));
  }
  return all;
}

}  // namespace conf
