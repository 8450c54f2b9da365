// The capture processing of the engine's microphone: echo cancellation
// (against what the engine plays), noise suppression, automatic gain
// control, the high-pass filter and voice activity detection, through
// libwebrtc-audio-processing. Switched through the processing interface
// from any thread; frames are processed on the capture and playout threads.
// Frames at 8, 16, 32 or 48 kHz, one or two channels, 10 ms.

#ifndef CORE_JRTC_VOICE_VOICE_PROCESSING_H_
#define CORE_JRTC_VOICE_VOICE_PROCESSING_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/lock.h"
#include "core/jrtc/voice/audio_processing_interface.h"

namespace jrtc {

class VoiceProcessing : public AudioProcessingInterface {
 public:
  // All processing off; null when the processing library cannot start.
  static std::unique_ptr<VoiceProcessing> Create();
  ~VoiceProcessing() override;

  int EnableNoiseSuppression(bool on) override;
  bool IsNoiseSuppressionEnabled() override;
  int EnableAutomaticGainControl(bool on) override;
  bool IsAutomaticGainControlEnabled() override;
  int EnableEchoControl(bool on) override;
  bool IsEchoControlEnabled() override;
  int EnableHighPassFilter(bool on) override;
  bool IsHighPassFilterEnabled() override;

  // The played frame, as a reference for the echo canceller.
  void AnalyzeRender(const int16_t* data,
                     size_t frames,
                     int sample_rate,
                     size_t channels);
  // Processes a captured frame in place; false (frame left alone) for a
  // format the processing cannot take. |delay_ms| is the time from playing
  // to capturing.
  bool ProcessCapture(int16_t* data,
                      size_t frames,
                      int sample_rate,
                      size_t channels,
                      int delay_ms);
  // Whether the last processed capture frame held voice.
  bool last_frame_has_voice() const;

 private:
  struct Apm;
  explicit VoiceProcessing(std::unique_ptr<Apm> apm);

  mutable base::Lock lock_;
  std::unique_ptr<Apm> apm_;
  bool last_has_voice_ = false;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_PROCESSING_H_
