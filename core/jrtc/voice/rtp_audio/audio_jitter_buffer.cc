/*
 * Puts received RTP audio in timestamp order and gives out one 10 ms frame per GetAudio() call.
 * InsertPacket() files payloads in |packets_| under unwrapped timestamps; after the start-up wait,
 * Fill() decodes due packets into |pcm_| and makes up audio for gaps. |next_timestamp_| is the RTP
 * time of the next audio to be added to |pcm_|, and moving it against the samples is what changes
 * the delay. Nothing here takes a lock, so callers have to keep the calls apart.
 */
#include "core/jrtc/voice/rtp_audio/audio_jitter_buffer.h"

#include <algorithm>
#include <cmath>

#include "base/default_tick_clock.h"

#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/voice/codecs/audio_codec_list.h"
#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/jrtc/voice/codecs/codec_inst.h"
#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"

namespace jrtc {
namespace {

// Held audio beyond the target delay by more than this is dropped, oldest
// first, so a sender whose clock runs fast cannot grow the delay for ever.
constexpr int kJitterMaxExcessMs = 500;

// Made-up audio this long before a packet means it starts a talk spurt
// (longer than a lost packet or two leave).
constexpr int kTalkSpurtSilenceMs = 100;

bool IsPayloadNamed(const CodecInst& inst, const char* name) {
  return CodecInstName(inst) == name;
}

}  // namespace

AudioJitterBuffer::AudioJitterBuffer(int target_delay_ms,
                                     const base::TickClock* clock)
    : target_delay_ms_(std::clamp(target_delay_ms, 0, 1000)),
      delay_(clock ? clock : base::DefaultTickClock::GetInstance()) {}

AudioJitterBuffer::~AudioJitterBuffer() = default;

void AudioJitterBuffer::SetEventCallback(EventCallback callback) {
  event_callback_ = std::move(callback);
}

// Drops all that belongs to the old timeline and waits out the start-up delay again. The decoders,
// the current format and the counters stay.
void AudioJitterBuffer::Restart() {
  packets_.clear();
  pcm_.clear();
  timestamp_unwrapper_.Reset();
  playing_ = false;
  waited_ms_ = 0;
  comfort_noise_ = false;
  concealed_run_ = 0;
  newest_timestamp_.reset();
  newest_sequence_.reset();
  delay_.Reset();
  ++stats_.restarts;
}

// Decoders are created on first use and kept by payload type, so returning to an earlier codec
// finds its decoder again. A failed creation is not stored and is tried again next time.
AudioDecoder* AudioJitterBuffer::DecoderFor(uint8_t payload_type) {
  auto it = decoders_.find(payload_type);
  if (it != decoders_.end())
    return it->second.get();
  const std::optional<CodecInst> inst =
      FindAudioCodecByPayloadType(payload_type);
  if (!inst)
    return nullptr;
  std::unique_ptr<AudioDecoder> decoder = CreateAudioDecoder(*inst);
  AudioDecoder* raw = decoder.get();
  if (raw)
    decoders_[payload_type] = std::move(decoder);
  return raw;
}

// The RTP clock may differ from the sample rate: with audio at 16 kHz and a clock of 8 kHz, 160
// samples are 80 timestamp units.
int64_t AudioJitterBuffer::SamplesToTimestamps(size_t samples) const {
  return static_cast<int64_t>(samples) * format_.rtp_rate_hz /
         format_.sample_rate_hz;
}

size_t AudioJitterBuffer::TimestampsToSamples(int64_t timestamps) const {
  // A negative distance would turn into a huge unsigned count.
  if (timestamps <= 0)
    return 0;
  return static_cast<size_t>(timestamps * format_.sample_rate_hz /
                             format_.rtp_rate_hz);
}

JitterInsertResult AudioJitterBuffer::InsertPacket(const uint8_t* data,
                                                   size_t size) {
  RtpHeader header;
  if (ParseRtpHeader(data, size, &header) != RtpParseResult::kOk) {
    ++stats_.packets_discarded;
    return JitterInsertResult::kBadRtp;
  }
  // The subtraction is unsigned, so it depends on a kOk result meaning that header and padding fit
  // within |size|.
  const size_t payload_size = size - header.header_size - header.padding_size;
  if (payload_size > kMaxAudioRtpPayloadSize) {
    ++stats_.packets_discarded;
    return JitterInsertResult::kTooLarge;
  }
  const uint8_t* payload = data + header.header_size;
  const std::optional<CodecInst> inst =
      FindAudioCodecByPayloadType(header.payload_type);
  if (!inst) {
    ++stats_.packets_discarded;
    return JitterInsertResult::kUnknownPayload;
  }
  // Events go to the callback at once and return before the timeline is touched, so they neither
  // wait in the queue nor affect the playout delay.
  if (IsPayloadNamed(*inst, DtmfCodecName())) {
    DtmfEvent event;
    if (!ParseDtmfEvent(payload, payload_size, &event)) {
      ++stats_.packets_discarded;
      return JitterInsertResult::kBadRtp;
    }
    if (event_callback_)
      event_callback_(event, header.timestamp);
    return JitterInsertResult::kEvent;
  }
  // Comfort noise is let through without a decoder because the generator, not a decoder, turns it
  // into sound.
  if (!IsPayloadNamed(*inst, CnCodecName()) &&
      !DecoderFor(header.payload_type)) {
    ++stats_.packets_discarded;
    return JitterInsertResult::kUnknownPayload;
  }
  ++stats_.packets_received;
  // The first audio packet sets the format, since the calculations below need its RTP clock rate.
  // A comfort noise packet cannot do this, as it has no decoder to ask.
  if (!decoder_payload_type_ && !IsPayloadNamed(*inst, CnCodecName()))
    SwitchDecoder(header.payload_type, DecoderFor(header.payload_type));

  const int64_t max_jump =
      static_cast<int64_t>(kMaxJumpMs) * format_.rtp_rate_hz / 1000;
  // Peeking leaves the unwrapper as it was, so a jump can be found before this timestamp becomes
  // part of its state.
  int64_t timestamp = timestamp_unwrapper_.PeekUnwrap(header.timestamp);
  // Before playout the oldest held packet is the reference. With none held the packet is compared
  // with itself and cannot count as a jump.
  const int64_t reference =
      playing_ ? next_timestamp_
               : (packets_.empty() ? timestamp : packets_.begin()->first);
  if (timestamp - reference > max_jump || reference - timestamp > max_jump) {
    // The sender restarted or jumped: start over from this packet.
    Restart();
    // The reset unwrapper has a new base, so the value from before the restart no longer applies.
    timestamp = timestamp_unwrapper_.PeekUnwrap(header.timestamp);
  }
  timestamp_unwrapper_.Unwrap(header.timestamp);

  // True when nothing seems lost just before this packet. The cast makes 0 follow 65535, and the
  // test has to run before |newest_sequence_| is updated below.
  const bool follows_silence =
      header.marker ||
      (newest_sequence_ &&
       header.sequence_number == static_cast<uint16_t>(*newest_sequence_ + 1));
  if (!newest_sequence_ ||
      IsNewerSequenceNumber(header.sequence_number, *newest_sequence_)) {
    newest_sequence_ = header.sequence_number;
  }
  // Runs before the late test for two reasons: late packets also count in the delay estimate, and
  // a move at a talk spurt may set |next_timestamp_| back far enough for this packet to be in
  // time.
  if (playing_) {
    delay_.OnArrival(HeadroomMs(timestamp));
    MoveAtTalkSpurt(follows_silence);
  }
  if (playing_ && timestamp < next_timestamp_) {
    ++stats_.packets_late;
    return JitterInsertResult::kLate;
  }
  // Checked before the size limit, so a duplicate cannot push out a held packet.
  if (packets_.count(timestamp)) {
    ++stats_.packets_discarded;
    return JitterInsertResult::kDuplicate;
  }
  JitterInsertResult result = JitterInsertResult::kOk;
  // The oldest packet makes room and the new one is still queued; kDropped reports the loss of the
  // former.
  if (packets_.size() >= kMaxPackets) {
    packets_.erase(packets_.begin());
    ++stats_.packets_discarded;
    result = JitterInsertResult::kDropped;
  }
  packets_.emplace(
      timestamp, Packet{header.payload_type, header.sequence_number,
                        std::vector<uint8_t>(payload, payload + payload_size)});
  if (!newest_timestamp_ || timestamp > *newest_timestamp_)
    newest_timestamp_ = timestamp;
  return result;
}

void AudioJitterBuffer::SwitchDecoder(uint8_t payload_type,
                                      AudioDecoder* decoder) {
  // The usual case of an unchanged codec ends here and leaves |pcm_| alone.
  if (decoder_payload_type_ == payload_type)
    return;
  decoder_ = decoder;
  decoder_payload_type_ = payload_type;
  Format format;
  format.sample_rate_hz = decoder->SampleRateHz();
  format.rtp_rate_hz = decoder->RtpTimestampRateHz();
  format.channels = decoder->NumChannels();
  if (format.sample_rate_hz != format_.sample_rate_hz ||
      format.channels != format_.channels) {
    pcm_.clear();  // what is left in the old format cannot be mixed in
  }
  format_ = format;
}

void AudioJitterBuffer::AppendPcm(const std::vector<int16_t>& pcm) {
  pcm_.insert(pcm_.end(), pcm.begin(), pcm.end());
}

// Makes up |samples| frames from one of three sources: comfort noise if it is on, else the
// decoder's concealment, else zeros once the run has reached kMaxConcealMs. The caller moves
// |next_timestamp_|, because Stretch() needs it to stay.
void AudioJitterBuffer::AppendConcealment(size_t samples) {
  std::vector<int16_t> pcm;
  const size_t max_run =
      static_cast<size_t>(format_.sample_rate_hz) * kMaxConcealMs / 1000;
  if (comfort_noise_) {
    comfort_noise_generator_.Generate(samples, format_.channels, &pcm);
    stats_.comfort_noise_samples += samples;
  } else if (decoder_ && concealed_run_ < max_run) {
    decoder_->Conceal(samples, &pcm);
    // Forces the exact length, since the caller advances time by |samples| whatever the decoder
    // returned.
    pcm.resize(samples * format_.channels, 0);
    stats_.concealed_samples += samples;
    frame_concealed_ = true;
  } else {
    pcm.assign(samples * format_.channels, 0);
    stats_.concealed_samples += samples;
    frame_concealed_ = true;
  }
  // Comfort noise counts as well, because MoveAtTalkSpurt() reads this as the time since a packet
  // was last decoded.
  concealed_run_ += samples;
  AppendPcm(pcm);
}

void AudioJitterBuffer::MoveAtTalkSpurt(bool starts_spurt) {
  // Nothing waits and the playout has made up audio for a while: what it
  // plays now is silence (or noise), and how long it lasts is free. After
  // lost speech it is not: the concealment stands in for voice the packet
  // goes on from.
  const size_t silence =
      static_cast<size_t>(format_.sample_rate_hz) * kTalkSpurtSilenceMs / 1000;
  // The new packet is not queued yet at this point, so an empty queue means that nothing waits
  // ahead of it.
  if (!starts_spurt || !packets_.empty() || concealed_run_ < silence)
    return;
  const int move_ms = delay_.TalkSpurtMoveMs();
  if (move_ms == 0)
    return;
  // A positive move sets the playout clock back and so adds delay: 40 ms at an 8 kHz clock is 320
  // units, and the packet plays 40 ms later. A negative move takes delay away.
  next_timestamp_ -= static_cast<int64_t>(move_ms) * format_.rtp_rate_hz / 1000;
  delay_.Moved(move_ms);
  stats_.delay_moved_ms += move_ms;
}

int AudioJitterBuffer::held_ms() const {
  if (!newest_timestamp_)
    return 0;
  // Before playout this is the distance between the first and last packet's start times, so a
  // single packet reads as 0.
  if (!playing_) {
    return packets_.empty() ? 0
                            : static_cast<int>((*newest_timestamp_ -
                                                packets_.begin()->first) *
                                               1000 / format_.rtp_rate_hz);
  }
  return std::max(0, HeadroomMs(*newest_timestamp_));
}

// Time left until |timestamp| is due: its distance from |next_timestamp_| plus the decoded audio
// still to be played. At 8 kHz, 320 units ahead with 80 frames in |pcm_| gives 40 + 10 = 50 ms. A
// negative result means the packet's turn has passed.
int AudioJitterBuffer::HeadroomMs(int64_t timestamp) const {
  const int64_t ahead_ms =
      (timestamp - next_timestamp_) * 1000 / format_.rtp_rate_hz;
  const int64_t decoded_ms =
      static_cast<int64_t>(pcm_.size() / format_.channels) * 1000 /
      format_.sample_rate_hz;
  return static_cast<int>(
      std::clamp<int64_t>(ahead_ms + decoded_ms, -kMaxJumpMs, kMaxJumpMs));
}

// Brings |pcm_| to at least |needed| samples per channel. Each pass uses up a packet, adds audio
// or returns, so the loop ends. Without |conceal| it stops as soon as no packet is due, leaving
// the gap and its time untouched.
void AudioJitterBuffer::Fill(size_t needed, bool conceal) {
  std::vector<int16_t> decoded;
  while (pcm_.size() / format_.channels < needed) {
    const size_t have = pcm_.size() / format_.channels;
    if (!packets_.empty() && packets_.begin()->first <= next_timestamp_) {
      auto it = packets_.begin();
      if (it->first < next_timestamp_) {
        // Its time was concealed already.
        ++stats_.packets_late;
        packets_.erase(it);
        continue;
      }
      Packet packet = std::move(it->second);
      packets_.erase(it);
      const std::optional<CodecInst> inst =
          FindAudioCodecByPayloadType(packet.payload_type);
      if (inst && IsPayloadNamed(*inst, CnCodecName())) {
        ComfortNoiseParameters parameters;
        if (ParseComfortNoisePayload(packet.payload.data(),
                                     packet.payload.size(), &parameters)) {
          // The packet takes up no time of its own. It changes what AppendConcealment() makes from
          // here on, until audio is decoded again.
          comfort_noise_generator_.Update(parameters);
          comfort_noise_ = true;
        }
        continue;
      }
      AudioDecoder* decoder = DecoderFor(packet.payload_type);
      if (!decoder)
        continue;
      // Has to come before decoding, because the checks and conversions below use the new format.
      // It may also empty |pcm_|, which the loop condition then sees.
      SwitchDecoder(packet.payload_type, decoder);
      if (!decoder->Decode(packet.payload.data(), packet.payload.size(),
                           &decoded) ||
          decoded.size() % format_.channels != 0) {
        ++stats_.decode_errors;
        continue;  // the gap it leaves is concealed
      }
      const size_t samples = decoded.size() / format_.channels;
      AppendPcm(decoded);
      // Advances by what was really decoded, so a packet of any length leaves the clock at its
      // end.
      next_timestamp_ += SamplesToTimestamps(samples);
      stats_.decoded_samples += samples;
      comfort_noise_ = false;
      concealed_run_ = 0;
      continue;
    }
    if (!conceal)
      return;
    size_t gap = needed - have;
    // Conceals no further than the next packet's start: with 80 samples needed and a packet 40
    // ahead, 40 are made up and the packet then plays at its own time.
    if (!packets_.empty()) {
      gap = std::min(
          gap, TimestampsToSamples(packets_.begin()->first - next_timestamp_));
    }
    // Rounding can turn a small distance into zero samples, for example 2 units of a 48 kHz clock
    // at 16 kHz. At least one sample and one unit per pass keep the loop moving.
    gap = std::max<size_t>(gap, 1);
    AppendConcealment(gap);
    next_timestamp_ += std::max<int64_t>(SamplesToTimestamps(gap), 1);
  }
}

namespace {

// Weight of the second signal at sample |i| of a cross-fade over |n|.
float FadeIn(size_t i, size_t n) {
  // The half-sample offset makes the fade symmetrical: for n = 4 the weights are 0.125, 0.375,
  // 0.625 and 0.875.
  return (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

int16_t Mix(int16_t out, int16_t in, float w) {
  // With |w| between 0 and 1 the result lies between the two inputs, so it fits in 16 bits.
  return static_cast<int16_t>(std::lround(static_cast<float>(out) * (1.0f - w) +
                                          static_cast<float>(in) * w));
}

}  // namespace

// Adds |samples| frames without moving |next_timestamp_|, so all that follows plays that much
// later. Returns false if decoding changed the format, because |samples| was counted at the old
// rate.
bool AudioJitterBuffer::Stretch(size_t samples) {
  const Format before = format_;
  // Asks for two blocks without concealment, so the cross-fade works on audio already in |pcm_| or
  // decoded from packets that are due.
  Fill(2 * samples, false);
  if (before.sample_rate_hz != format_.sample_rate_hz ||
      before.channels != format_.channels) {
    return false;
  }
  const size_t channels = format_.channels;
  if (pcm_.size() / channels >= 2 * samples) {
    // A, B, ... becomes A, (B fading into A), B, ...: the made-up stretch
    // starts where A ends and ends where B begins.
    std::vector<int16_t> bridge(samples * channels);
    for (size_t i = 0; i < samples; ++i) {
      const float w = FadeIn(i, samples);
      for (size_t c = 0; c < channels; ++c) {
        bridge[i * channels + c] =
            Mix(pcm_[(samples + i) * channels + c], pcm_[i * channels + c], w);
      }
    }
    pcm_.insert(pcm_.begin() + static_cast<std::ptrdiff_t>(samples * channels),
                bridge.begin(), bridge.end());
  } else {
    // Nothing decoded to stretch: the wait is filled the way a loss is,
    // and the decoder's concealment continues from what it gave last.
    AppendConcealment(samples);
  }
  ++stats_.delay_stretches;
  return true;
}

// Takes |samples| frames out of the delay, either by skipping time in which nothing is due or by
// folding two blocks into one. Returns false when neither works; audio decoded on the way stays in
// |pcm_| and plays normally.
bool AudioJitterBuffer::Shrink(size_t samples) {
  const int64_t step = SamplesToTimestamps(samples);
  if (pcm_.empty() &&
      (packets_.empty() || packets_.begin()->first >= next_timestamp_ + step)) {
    // Nothing is due in the next 10 ms (silence, noise or a loss): skipping
    // that time removes nothing that was received.
    next_timestamp_ += step;
    ++stats_.delay_shrinks;
    return true;
  }
  const Format before = format_;
  Fill(2 * samples, false);
  const size_t channels = format_.channels;
  if (before.sample_rate_hz != format_.sample_rate_hz ||
      before.channels != format_.channels ||
      pcm_.size() / channels < 2 * samples) {
    return false;
  }
  // A, B, ... becomes (A fading into B), ...
  for (size_t i = 0; i < samples; ++i) {
    const float w = FadeIn(i, samples);
    for (size_t c = 0; c < channels; ++c) {
      // The result replaces B in place, which is fine because each sample is read before it is
      // overwritten. A is erased afterwards, leaving one block where there were two.
      int16_t& out = pcm_[(samples + i) * channels + c];
      out = Mix(pcm_[i * channels + c], out, w);
    }
  }
  pcm_.erase(pcm_.begin(),
             pcm_.begin() + static_cast<std::ptrdiff_t>(samples * channels));
  ++stats_.delay_shrinks;
  return true;
}

void AudioJitterBuffer::GetAudio(AudioFrame* frame) {
  frame_concealed_ = false;
  if (!playing_ && !packets_.empty()) {
    // Time is counted in calls, which are taken to come every 10 ms: a target of 60 starts playout
    // on the sixth call that finds a packet waiting.
    waited_ms_ += 10;
    if (waited_ms_ >= target_delay_ms_) {
      playing_ = true;
      next_timestamp_ = packets_.begin()->first;
      // Switches now so that the limits and step sizes below already use the first packet's
      // format. If it has no decoder, the format stays as it is.
      AudioDecoder* decoder = DecoderFor(packets_.begin()->second.payload_type);
      if (decoder)
        SwitchDecoder(packets_.begin()->second.payload_type, decoder);
    }
  }
  if (!playing_) {
    // The clock stands still while waiting, so this silence uses up none of the received audio.
    const size_t samples = static_cast<size_t>(format_.sample_rate_hz) / 100;
    frame->sample_rate_hz = format_.sample_rate_hz;
    frame->channels = format_.channels;
    frame->samples.assign(samples * format_.channels, 0);
    frame->concealed = false;
    frame->muted = true;
    return;
  }

  if (!packets_.empty()) {
    const int64_t excess =
        static_cast<int64_t>(target_delay_ms_ + kJitterMaxExcessMs) *
        format_.rtp_rate_hz / 1000;
    // With a target of 60 ms and an 8 kHz clock the limit is 560 * 8 = 4480 units. Playout jumps
    // to the next held packet until the newest is within it, and decoded audio from before the
    // jump goes as well. One packet is always kept.
    while (packets_.size() > 1 &&
           packets_.rbegin()->first - next_timestamp_ > excess) {
      packets_.erase(packets_.begin());
      ++stats_.packets_discarded;
      next_timestamp_ = packets_.begin()->first;
      pcm_.clear();
    }
  }

  const PlayoutDelayController::Step step = delay_.NextStep();
  const size_t step_samples = static_cast<size_t>(format_.sample_rate_hz) / 100;
  // At most one 10 ms step is made per frame, before the normal fill so that Fill() tops up what
  // the step left. The controller hears of it only if it succeeded, which keeps its picture of the
  // delay in line with the real one.
  if ((step == PlayoutDelayController::Step::kStretch &&
       Stretch(step_samples)) ||
      (step == PlayoutDelayController::Step::kShrink && Shrink(step_samples))) {
    delay_.Applied(step);
  }

  // A packet of another codec may change the format while filling; what
  // was made in the old one is dropped then, and the frame is made again.
  size_t samples = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Format before = format_;
    samples = static_cast<size_t>(format_.sample_rate_hz) / 100;
    Fill(samples);
    // An unchanged format means that all of |pcm_| fits together and the frame is complete.
    if (before.sample_rate_hz == format_.sample_rate_hz &&
        before.channels == format_.channels)
      break;
  }
  // Counted again because the last attempt may have ended in a different format.
  samples = static_cast<size_t>(format_.sample_rate_hz) / 100;
  frame->sample_rate_hz = format_.sample_rate_hz;
  frame->channels = format_.channels;
  const size_t count = samples * format_.channels;
  if (pcm_.size() < count)
    pcm_.resize(count, 0);  // a third switch in one frame: silence
  frame->samples.assign(pcm_.begin(),
                        pcm_.begin() + static_cast<std::ptrdiff_t>(count));
  pcm_.erase(pcm_.begin(), pcm_.begin() + static_cast<std::ptrdiff_t>(count));
  frame->concealed = frame_concealed_;
  const size_t max_run =
      static_cast<size_t>(format_.sample_rate_hz) * kMaxConcealMs / 1000;
  // Muted once the made-up run has reached the limit after which AppendConcealment() gives zeros.
  // Comfort noise is meant to be heard, so it does not mute the frame however long it lasts.
  frame->muted = !comfort_noise_ && concealed_run_ >= max_run;
}

}  // namespace jrtc
