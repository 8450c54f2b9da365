/*
 * Wraps a libopus encoder and decoder that run at 48 kHz with one or two channels. Create
 * validates the settings and hands the libopus state to the object, whose destructor destroys it.
 * Decode sizes its output from the packet itself, and Conceal asks the same decoder state to
 * extrapolate when a packet is missing, so both must be called in playout order.
 */
#include "core/jrtc/voice/codecs/opus_audio_codec.h"

#include <opus.h>

#include <algorithm>

namespace jrtc {
namespace {

// Large enough for any packet at the highest bitrate and longest frame.
constexpr size_t kOpusMaxPayloadBytes = 4000;

// Concealment runs in steps libopus accepts: multiples of 2.5 ms.
constexpr size_t kOpusPlcStep = 120;

}  // namespace

std::unique_ptr<OpusAudioEncoder> OpusAudioEncoder::Create(size_t channels,
                                                           int frame_ms,
                                                           int bitrate_bps) {
  if (channels < 1 || channels > 2)
    return nullptr;
  if (frame_ms != 10 && frame_ms != 20 && frame_ms != 40 && frame_ms != 60)
    return nullptr;
  int error = OPUS_OK;
  OpusEncoder* encoder =
      opus_encoder_create(kOpusSampleRateHz, static_cast<int>(channels),
                          OPUS_APPLICATION_VOIP, &error);
  if (!encoder || error != OPUS_OK)
    return nullptr;
  // From here the object owns the libopus state, so a refused bitrate below also destroys it.
  std::unique_ptr<OpusAudioEncoder> result(
      new OpusAudioEncoder(encoder, channels, frame_ms));
  // Zero or a negative bitrate leaves libopus's own default in place.
  if (bitrate_bps > 0 && !result->SetBitrate(bitrate_bps))
    return nullptr;
  return result;
}

OpusAudioEncoder::OpusAudioEncoder(OpusEncoder* encoder,
                                   size_t channels,
                                   int frame_ms)
    : encoder_(encoder), channels_(channels), frame_ms_(frame_ms) {}

OpusAudioEncoder::~OpusAudioEncoder() {
  opus_encoder_destroy(encoder_);
}

bool OpusAudioEncoder::Encode(const int16_t* pcm,
                              std::vector<uint8_t>* payload) {
  // Grown to the maximum first because opus_encode writes into the buffer directly; it is cut to
  // the real packet length afterwards.
  payload->resize(kOpusMaxPayloadBytes);
  const opus_int32 bytes =
      opus_encode(encoder_, pcm, static_cast<int>(FrameSamplesPerChannel()),
                  payload->data(), static_cast<opus_int32>(payload->size()));
  if (bytes < 0) {
    payload->clear();
    return false;
  }
  payload->resize(static_cast<size_t>(bytes));
  return true;
}

bool OpusAudioEncoder::SetBitrate(int bitrate_bps) {
  return opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(bitrate_bps)) == OPUS_OK;
}

bool OpusAudioEncoder::SetPacketLossPercent(int percent) {
  // Out-of-range values are clamped, so 150 acts as 100. Zero turns the error correction off, and
  // any higher value turns it on. The loss figure is not sent if the first call fails.
  percent = std::clamp(percent, 0, 100);
  return opus_encoder_ctl(encoder_, OPUS_SET_INBAND_FEC(percent > 0 ? 1 : 0)) ==
             OPUS_OK &&
         opus_encoder_ctl(encoder_, OPUS_SET_PACKET_LOSS_PERC(percent)) ==
             OPUS_OK;
}

bool OpusAudioEncoder::SetDtx(bool on) {
  return opus_encoder_ctl(encoder_, OPUS_SET_DTX(on ? 1 : 0)) == OPUS_OK;
}

std::unique_ptr<OpusAudioDecoder> OpusAudioDecoder::Create(size_t channels) {
  if (channels < 1 || channels > 2)
    return nullptr;
  int error = OPUS_OK;
  OpusDecoder* decoder = opus_decoder_create(
      kOpusSampleRateHz, static_cast<int>(channels), &error);
  if (!decoder || error != OPUS_OK)
    return nullptr;
  return std::unique_ptr<OpusAudioDecoder>(
      new OpusAudioDecoder(decoder, channels));
}

OpusAudioDecoder::OpusAudioDecoder(OpusDecoder* decoder, size_t channels)
    : decoder_(decoder), channels_(channels) {}

OpusAudioDecoder::~OpusAudioDecoder() {
  opus_decoder_destroy(decoder_);
}

bool OpusAudioDecoder::Decode(const uint8_t* payload,
                              size_t size,
                              std::vector<int16_t>* pcm) {
  pcm->clear();
  // An empty payload would ask libopus for concealment; it is not a packet.
  if (size == 0 || size > static_cast<size_t>(INT32_MAX))
    return false;
  // Reads the duration from the packet's header without decoding. A 20 ms packet gives 960, so
  // stereo output needs 1920 values. Errors are negative and are caught by the check below, before
  // the value is used as a size.
  const int samples = opus_decoder_get_nb_samples(
      decoder_, payload, static_cast<opus_int32>(size));
  if (samples <= 0 || static_cast<size_t>(samples) > kOpusMaxSamplesPerChannel)
    return false;
  pcm->resize(static_cast<size_t>(samples) * channels_);
  // The final 0 requests normal decoding instead of the packet's error correction data.
  const int decoded =
      opus_decode(decoder_, payload, static_cast<opus_int32>(size), pcm->data(),
                  samples, 0);
  if (decoded < 0) {
    pcm->clear();
    return false;
  }
  pcm->resize(static_cast<size_t>(decoded) * channels_);
  return true;
}

void OpusAudioDecoder::Conceal(size_t samples_per_channel,
                               std::vector<int16_t>* pcm) {
  // At most 120 ms is produced, so pcm can come back shorter than requested: asking for 6000
  // samples gives 5760.
  samples_per_channel =
      std::min(samples_per_channel, kOpusMaxSamplesPerChannel);
  // Filled with silence up front, so whatever the loop does not reach is already valid output.
  pcm->assign(samples_per_channel * channels_, 0);
  size_t done = 0;
  while (done < samples_per_channel) {
    // Rounds the remainder down to a multiple of 120. For 1000 samples the first step is 960; the
    // 40 left round to 0, which ends the loop and leaves them silent.
    const size_t step =
        std::min(kOpusPlcStep * ((samples_per_channel - done) / kOpusPlcStep),
                 kOpusMaxSamplesPerChannel);
    if (step == 0)
      break;  // the tail below one step stays silent
    // A null payload makes libopus extrapolate from its past output. This also advances the
    // decoder state, so the next real packet continues from the concealed audio.
    const int made =
        opus_decode(decoder_, nullptr, 0, pcm->data() + done * channels_,
                    static_cast<int>(step), 0);
    // Stopping on zero as well as on errors keeps the loop from running forever without progress.
    if (made <= 0)
      break;
    done += static_cast<size_t>(made);
  }
}

}  // namespace jrtc
