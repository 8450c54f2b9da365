// Planar floating-point audio: |channels| planes of |frames| samples in
// [-1, 1], with conversion from and to interleaved 16-bit PCM. Not
// thread-safe; hand a bus from thread to thread by owning pointer.

#ifndef MEDIA_AUDIO_AUDIO_BUS_H_
#define MEDIA_AUDIO_AUDIO_BUS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "media/audio/audio_parameters.h"

namespace media {

class AudioBus {
 public:
  // |channels| and |frames| must be positive (CHECKed; callers validate
  // parameters that come from outside first).
  static std::unique_ptr<AudioBus> Create(int channels, int frames);
  static std::unique_ptr<AudioBus> Create(const AudioParameters& params);

  AudioBus(const AudioBus&) = delete;
  AudioBus& operator=(const AudioBus&) = delete;
  ~AudioBus();

  int channels() const { return static_cast<int>(channels_.size()); }
  int frames() const { return frames_; }
  float* channel(int channel) { return channels_[channel]; }
  const float* channel(int channel) const { return channels_[channel]; }

  // Reads |frames| frames of interleaved 16-bit samples (as many channels
  // as the bus has). A negative value v becomes v / 32768, any other
  // v / 32767, so both extremes map to exactly -1 and 1. Frames of the bus
  // past |frames| become silence.
  void FromInterleaved(const int16_t* source, int frames);

  // Writes |frames| frames as interleaved 16-bit samples: -1 or less gives
  // -32768, 1 or more 32767, other negatives x 32768 and others x 32767,
  // truncated toward zero.
  void ToInterleaved(int frames, int16_t* dest) const;

  // Copies channels and frames into |dest|, which must have the same shape.
  void CopyTo(AudioBus* dest) const;
  // Copies |frames| frames from |source_start| of this bus to |dest_start|
  // of |dest|.
  void CopyPartialFramesTo(int source_start,
                           int frames,
                           int dest_start,
                           AudioBus* dest) const;

  void Zero();
  void ZeroFrames(int frames);
  void ZeroFramesPartial(int start_frame, int frames);
  bool AreFramesZero() const;

  // Multiplies every sample by |volume| (0 to 1).
  void Scale(float volume);

 private:
  AudioBus(int channels, int frames);

  std::vector<float> data_;
  std::vector<float*> channels_;
  int frames_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_BUS_H_
