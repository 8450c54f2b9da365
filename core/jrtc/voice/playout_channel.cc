/*
 * Makes one channel's part of each 10 ms mix. MixInto() pulls a frame through GetFrame(), passes
 * it to the filter and then the sinks, notes its peak, converts it, and adds samples from |ready_|
 * to the mix. The lock is held for all of this, so setters and packet delivery wait for a frame in
 * progress, and GetFrame() runs with the lock already taken.
 */
#include "core/jrtc/voice/playout_channel.h"

#include <algorithm>
#include <cmath>

namespace jrtc {

PlayoutChannel::PlayoutChannel(int id, AudioLevelMeter* meter)
    : id_(id), meter_(meter) {}

// After an explicit Shutdown() this finds no sinks left, so OnClose() is not sent twice. The
// derived part is already destroyed here, so mixing has to have ended before deletion starts.
PlayoutChannel::~PlayoutChannel() {
  Shutdown();
}

void PlayoutChannel::Shutdown() {
  // The sinks are moved out under the lock and told after it is released, so OnClose() may call
  // back into the channel without blocking on it.
  std::vector<AudioSinkInterface*> sinks;
  {
    base::AutoLock lock(lock_);
    sinks.swap(sinks_);
    filter_ = nullptr;
    shut_down_ = true;
  }
  for (AudioSinkInterface* sink : sinks)
    sink->OnClose();
}

void PlayoutChannel::SetVolume(float gain) {
  base::AutoLock lock(lock_);
  // Clamping would let a NaN through, so a gain that is not finite falls back to unchanged volume.
  volume_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 10.0f) : 1.0f;
}

void PlayoutChannel::SetFilter(AudioFilterInterface* filter) {
  base::AutoLock lock(lock_);
  filter_ = filter;
}

void PlayoutChannel::AddSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  // A sink held twice would receive each frame twice.
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

// Takes the lock that MixInto() holds while calling sinks, so no OnData() reaches |sink| from here
// once this returns.
void PlayoutChannel::RemoveSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

bool PlayoutChannel::MixInto(int rate,
                             size_t channels,
                             size_t frames,
                             uint32_t timestamp_ms,
                             std::vector<int32_t>* mix) {
  base::AutoLock lock(lock_);
  if (shut_down_)
    return false;
  GetFrame(&frame_);
  const size_t count = frame_.samples.size();
  // The backlog goes too; otherwise its old samples would be heard when the channel starts again.
  if (frame_.muted || count == 0 || count > kMaxVoiceFrameSamples) {
    meter_->NoteChannel(id_, 0);
    ready_.clear();
    return false;
  }
  const size_t frame_frames = frame_.samples_per_channel();
  if (filter_) {
    filter_->Filter(frame_.samples.data(), frame_frames, frame_.sample_rate_hz,
                    frame_.channels);
  }
  for (AudioSinkInterface* sink : sinks_) {
    sink->OnData(frame_.samples.data(), frame_frames, frame_.sample_rate_hz,
                 frame_.channels, timestamp_ms);
  }
  // Measured after the filter but before the volume, so turning a channel down does not change its
  // reported level.
  meter_->NoteChannel(id_, PeakLevel(frame_.samples.data(), count));
  converted_.clear();
  if (!converter_.Convert(frame_.samples.data(), frame_frames,
                          frame_.sample_rate_hz, frame_.channels, rate,
                          channels, &converted_)) {
    return false;
  }
  ready_.insert(ready_.end(), converted_.begin(), converted_.end());
  const size_t wanted = frames * channels;
  // The resampler may give a few frames more or less per call; a little
  // backlog is kept, never more than one frame.
  while (ready_.size() > 2 * wanted)
    ready_.pop_front();
  // With 480 stereo frames wanted, |ready_| holds at most 1920 samples here and 960 stay behind.
  // If it holds fewer than wanted, the rest of |mix| is left as it was.
  const size_t take = std::min(wanted, ready_.size());
  // The sum is 32 bits wide because a gain of 10 can take one sample to 327670, and other channels
  // add to the same place.
  for (size_t i = 0; i < take; ++i)
    (*mix)[i] += static_cast<int32_t>(std::lround(ready_[i] * volume_));
  ready_.erase(ready_.begin(),
               ready_.begin() + static_cast<std::ptrdiff_t>(take));
  return true;
}

ReceiveChannel::ReceiveChannel(int id, AudioLevelMeter* meter)
    : PlayoutChannel(id, meter) {}

ReceiveChannel::~ReceiveChannel() = default;

int ReceiveChannel::DeliverPacket(const uint8_t* data, size_t size) {
  base::AutoLock lock(lock_);
  const JitterInsertResult result = jitter_buffer_.InsertPacket(data, size);
  // kDropped counts as taken: this packet was queued, and an older one made room for it.
  return result == JitterInsertResult::kOk ||
                 result == JitterInsertResult::kDropped ||
                 result == JitterInsertResult::kEvent
             ? 0
             : -1;
}

JitterBufferStats ReceiveChannel::stats() {
  base::AutoLock lock(lock_);
  return jitter_buffer_.stats();
}

void ReceiveChannel::GetDepth(int* start_up_ms, int* held_ms) {
  base::AutoLock lock(lock_);
  *start_up_ms = jitter_buffer_.target_delay_ms();
  *held_ms = jitter_buffer_.held_ms();
}

void ReceiveChannel::GetFrame(AudioFrame* frame) {
  jitter_buffer_.GetAudio(frame);
}

MixerSourceChannel::MixerSourceChannel(int id,
                                       AudioLevelMeter* meter,
                                       AudioMixerSourceInterface* source)
    : PlayoutChannel(id, meter), source_(source) {}

MixerSourceChannel::~MixerSourceChannel() = default;

void MixerSourceChannel::GetFrame(AudioFrame* frame) {
  // The source's format is known only after the call, so the buffer has the largest size allowed.
  // Zeroing it keeps the previous frame from being heard again if the source writes less than it
  // announces.
  buffer_.assign(kMaxVoiceFrameSamples, 0);
  int rate = 0;
  size_t channels = 0;
  bool muted = true;
  source_->GetAudioFrame(buffer_.data(), &rate, &channels, &muted);
  // The rate's range is tested first, so a negative rate is not cast to an unsigned size. The last
  // test keeps the copy below inside the buffer: 44100 Hz stereo takes 441 * 2 = 882 samples.
  frame->muted =
      muted || rate < 8000 || rate > 96000 ||
      (channels != 1 && channels != 2) ||
      static_cast<size_t>(rate) / 100 * channels > kMaxVoiceFrameSamples;
  frame->concealed = false;
  if (frame->muted) {
    frame->samples.clear();
    return;
  }
  frame->sample_rate_hz = rate;
  frame->channels = channels;
  frame->samples.assign(
      buffer_.begin(),
      buffer_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(rate) /
                                                    100 * channels));
}

}  // namespace jrtc
