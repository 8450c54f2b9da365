// Capture from one PulseAudio source in buffers of the parameters' frames
// (10 ms with the usual parameters). The callback runs on the PulseAudio
// loop's thread; Stop() returns once it is called no more. Made by the
// audio manager; Open, Start, Stop and Close from one thread that is not
// the loop's.

#ifndef MEDIA_AUDIO_PULSE_INPUT_STREAM_H_
#define MEDIA_AUDIO_PULSE_INPUT_STREAM_H_

#include <memory>
#include <string>
#include <vector>

#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/pulse_util.h"

namespace media {

class PulseInputStream : public AudioInputStream {
 public:
  // |connection| must outlive the stream.
  PulseInputStream(PulseConnection* connection,
                   const AudioParameters& params,
                   const std::string& source_name);
  ~PulseInputStream() override;

  bool Open() override;
  void Start(AudioInputCallback* callback) override;
  void Stop() override;
  void Close() override;
  void SetVolume(double volume) override;
  double GetVolume() override;

 private:
  static void OnRead(pa_stream* stream, size_t bytes, void* user_data);
  static void OnStateChanged(pa_stream* stream, void* user_data);
  void ReadAvailable(pa_stream* stream);

  PulseConnection* const connection_;
  const AudioParameters params_;
  const std::string source_name_;
  pa_stream* stream_ = nullptr;
  // Touched with the loop lock held.
  AudioInputCallback* callback_ = nullptr;
  double volume_ = 1.0;
  std::vector<float> pending_;  // interleaved, less than one buffer
  std::unique_ptr<AudioBus> bus_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_INPUT_STREAM_H_
