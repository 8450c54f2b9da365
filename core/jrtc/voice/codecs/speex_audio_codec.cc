/*
 * Wraps libspeex for mono speech at 8000 or 16000 Hz. The encoder packs a packet's 20 ms frames
 * into one bit stream and closes it with a terminator; the decoder reads frames back until that
 * terminator, the end of the bits or the frame limit. Codec state persists across calls while the
 * bit buffer is refilled for each packet. Conceal runs the same decoder state without input.
 */
#include "core/jrtc/voice/codecs/speex_audio_codec.h"

#include <speex/speex.h>

#include <algorithm>

namespace jrtc {
namespace {

// The rate selects the mode, and null for any other rate is what makes both Create functions
// refuse it.
const SpeexMode* SpeexModeFor(int sample_rate_hz) {
  if (sample_rate_hz == 8000)
    return &speex_nb_mode;
  if (sample_rate_hz == 16000)
    return &speex_wb_mode;
  return nullptr;
}

// 120 ms of frames is the most a packet may carry.
constexpr int kSpeexMaxFramesPerPacket = 6;
constexpr size_t kSpeexMaxPayloadBytes = 2048;

}  // namespace

// Defined here so that the header can hold the bit buffer without including libspeex.
struct SpeexAudioEncoder::Bits {
  SpeexBits bits;
};

struct SpeexAudioDecoder::Bits {
  SpeexBits bits;
};

std::unique_ptr<SpeexAudioEncoder> SpeexAudioEncoder::Create(int sample_rate_hz,
                                                             int frame_ms,
                                                             int quality) {
  const SpeexMode* mode = SpeexModeFor(sample_rate_hz);
  // A packet must be whole 20 ms frames, since Encode steps by the codec's frame size with no
  // handling for a remainder.
  if (!mode || frame_ms < 20 || frame_ms > 120 || frame_ms % 20 != 0)
    return nullptr;
  std::unique_ptr<SpeexAudioEncoder> encoder(
      new SpeexAudioEncoder(sample_rate_hz, frame_ms));
  encoder->state_ = speex_encoder_init(mode);
  if (!encoder->state_)
    return nullptr;
  quality = std::clamp(quality, 0, 10);
  speex_encoder_ctl(encoder->state_, SPEEX_SET_QUALITY, &quality);
  // bits_ is set after state_, so an early return above leaves it null; the destructor checks both
  // for that reason.
  encoder->bits_ = std::make_unique<Bits>();
  speex_bits_init(&encoder->bits_->bits);
  return encoder;
}

SpeexAudioEncoder::SpeexAudioEncoder(int sample_rate_hz, int frame_ms)
    : sample_rate_hz_(sample_rate_hz), frame_ms_(frame_ms) {}

SpeexAudioEncoder::~SpeexAudioEncoder() {
  if (bits_)
    speex_bits_destroy(&bits_->bits);
  if (state_)
    speex_encoder_destroy(state_);
}

bool SpeexAudioEncoder::Encode(const int16_t* pcm,
                               std::vector<uint8_t>* payload) {
  int frame_size = 0;
  speex_encoder_ctl(state_, SPEEX_GET_FRAME_SIZE, &frame_size);
  if (frame_size <= 0)
    return false;
  const size_t total = FrameSamplesPerChannel();
  // Clears the previous packet's bits but not the encoder state, which has to carry over for the
  // speech to stay continuous.
  speex_bits_reset(&bits_->bits);
  // libspeex takes a non-const pointer though it does not write the input.
  std::vector<spx_int16_t> frame(static_cast<size_t>(frame_size));
  // At 8000 Hz a frame is 160 samples, so a 40 ms packet of 320 takes two passes that append to
  // the same bit stream.
  for (size_t done = 0; done < total; done += static_cast<size_t>(frame_size)) {
    std::copy(pcm + done, pcm + done + frame_size, frame.begin());
    speex_encode_int(state_, frame.data(), &bits_->bits);
  }
  // Marks the end of the frames and fills up the last byte, so the decoder does not take leftover
  // bits for another frame.
  speex_bits_insert_terminator(&bits_->bits);
  payload->resize(static_cast<size_t>(speex_bits_nbytes(&bits_->bits)));
  // Resized twice: first to give speex_bits_write room, then to the number of bytes it reports as
  // written.
  payload->resize(static_cast<size_t>(
      speex_bits_write(&bits_->bits, reinterpret_cast<char*>(payload->data()),
                       static_cast<int>(payload->size()))));
  return !payload->empty();
}

std::unique_ptr<SpeexAudioDecoder> SpeexAudioDecoder::Create(
    int sample_rate_hz) {
  const SpeexMode* mode = SpeexModeFor(sample_rate_hz);
  if (!mode)
    return nullptr;
  std::unique_ptr<SpeexAudioDecoder> decoder(
      new SpeexAudioDecoder(sample_rate_hz));
  decoder->state_ = speex_decoder_init(mode);
  if (!decoder->state_)
    return nullptr;
  int enhance = 1;
  speex_decoder_ctl(decoder->state_, SPEEX_SET_ENH, &enhance);
  // The frame size is read once here and kept, because Decode and Conceal size their buffers with
  // it.
  speex_decoder_ctl(decoder->state_, SPEEX_GET_FRAME_SIZE,
                    &decoder->frame_size_);
  if (decoder->frame_size_ <= 0)
    return nullptr;
  decoder->bits_ = std::make_unique<Bits>();
  speex_bits_init(&decoder->bits_->bits);
  return decoder;
}

SpeexAudioDecoder::SpeexAudioDecoder(int sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz) {}

SpeexAudioDecoder::~SpeexAudioDecoder() {
  if (bits_)
    speex_bits_destroy(&bits_->bits);
  if (state_)
    speex_decoder_destroy(state_);
}

bool SpeexAudioDecoder::Decode(const uint8_t* payload,
                               size_t size,
                               std::vector<int16_t>* pcm) {
  pcm->clear();
  if (size == 0 || size > kSpeexMaxPayloadBytes)
    return false;
  // Copies the payload into the bit buffer and replaces anything left from the previous packet.
  speex_bits_read_from(&bits_->bits, reinterpret_cast<const char*>(payload),
                       static_cast<int>(size));
  std::vector<spx_int16_t> frame(static_cast<size_t>(frame_size_));
  for (int i = 0; i < kSpeexMaxFramesPerPacket; ++i) {
    // With fewer than 5 bits left the rest is treated as padding, not as the start of a frame.
    if (speex_bits_remaining(&bits_->bits) < 5)
      break;
    const int result = speex_decode_int(state_, &bits_->bits, frame.data());
    if (result == -1)
      break;  // terminator: end of the packet's frames
    // Any other nonzero result means a corrupt stream, so frames already decoded from this packet
    // are thrown away too.
    if (result != 0) {
      pcm->clear();
      return false;
    }
    pcm->insert(pcm->end(), frame.begin(), frame.end());
  }
  return !pcm->empty();
}

// Returns exactly the requested length, with silence wherever no whole frame fits. At 8000 Hz a
// request for 400 samples gets two frames of 160 and 80 zeros; past six frames the remainder is
// silent as well.
void SpeexAudioDecoder::Conceal(size_t samples_per_channel,
                                std::vector<int16_t>* pcm) {
  pcm->assign(samples_per_channel, 0);
  const size_t frame = static_cast<size_t>(frame_size_);
  std::vector<spx_int16_t> out(frame);
  for (size_t done = 0; done + frame <= samples_per_channel &&
                        done < frame * kSpeexMaxFramesPerPacket;
       done += frame) {
    // A null bit stream tells libspeex that the frame was lost, and it extrapolates from its
    // state.
    speex_decode_int(state_, nullptr, out.data());
    std::copy(out.begin(), out.end(), pcm->begin() + done);
  }
}

}  // namespace jrtc
