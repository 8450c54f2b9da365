/*
 * Routes microphone frames out through send channels and mixes playout channels into the device's
 * output. A captured frame goes through OnCapturedFrame: it is processed in place, metered, then
 * handed to the send channels. In the other direction Mix sums the playout channels, clamps the
 * sum and shows the result to the processing as the echo reference. Both paths, like the calls
 * that work on one channel, hold lock_ only to copy shared pointers out of the tables and then use
 * the channels unlocked. A channel deleted meanwhile therefore stays allocated until its last user
 * lets go.
 */
#include "core/jrtc/voice/voice_engine_impl.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/rand_util.h"
#include "base/time.h"

namespace jrtc {
namespace {

// The cast keeps the low 32 bits, so the value wraps to 0 after 2^32 ms, about 49.7 days. Compare
// two timestamps by unsigned subtraction, not by order.
uint32_t EngineTimestampMs() {
  return static_cast<uint32_t>(
      base::TimeTicks::Now().since_origin().InMilliseconds());
}

}  // namespace

std::unique_ptr<VoiceEngine> VoiceEngine::Create(const Options& options) {
  return std::make_unique<VoiceEngineImpl>(options);
}

// The monitor is given a pointer to meter_ and the devices are given this engine as their client,
// so neither may outlive it. processing_ is null when the processing library cannot start, and the
// engine then runs without it.
VoiceEngineImpl::VoiceEngineImpl(const Options& options)
    : processing_(VoiceProcessing::Create()),
      monitor_(std::make_unique<VoiceLevelMonitor>(&meter_)),
      devices_(std::make_unique<VoiceDevices>(options.audio_manager, this)) {}

VoiceEngineImpl::~VoiceEngineImpl() {
  // Devices first: no capture or playout runs into the channels after this.
  devices_.reset();
  // The monitor's destructor ends its thread, so no level report runs while the channels are shut
  // down.
  monitor_.reset();
  std::map<int, std::shared_ptr<SendChannel>> send;
  std::map<int, std::shared_ptr<PlayoutChannel>> playout;
  {
    // The tables are emptied under the lock but the channels are shut down after it is released,
    // so Shutdown never runs with lock_ held.
    base::AutoLock lock(lock_);
    send.swap(send_channels_);
    playout.swap(playout_channels_);
    receive_channels_.clear();
  }
  for (auto& [handle, channel] : send)
    channel->Shutdown();
  for (auto& [handle, channel] : playout)
    channel->Shutdown();
}

AudioDeviceInterface* VoiceEngineImpl::GetDeviceInterface() {
  return devices_.get();
}

// Null when the processing could not be created; callers must check.
AudioProcessingInterface* VoiceEngineImpl::GetProcessingInterface() {
  return processing_.get();
}

AudioCodecInterface* VoiceEngineImpl::GetCodecInterface() {
  return &codecs_;
}

AudioMonitor* VoiceEngineImpl::GetMonitorInterface() {
  return monitor_.get();
}

// Both directions are switched even if the first one fails, so -1 can mean that one of them did
// change.
int VoiceEngineImpl::SetAudioDeviceActive(bool active) {
  const int recording = devices_->SetRecordingActive(active);
  const int playout = devices_->SetPlayoutActive(active);
  return recording == 0 && playout == 0 ? 0 : -1;
}

int VoiceEngineImpl::SetPlayoutActive(bool active) {
  return devices_->SetPlayoutActive(active);
}

// Send and playout channels draw from one sequence, so a handle is in at most one of the two
// tables. That is why the filter and sink calls can try one table and then the other. The first
// handle is 1, the next 2, even if channel 1 has been deleted by then.
int VoiceEngineImpl::NextHandle() {
  // Handles are not reused soon: a late call with an old handle finds
  // nothing rather than another channel.
  while (next_handle_ <= 0 || send_channels_.count(next_handle_) ||
         playout_channels_.count(next_handle_)) {
    next_handle_ = next_handle_ <= 0 ? 1 : next_handle_ + 1;
  }
  return next_handle_++;
}

int VoiceEngineImpl::CreateSendChannel(int* channel,
                                       VoiceTransport* transport) {
  if (!channel)
    return -1;
  // Held from choosing the handle to storing the channel: NextHandle reads both tables, and two
  // creators must not get the same number.
  base::AutoLock lock(lock_);
  const int handle = NextHandle();
  send_channels_[handle] =
      std::make_shared<SendChannel>(handle, transport, &codecs_, &meter_,
                                    static_cast<uint32_t>(base::RandUint64()));
  meter_.AddChannel(handle);
  *channel = handle;
  return 0;
}

int VoiceEngineImpl::DeleteSendChannel(int channel) {
  std::shared_ptr<SendChannel> removed;
  {
    base::AutoLock lock(lock_);
    auto it = send_channels_.find(channel);
    if (it == send_channels_.end())
      return -1;
    // The table's reference is moved out, so from here new lookups fail, while a thread that
    // copied the pointer earlier can finish its call on a live object. Shutdown then runs without
    // lock_ and cannot block other channels' lookups.
    removed = std::move(it->second);
    send_channels_.erase(it);
  }
  meter_.RemoveChannel(channel);
  removed->Shutdown();
  return 0;
}

int VoiceEngineImpl::SetSendInput(int channel,
                                  bool on,
                                  AudioSourceInterface* source) {
  std::shared_ptr<SendChannel> send = FindSend(channel);
  if (!send)
    return -1;
  send->SetInput(on, source);
  return 0;
}

int VoiceEngineImpl::CreateReceiveChannel(int* channel) {
  if (!channel)
    return -1;
  base::AutoLock lock(lock_);
  const int handle = NextHandle();
  auto receive = std::make_shared<ReceiveChannel>(handle, &meter_);
  // The raw pointer is stored before the move empties the local one. The two entries share a
  // handle and must be added and erased together, as playout_channels_ holds the owning reference.
  receive_channels_[handle] = receive.get();
  playout_channels_[handle] = std::move(receive);
  meter_.AddChannel(handle);
  *channel = handle;
  return 0;
}

int VoiceEngineImpl::CreateMixerSourceChannel(
    int* channel,
    AudioMixerSourceInterface* source) {
  // A mixer-source channel goes into playout_channels_ alone, so DeliverPacket returns -1 for its
  // handle.
  if (!channel || !source)
    return -1;
  base::AutoLock lock(lock_);
  const int handle = NextHandle();
  playout_channels_[handle] =
      std::make_shared<MixerSourceChannel>(handle, &meter_, source);
  meter_.AddChannel(handle);
  *channel = handle;
  return 0;
}

int VoiceEngineImpl::DeleteReceiveChannel(int channel) {
  std::shared_ptr<PlayoutChannel> removed;
  {
    base::AutoLock lock(lock_);
    auto it = playout_channels_.find(channel);
    if (it == playout_channels_.end())
      return -1;
    removed = std::move(it->second);
    playout_channels_.erase(it);
    // Does nothing for a mixer-source channel. For a receive channel it must happen under the same
    // lock as the erase above, or DeliverPacket could find a pointer without an owner.
    receive_channels_.erase(channel);
  }
  meter_.RemoveChannel(channel);
  removed->Shutdown();
  return 0;
}

// Returns a counted reference, not a raw pointer, so the channel outlives the lock even if it is
// deleted during the caller's work.
std::shared_ptr<SendChannel> VoiceEngineImpl::FindSend(int channel) {
  base::AutoLock lock(lock_);
  auto it = send_channels_.find(channel);
  return it == send_channels_.end() ? nullptr : it->second;
}

std::shared_ptr<PlayoutChannel> VoiceEngineImpl::FindPlayout(int channel) {
  base::AutoLock lock(lock_);
  auto it = playout_channels_.find(channel);
  return it == playout_channels_.end() ? nullptr : it->second;
}

// Volume applies to playout only; the handle of a send channel gives -1.
int VoiceEngineImpl::SetChannelVolume(int channel, float gain) {
  std::shared_ptr<PlayoutChannel> playout = FindPlayout(channel);
  if (!playout)
    return -1;
  playout->SetVolume(gain);
  return 0;
}

int VoiceEngineImpl::DeliverPacket(int channel,
                                   const uint8_t* data,
                                   size_t size) {
  std::shared_ptr<PlayoutChannel> keep;
  ReceiveChannel* receive = nullptr;
  {
    base::AutoLock lock(lock_);
    auto it = receive_channels_.find(channel);
    if (it == receive_channels_.end() || !data)
      return -1;
    receive = it->second;
    // This reference keeps the receive channel alive once the lock is released; the raw pointer
    // alone would dangle if another thread deleted the channel during delivery. The lookup adds no
    // entry, since each receive handle is also in playout_channels_.
    keep = playout_channels_[channel];
  }
  return receive->DeliverPacket(data, size);
}

int VoiceEngineImpl::SetChannelFilter(int channel,
                                      AudioFilterInterface* filter) {
  if (std::shared_ptr<SendChannel> send = FindSend(channel)) {
    send->SetFilter(filter);
    return 0;
  }
  if (std::shared_ptr<PlayoutChannel> playout = FindPlayout(channel)) {
    playout->SetFilter(filter);
    return 0;
  }
  return -1;
}

int VoiceEngineImpl::AddChannelSink(int channel, AudioSinkInterface* sink) {
  if (!sink)
    return -1;
  if (std::shared_ptr<SendChannel> send = FindSend(channel)) {
    send->AddSink(sink);
    return 0;
  }
  if (std::shared_ptr<PlayoutChannel> playout = FindPlayout(channel)) {
    playout->AddSink(sink);
    return 0;
  }
  return -1;
}

int VoiceEngineImpl::RemoveChannelSink(int channel, AudioSinkInterface* sink) {
  if (std::shared_ptr<SendChannel> send = FindSend(channel)) {
    send->RemoveSink(sink);
    return 0;
  }
  if (std::shared_ptr<PlayoutChannel> playout = FindPlayout(channel)) {
    playout->RemoveSink(sink);
    return 0;
  }
  return -1;
}

// Writes kVoiceDeviceFrames times |channels| samples, so |out| must have room for them. A refused
// argument returns 0 and leaves |out| unwritten, whereas 0 from Mix comes with a buffer of
// silence.
int VoiceEngineImpl::PullPlayout(int16_t* out, size_t channels) {
  if (!out || (channels != 1 && channels != 2))
    return 0;
  return Mix(out, kVoiceDeviceFrames, kVoiceDeviceRate, channels);
}

VoiceEngine::Delays VoiceEngineImpl::GetDelays() {
  Delays delays;
  delays.capture_ms = devices_->capture_delay_ms();
  // The playout delay is asked for only when the capture delay is known; a negative capture delay
  // gives -1 here too.
  delays.playout_ms = delays.capture_ms < 0 ? -1 : devices_->playout_delay_ms();
  std::vector<std::pair<int, std::shared_ptr<PlayoutChannel>>> receiving;
  {
    base::AutoLock lock(lock_);
    for (const auto& [channel, receive] : receive_channels_)
      receiving.emplace_back(channel, playout_channels_[channel]);
  }
  // Each channel's own lock, outside the engine's.
  for (const auto& [channel, playout] : receiving) {
    Delays::Receive receive;
    receive.channel = channel;
    // The downcast holds because these handles came from receive_channels_, whose entries are all
    // created as ReceiveChannel.
    static_cast<ReceiveChannel*>(playout.get())
        ->GetDepth(&receive.start_up_ms, &receive.held_ms);
    delays.receive.push_back(receive);
  }
  return delays;
}

void VoiceEngineImpl::PushMicrophone(const int16_t* data,
                                     size_t frames,
                                     int sample_rate,
                                     size_t channels) {
  if (!data || frames * channels > kMaxVoiceFrameSamples)
    return;
  // Processing changes samples in place, so the caller's const data is copied first. The limit
  // counts samples, not frames: 960 stereo frames make 1920 and pass, 961 do not.
  std::vector<int16_t> frame(data, data + frames * channels);
  OnCapturedFrame(frame.data(), frames, sample_rate, channels, 0);
}

void VoiceEngineImpl::OnCapturedFrame(int16_t* data,
                                      size_t frames,
                                      int sample_rate,
                                      size_t channels,
                                      int delay_ms) {
  // The result is ignored on purpose of the flow below: a frame in a format the processing refuses
  // is still metered and sent, unprocessed.
  if (processing_)
    processing_->ProcessCapture(data, frames, sample_rate, channels, delay_ms);
  // Measured after processing, so the reported microphone level is that of the audio handed to the
  // channels.
  meter_.NoteMicrophone(PeakLevel(data, frames * channels));
  std::vector<std::shared_ptr<SendChannel>> channels_now;
  {
    base::AutoLock lock(lock_);
    for (auto& [handle, channel] : send_channels_)
      channels_now.push_back(channel);
  }
  // Taken once, so every channel stamps this frame with the same time.
  const uint32_t timestamp = EngineTimestampMs();
  for (auto& channel : channels_now)
    channel->OnMicrophoneFrame(data, frames, sample_rate, channels, timestamp);
}

void VoiceEngineImpl::MixPlayout(int16_t* out,
                                 size_t frames,
                                 int sample_rate,
                                 size_t channels) {
  Mix(out, frames, sample_rate, channels);
}

int VoiceEngineImpl::Mix(int16_t* out,
                         size_t frames,
                         int sample_rate,
                         size_t channels) {
  std::vector<std::shared_ptr<PlayoutChannel>> channels_now;
  {
    base::AutoLock lock(lock_);
    for (auto& [handle, channel] : playout_channels_)
      channels_now.push_back(channel);
  }
  // The sum is kept in 32 bits so that loud channels add up without wrapping. With no channel
  // playing, the zeros become silence in |out|.
  mix_.assign(frames * channels, 0);
  const uint32_t timestamp = EngineTimestampMs();
  int played = 0;
  for (auto& channel : channels_now) {
    if (channel->MixInto(sample_rate, channels, frames, timestamp, &mix_))
      ++played;
  }
  // Two channels at 30000 and 10000 sum to 40000, which is written as 32767; a plain cast would
  // wrap it to -25536.
  for (size_t i = 0; i < mix_.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp(mix_[i], -32768, 32767));
  // The echo canceller needs what is really played, so it gets the clamped mix and not the single
  // channels.
  if (processing_)
    processing_->AnalyzeRender(out, frames, sample_rate, channels);
  return played;
}

}  // namespace jrtc
