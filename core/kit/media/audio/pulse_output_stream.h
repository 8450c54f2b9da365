// Playout to one PulseAudio sink: the source is asked for buffers of the
// parameters' frames on the PulseAudio loop's thread whenever the server
// wants more. Stop() returns once the source is called no more.

#ifndef MEDIA_AUDIO_PULSE_OUTPUT_STREAM_H_
#define MEDIA_AUDIO_PULSE_OUTPUT_STREAM_H_

#include <memory>
#include <string>
#include <vector>

#include "media/audio/audio_output_stream.h"
#include "media/audio/audio_parameters.h"
#include "media/audio/pulse_util.h"

namespace media {

class PulseOutputStream : public AudioOutputStream {
 public:
  PulseOutputStream(PulseConnection* connection,
                    const AudioParameters& params,
                    const std::string& sink_name);
  ~PulseOutputStream() override;

  bool Open() override;
  void Start(AudioSourceCallback* callback) override;
  void Stop() override;
  void SetVolume(double volume) override;
  void GetVolume(double* volume) override;
  void Close() override;

 private:
  static void OnWrite(pa_stream* stream, size_t bytes, void* user_data);
  static void OnStateChanged(pa_stream* stream, void* user_data);
  // |stream| is given: the first requests come before stream_ is set.
  void Write(pa_stream* stream, size_t bytes);

  PulseConnection* const connection_;
  const AudioParameters params_;
  const std::string sink_name_;
  pa_stream* stream_ = nullptr;
  // Touched with the loop lock held.
  AudioSourceCallback* callback_ = nullptr;
  double volume_ = 1.0;
  std::unique_ptr<AudioBus> bus_;
  std::vector<float> interleaved_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_OUTPUT_STREAM_H_
