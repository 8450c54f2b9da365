/*
 * Converts in up to three steps: stereo is averaged to mono, the rate is changed, and mono is
 * doubled while being appended. |source| and |rated| point at the result of the latest step taken,
 * so with equal formats the samples go straight from |in| to |out|. The resampler lives on between
 * calls, which lets consecutive frames join smoothly.
 */
#include "core/jrtc/voice/pcm_converter.h"

#include <speex/speex_resampler.h>

namespace jrtc {
namespace {

bool PcmFormatOk(int rate, size_t channels) {
  return rate >= 8000 && rate <= 96000 && (channels == 1 || channels == 2);
}

}  // namespace

PcmConverter::PcmConverter() = default;

PcmConverter::~PcmConverter() {
  if (resampler_)
    speex_resampler_destroy(resampler_);
}

bool PcmConverter::Convert(const int16_t* in,
                           size_t frames,
                           int in_rate,
                           size_t in_channels,
                           int out_rate,
                           size_t out_channels,
                           std::vector<int16_t>* out) {
  if (!PcmFormatOk(in_rate, in_channels) ||
      !PcmFormatOk(out_rate, out_channels))
    return false;
  // Channels first, so the resampler runs on the smaller count when it can.
  const int16_t* source = in;
  size_t channels = in_channels;
  if (in_channels == 2 && out_channels == 1) {
    remixed_.resize(frames);
    // The two samples are added as int, so the sum cannot overflow, and the division rounds toward
    // zero: 3 and 4 give 3.
    for (size_t f = 0; f < frames; ++f)
      remixed_[f] = static_cast<int16_t>((in[2 * f] + in[2 * f + 1]) / 2);
    source = remixed_.data();
    channels = 1;
  }
  const int16_t* rated = source;
  size_t rated_frames = frames;
  if (in_rate != out_rate) {
    // A resampler is bound to one pair of rates and one channel count, and its filter holds the
    // tail of earlier input. Any change needs a new one, and that tail is lost.
    if (!resampler_ || in_rate_ != in_rate || out_rate_ != out_rate ||
        resampler_channels_ != channels) {
      if (resampler_)
        speex_resampler_destroy(resampler_);
      int error = 0;
      resampler_ = speex_resampler_init(static_cast<spx_uint32_t>(channels),
                                        static_cast<spx_uint32_t>(in_rate),
                                        static_cast<spx_uint32_t>(out_rate),
                                        SPEEX_RESAMPLER_QUALITY_VOIP, &error);
      if (!resampler_ || error != RESAMPLER_ERR_SUCCESS) {
        // With the pointer null the next call tries again and the destructor has nothing to free.
        resampler_ = nullptr;
        return false;
      }
      in_rate_ = in_rate;
      out_rate_ = out_rate;
      resampler_channels_ = channels;
    }
    // 480 frames from 48 to 16 kHz need 160, and the 16 spare frames cover the rounded-down
    // division and uneven output.
    const size_t capacity =
        frames * static_cast<size_t>(out_rate) / static_cast<size_t>(in_rate) +
        16;
    resampled_.resize(capacity * channels);
    spx_uint32_t in_len = static_cast<spx_uint32_t>(frames);
    spx_uint32_t out_len = static_cast<spx_uint32_t>(capacity);
    speex_resampler_process_interleaved_int(resampler_, source, &in_len,
                                            resampled_.data(), &out_len);
    rated = resampled_.data();
    // The resampler has replaced |out_len| with the frames per channel it wrote, which may differ
    // from the plain ratio.
    rated_frames = out_len;
  }
  if (channels == 1 && out_channels == 2) {
    for (size_t f = 0; f < rated_frames; ++f) {
      out->push_back(rated[f]);
      out->push_back(rated[f]);
    }
  } else {
    out->insert(out->end(), rated, rated + rated_frames * channels);
  }
  return true;
}

}  // namespace jrtc
