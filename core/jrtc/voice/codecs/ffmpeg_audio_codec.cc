/*
 * Encodes and decodes G.711, G.722 and L16 by driving libavcodec's send/receive interface. Both
 * Create functions check the settings, open a codec context through the shared helpers and
 * allocate one frame and one packet, which the object reuses until its destructor frees them.
 * Encode copies PCM into the frame and collects packets; Decode copies a payload into the packet
 * and collects frames. The context carries codec state between calls, so frames and payloads must
 * be passed in stream order.
 */
#include "core/jrtc/voice/codecs/ffmpeg_audio_codec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <cstring>

namespace jrtc {
namespace {

// Payloads above this are not voice frames; G.711 at 120 ms is 960 bytes.
constexpr size_t kFfmpegMaxPayloadBytes = 16384;

AVCodecID FfmpegCodecId(FfmpegAudioCodecKind kind) {
  switch (kind) {
    case FfmpegAudioCodecKind::kPcma:
      return AV_CODEC_ID_PCM_ALAW;
    case FfmpegAudioCodecKind::kPcmu:
      return AV_CODEC_ID_PCM_MULAW;
    case FfmpegAudioCodecKind::kG722:
      return AV_CODEC_ID_ADPCM_G722;
    case FfmpegAudioCodecKind::kL16:
      return AV_CODEC_ID_PCM_S16BE;
  }
  return AV_CODEC_ID_NONE;
}

// Channel and rate limits shared by encoder and decoder: one or two channels, G.711 at 8000 Hz,
// G.722 mono at 16000 Hz, L16 from 8000 to 48000 Hz. Checking here means FFmpeg is not asked to
// open a combination outside these.
bool FfmpegRateFits(FfmpegAudioCodecKind kind, int rate, size_t channels) {
  if (channels < 1 || channels > 2)
    return false;
  switch (kind) {
    case FfmpegAudioCodecKind::kPcma:
    case FfmpegAudioCodecKind::kPcmu:
      return rate == 8000;
    case FfmpegAudioCodecKind::kG722:
      return rate == 16000 && channels == 1;
    case FfmpegAudioCodecKind::kL16:
      return rate >= 8000 && rate <= 48000;
  }
  return false;
}

// G.722's RTP clock is 8000 although it samples at 16000 (an old mistake in
// the payload format kept for compatibility).
int FfmpegRtpRate(FfmpegAudioCodecKind kind, int sample_rate_hz) {
  return kind == FfmpegAudioCodecKind::kG722 ? 8000 : sample_rate_hz;
}

// Returns an opened context that the caller must free, or null. A null codec is accepted so that
// Create can pass the result of the FFmpeg lookup straight in.
AVCodecContext* OpenFfmpegContext(const AVCodec* codec,
                                  int sample_rate_hz,
                                  size_t channels) {
  if (!codec)
    return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context)
    return nullptr;
  // These fields have to be set before avcodec_open2, which reads them to configure the codec. S16
  // is interleaved, matching the PCM layout used by Encode and Decode.
  context->sample_rate = sample_rate_hz;
  context->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&context->ch_layout, static_cast<int>(channels));
  context->time_base = AVRational{1, sample_rate_hz};
  if (avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

std::unique_ptr<FfmpegAudioEncoder> FfmpegAudioEncoder::Create(
    FfmpegAudioCodecKind kind,
    int sample_rate_hz,
    size_t channels,
    int frame_ms) {
  if (!FfmpegRateFits(kind, sample_rate_hz, channels) || frame_ms < 10 ||
      frame_ms > 120 || frame_ms % 10 != 0)
    return nullptr;
  // The object exists before its FFmpeg parts so that an early return below lets the destructor
  // release whatever was allocated. FFmpeg's free functions accept a pointer that is still null.
  std::unique_ptr<FfmpegAudioEncoder> encoder(
      new FfmpegAudioEncoder(kind, sample_rate_hz, channels, frame_ms));
  encoder->context_ = OpenFfmpegContext(
      avcodec_find_encoder(FfmpegCodecId(kind)), sample_rate_hz, channels);
  encoder->frame_ = av_frame_alloc();
  encoder->packet_ = av_packet_alloc();
  if (!encoder->context_ || !encoder->frame_ || !encoder->packet_)
    return nullptr;
  return encoder;
}

FfmpegAudioEncoder::FfmpegAudioEncoder(FfmpegAudioCodecKind kind,
                                       int sample_rate_hz,
                                       size_t channels,
                                       int frame_ms)
    : kind_(kind),
      sample_rate_hz_(sample_rate_hz),
      channels_(channels),
      frame_ms_(frame_ms) {}

FfmpegAudioEncoder::~FfmpegAudioEncoder() {
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&context_);
}

int FfmpegAudioEncoder::RtpTimestampRateHz() const {
  return FfmpegRtpRate(kind_, sample_rate_hz_);
}

bool FfmpegAudioEncoder::Encode(const int16_t* pcm,
                                std::vector<uint8_t>* payload) {
  payload->clear();
  // Samples per channel, not the total: positions in the pcm buffer are this count times
  // channels_.
  const size_t total = FrameSamplesPerChannel();
  // Encoders with a fixed frame size take the frame in pieces of that size;
  // the sample codecs' output concatenates.
  const size_t piece = context_->frame_size > 0
                           ? static_cast<size_t>(context_->frame_size)
                           : total;
  // A partial last piece is refused rather than padded. With 320 samples and a codec frame size of
  // 160 the loop runs twice; 400 samples would leave 80 over and fail before anything is encoded.
  if (total % piece != 0)
    return false;
  for (size_t done = 0; done < total; done += piece) {
    // Unref drops the previous buffer and resets the fields, so format, rate, sample count and
    // layout must be set again before av_frame_get_buffer can size a new one. The encoder may
    // still hold a reference to the old buffer, which is why it is not overwritten.
    av_frame_unref(frame_);
    frame_->format = AV_SAMPLE_FMT_S16;
    frame_->sample_rate = sample_rate_hz_;
    frame_->nb_samples = static_cast<int>(piece);
    if (av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout) < 0 ||
        av_frame_get_buffer(frame_, 0) < 0)
      return false;
    std::memcpy(frame_->data[0], pcm + done * channels_,
                piece * channels_ * sizeof(int16_t));
    if (avcodec_send_frame(context_, frame_) < 0)
      return false;
    // One sent frame may yield no packet or several, so this drains until the encoder asks for
    // more input. Any nonzero result, including a real error, ends the loop.
    while (avcodec_receive_packet(context_, packet_) == 0) {
      payload->insert(payload->end(), packet_->data,
                      packet_->data + packet_->size);
      av_packet_unref(packet_);
    }
  }
  return true;
}

std::unique_ptr<FfmpegAudioDecoder> FfmpegAudioDecoder::Create(
    FfmpegAudioCodecKind kind,
    int sample_rate_hz,
    size_t channels) {
  if (!FfmpegRateFits(kind, sample_rate_hz, channels))
    return nullptr;
  std::unique_ptr<FfmpegAudioDecoder> decoder(
      new FfmpegAudioDecoder(kind, sample_rate_hz, channels));
  decoder->context_ = OpenFfmpegContext(
      avcodec_find_decoder(FfmpegCodecId(kind)), sample_rate_hz, channels);
  decoder->frame_ = av_frame_alloc();
  decoder->packet_ = av_packet_alloc();
  if (!decoder->context_ || !decoder->frame_ || !decoder->packet_)
    return nullptr;
  return decoder;
}

FfmpegAudioDecoder::FfmpegAudioDecoder(FfmpegAudioCodecKind kind,
                                       int sample_rate_hz,
                                       size_t channels)
    : kind_(kind), sample_rate_hz_(sample_rate_hz), channels_(channels) {}

FfmpegAudioDecoder::~FfmpegAudioDecoder() {
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&context_);
}

int FfmpegAudioDecoder::RtpTimestampRateHz() const {
  return FfmpegRtpRate(kind_, sample_rate_hz_);
}

bool FfmpegAudioDecoder::Decode(const uint8_t* payload,
                                size_t size,
                                std::vector<int16_t>* pcm) {
  pcm->clear();
  if (size == 0 || size > kFfmpegMaxPayloadBytes)
    return false;
  // A sample is two bytes, so L16 must hold whole sample groups: multiples of 2 for mono and 4 for
  // stereo. A 6-byte stereo payload is refused.
  if (kind_ == FfmpegAudioCodecKind::kL16 && size % (2 * channels_) != 0)
    return false;
  av_packet_unref(packet_);
  // av_new_packet also reserves the zeroed padding that libavcodec may read past the end of the
  // data, so the caller's payload cannot be handed over directly.
  if (av_new_packet(packet_, static_cast<int>(size)) < 0)
    return false;
  std::memcpy(packet_->data, payload, size);
  const int sent = avcodec_send_packet(context_, packet_);
  // The decoder keeps its own reference to what it needs, so the packet is released on success and
  // failure alike.
  av_packet_unref(packet_);
  if (sent < 0)
    return false;
  while (avcodec_receive_frame(context_, frame_) == 0) {
    // The copy below reads data[0] as interleaved 16-bit samples with channels_ per group. A frame
    // in another format or channel count would be misread or overrun, so it fails the whole
    // payload.
    const bool fits =
        frame_->format == AV_SAMPLE_FMT_S16 &&
        frame_->ch_layout.nb_channels == static_cast<int>(channels_);
    if (fits) {
      const int16_t* samples =
          reinterpret_cast<const int16_t*>(frame_->data[0]);
      pcm->insert(
          pcm->end(), samples,
          samples + static_cast<size_t>(frame_->nb_samples) * channels_);
    }
    av_frame_unref(frame_);
    // Tested after the unref so that the frame is released on this path too; samples gathered from
    // earlier frames are discarded.
    if (!fits) {
      pcm->clear();
      return false;
    }
  }
  // A payload that the decoder accepts but that yields no samples counts as a failure.
  return !pcm->empty();
}

}  // namespace jrtc
