/*
 * Keeps a stream's format as plain fields and judges it only when asked. The layout setter derives
 * the channel count, so the two agree except for a discrete layout, whose count is set on its own.
 * Constructor and setters accept out-of-range values, which stay until IsValid() is called.
 */
#include "media/audio/audio_parameters.h"

#include "base/stringprintf.h"

namespace media {

AudioParameters::AudioParameters() = default;

AudioParameters::AudioParameters(Format format,
                                 ChannelLayout channel_layout,
                                 int sample_rate,
                                 int frames_per_buffer)
    : format_(format),
      sample_rate_(sample_rate),
      frames_per_buffer_(frames_per_buffer) {
  set_channel_layout(channel_layout);
}

AudioParameters AudioParameters::UnavailableDeviceParams() {
  // Anything that opens with these gets a timer-driven stream of silence.
  return AudioParameters(AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 48000, 480);
}

void AudioParameters::set_channel_layout(ChannelLayout layout) {
  channel_layout_ = layout;
  channels_ = ChannelLayoutToChannelCount(layout);
}

// Does nothing for other layouts, whose count must stay the derived one. Set the layout first:
// set_channel_layout() overwrites a count given here.
void AudioParameters::set_channels_for_discrete(int channels) {
  if (channel_layout_ == CHANNEL_LAYOUT_DISCRETE)
    channels_ = channels;
}

bool AudioParameters::IsValid() const {
  if (format_ < AUDIO_PCM_LINEAR || format_ > AUDIO_FORMAT_LAST)
    return false;
  if (channels_ <= 0 || channels_ > kMaxAudioChannels)
    return false;
  if (channel_layout_ <= CHANNEL_LAYOUT_UNSUPPORTED ||
      channel_layout_ > CHANNEL_LAYOUT_MAX)
    return false;
  // A discrete layout implies no count, so only the range check above applies to it.
  if (channel_layout_ != CHANNEL_LAYOUT_DISCRETE &&
      channels_ != ChannelLayoutToChannelCount(channel_layout_))
    return false;
  if (sample_rate_ < kMinAudioSampleRate || sample_rate_ > kMaxAudioSampleRate)
    return false;
  // At 48000 Hz the limit is 480000 frames. The rate is already capped at 384000 here, so the
  // product is at most 3840000 and fits an int.
  return frames_per_buffer_ > 0 &&
         frames_per_buffer_ <= sample_rate_ * kMaxAudioBufferSeconds;
}

base::TimeDelta AudioParameters::GetBufferDuration() const {
  if (sample_rate_ <= 0)
    return base::TimeDelta();
  // Widened before multiplying, as 2148 frames would already overflow 32 bits. 480 frames at 48000
  // Hz give 10000 microseconds.
  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(frames_per_buffer_) * 1000000 / sample_rate_);
}

std::string AudioParameters::AsHumanReadableString() const {
  return base::StringPrintf(
      "format: %d, channel_layout: %d, channels: %d, sample_rate: %d, "
      "frames_per_buffer: %d",
      format_, channel_layout_, channels_, sample_rate_, frames_per_buffer_);
}

bool AudioParameters::operator==(const AudioParameters& other) const {
  return format_ == other.format_ && channel_layout_ == other.channel_layout_ &&
         channels_ == other.channels_ && sample_rate_ == other.sample_rate_ &&
         frames_per_buffer_ == other.frames_per_buffer_;
}

}  // namespace media
