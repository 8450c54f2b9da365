// The format of an audio stream: sample format code, channel layout (and
// count), sample rate and frames per buffer. A plain value; any thread.

#ifndef MEDIA_AUDIO_AUDIO_PARAMETERS_H_
#define MEDIA_AUDIO_AUDIO_PARAMETERS_H_

#include <string>

#include "base/time.h"
#include "media/audio/channel_layout.h"

namespace media {

inline constexpr int kMaxAudioChannels = 32;
inline constexpr int kMinAudioSampleRate = 3000;
inline constexpr int kMaxAudioSampleRate = 384000;
// Buffers of more than 10 s are not streams.
inline constexpr int kMaxAudioBufferSeconds = 10;

class AudioParameters {
 public:
  enum Format {
    AUDIO_PCM_LINEAR = 0,       // PCM through a device, normal latency
    AUDIO_PCM_LOW_LATENCY = 1,  // PCM through a device, low latency
    AUDIO_BITSTREAM_AC3 = 2,
    AUDIO_BITSTREAM_EAC3 = 3,
    AUDIO_FAKE = 4,  // no device: streams are driven by a timer
    AUDIO_FORMAT_LAST = AUDIO_FAKE,
  };

  // An invalid record (format linear, layout NONE, zeros).
  AudioParameters();
  AudioParameters(Format format,
                  ChannelLayout channel_layout,
                  int sample_rate,
                  int frames_per_buffer);

  // Parameters a device reports when it cannot be used.
  static AudioParameters UnavailableDeviceParams();

  // True when every field is in range and the channel count fits the
  // layout.
  bool IsValid() const;

  // For CHANNEL_LAYOUT_DISCRETE the count is set apart from the layout.
  void set_channels_for_discrete(int channels);

  Format format() const { return format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int frames_per_buffer() const { return frames_per_buffer_; }

  void set_format(Format format) { format_ = format; }
  void set_channel_layout(ChannelLayout layout);
  void set_sample_rate(int sample_rate) { sample_rate_ = sample_rate; }
  void set_frames_per_buffer(int frames) { frames_per_buffer_ = frames; }

  // Duration of one buffer (zero when the sample rate is not positive).
  base::TimeDelta GetBufferDuration() const;

  std::string AsHumanReadableString() const;

  bool operator==(const AudioParameters& other) const;
  bool operator!=(const AudioParameters& other) const {
    return !(*this == other);
  }

 private:
  Format format_ = AUDIO_PCM_LINEAR;
  ChannelLayout channel_layout_ = CHANNEL_LAYOUT_NONE;
  int channels_ = 0;
  int sample_rate_ = 0;
  int frames_per_buffer_ = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_PARAMETERS_H_
