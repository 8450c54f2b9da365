/*
 * Turns captured or pushed PCM into RTP packets. Both entry points take lock_ and lead to
 * ProcessFrame, which filters a copy, shows it to the sinks and the level meter, and adds the
 * converted samples to pending_; EncodePending cuts these into encoder frames and Send packetizes
 * what goes out. This whole path, SendRtp included, runs with lock_ held, so filters, sinks and
 * transports must not call back into methods that take it. Detaching a source and closing sinks
 * happen after the lock is released.
 */
#include "core/jrtc/voice/send_channel.h"

#include <algorithm>
#include <utility>

#include "core/jrtc/voice/codecs/audio_codec_list.h"
#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/jrtc/voice/codecs/comfort_noise.h"

namespace jrtc {
namespace {

// Frames quieter than this (in -dBov) carry no voice.
constexpr uint8_t kSendVoiceThresholdDbov = 55;
// While silent, a comfort-noise update goes out every this many frames.
constexpr int kSendComfortNoiseEvery = 10;

}  // namespace

// The first sequence number and timestamp are derived from the SSRC: 0x00050001 starts the
// sequence at 5, and the timestamp product wraps modulo 2^32.
SendChannel::SendChannel(int id,
                         VoiceTransport* transport,
                         const AudioCodecSettings* codecs,
                         AudioLevelMeter* meter,
                         uint32_t ssrc)
    : id_(id),
      transport_(transport),
      codecs_(codecs),
      meter_(meter),
      packetizer_(ssrc, static_cast<uint16_t>(ssrc >> 16), ssrc * 2654435761u) {
}

SendChannel::~SendChannel() {
  Shutdown();
}

void SendChannel::Shutdown() {
  AudioSourceInterface* source = nullptr;
  std::vector<AudioSinkInterface*> sinks;
  {
    // Waits for a frame in progress; emptying the members here also makes a second call, such as
    // the destructor's, find nothing to detach or close.
    base::AutoLock lock(lock_);
    source = std::exchange(source_, nullptr);
    sinks.swap(sinks_);
    transport_ = nullptr;
    filter_ = nullptr;
    input_on_ = false;
  }
  if (source)
    source->SetSink(nullptr);
  for (AudioSinkInterface* sink : sinks)
    sink->OnClose();
}

void SendChannel::SetInput(bool on, AudioSourceInterface* source) {
  AudioSourceInterface* old = nullptr;
  {
    base::AutoLock lock(lock_);
    old = source_ == source ? nullptr : source_;
    input_on_ = on;
    source_ = on ? source : nullptr;
    // Leftover samples of the former input must not be joined to the new one's in one encoder
    // frame.
    pending_.clear();
  }
  // Outside the lock: a source may push from inside SetSink.
  if (old)
    old->SetSink(nullptr);
  if (on && source)
    source->SetSink(this);
}

bool SendChannel::takes_microphone() const {
  base::AutoLock lock(lock_);
  return input_on_ && !source_;
}

void SendChannel::SetFilter(AudioFilterInterface* filter) {
  base::AutoLock lock(lock_);
  filter_ = filter;
}

void SendChannel::AddSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

// Once this returns the sink gets no more frames, since the lock waits for one in progress;
// OnClose is not called.
void SendChannel::RemoveSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void SendChannel::OnMicrophoneFrame(const int16_t* data,
                                    size_t frames,
                                    int sample_rate,
                                    size_t channels,
                                    uint32_t timestamp_ms) {
  base::AutoLock lock(lock_);
  if (input_on_ && !source_)
    ProcessFrame(data, frames, sample_rate, channels, timestamp_ms);
}

void SendChannel::OnData(const int16_t* data,
                         size_t frames,
                         int sample_rate,
                         size_t channels,
                         uint32_t timestamp_ms) {
  base::AutoLock lock(lock_);
  if (input_on_ && source_)
    ProcessFrame(data, frames, sample_rate, channels, timestamp_ms);
}

void SendChannel::ProcessFrame(const int16_t* data,
                               size_t frames,
                               int sample_rate,
                               size_t channels,
                               uint32_t timestamp_ms) {
  const size_t count = frames * channels;
  if (!data || count == 0 || count > kMaxVoiceFrameSamples)
    return;
  frame_.assign(data, data + count);
  if (filter_)
    filter_->Filter(frame_.data(), frames, sample_rate, channels);
  for (AudioSinkInterface* sink : sinks_)
    sink->OnData(frame_.data(), frames, sample_rate, channels, timestamp_ms);
  meter_->NoteChannel(id_, PeakLevel(frame_.data(), count));

  const SendCodecSnapshot snapshot = codecs_->Snapshot();
  // A failed creation leaves encoder_ null, so the next frame tries again. Pending samples go
  // because they were converted to the former encoder's rate and channel count.
  if (!encoder_ || snapshot.version != snapshot_.version) {
    encoder_ = CreateAudioEncoder(snapshot.codec, snapshot.packet_time_ms);
    pending_.clear();
  }
  snapshot_ = snapshot;
  if (!encoder_)
    return;
  if (!converter_.Convert(frame_.data(), frames, sample_rate, channels,
                          encoder_->SampleRateHz(), encoder_->NumChannels(),
                          &pending_)) {
    return;
  }
  EncodePending();
}

// Encodes the full frames in pending_ and keeps the rest: with 20 ms frames at 8 kHz mono, 80 new
// samples wait and the next 80 complete a frame of 160.
void SendChannel::EncodePending() {
  const size_t frame_samples =
      encoder_->FrameSamplesPerChannel() * encoder_->NumChannels();
  // Kept apart from the sample count because the RTP clock may differ from the sample rate, as it
  // does for G.722.
  const uint32_t timestamps =
      static_cast<uint32_t>(encoder_->RtpTimestampsPerFrame());
  size_t offset = 0;
  while (pending_.size() - offset >= frame_samples) {
    const int16_t* pcm = pending_.data() + offset;
    offset += frame_samples;
    // Levels count downwards from full scale, so a larger value is quieter; exactly 55 is still
    // voice.
    if (snapshot_.vad &&
        ComfortNoiseLevel(pcm, frame_samples) > kSendVoiceThresholdDbov) {
      // No voice: nothing goes out but, now and then, the noise level.
      if (snapshot_.cn && silent_frames_ % kSendComfortNoiseEvery == 0) {
        // Reached for silent frames 0, 10, 20 and so on of a run; those that passed while comfort
        // noise was off count too.
        ComfortNoiseParameters noise;
        noise.level = ComfortNoiseLevel(pcm, frame_samples);
        const std::optional<CodecInst> cn = FindAudioCodec(CnCodecName());
        Send(static_cast<uint8_t>(cn->pltype), WriteComfortNoisePayload(noise),
             timestamps);
        packetizer_.Skip(0);  // the next speech starts a talk spurt
      } else {
        // Time passes without a packet: the timestamp moves on while the sequence number stays, so
        // a receiver sees a pause rather than a loss.
        packetizer_.Skip(timestamps);
      }
      ++silent_frames_;
      continue;
    }
    silent_frames_ = 0;
    if (!encoder_->Encode(pcm, &payload_))
      continue;
    Send(static_cast<uint8_t>(snapshot_.codec.pltype), payload_, timestamps);
  }
  pending_.erase(pending_.begin(),
                 pending_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void SendChannel::Send(uint8_t payload_type,
                       const std::vector<uint8_t>& payload,
                       uint32_t timestamps) {
  if (!packetizer_.Packetize(payload_type, payload.data(), payload.size(),
                             timestamps, &packet_)) {
    return;
  }
  if (transport_) {
    VoicePacketOptions options;
    options.value = static_cast<int32_t>(packetizer_.next_sequence_number());
    transport_->SendRtp(0, packet_.data(), packet_.size(), options);
  }
}

}  // namespace jrtc
