// The switches of the capture processing: noise suppression, automatic
// gain control, echo control and the high-pass filter. Even operations set
// (0 or -1), odd ones read. Any thread.

#ifndef CORE_JRTC_VOICE_AUDIO_PROCESSING_INTERFACE_H_
#define CORE_JRTC_VOICE_AUDIO_PROCESSING_INTERFACE_H_

namespace jrtc {

class AudioProcessingInterface {
 public:
  virtual int EnableNoiseSuppression(bool on) = 0;
  virtual bool IsNoiseSuppressionEnabled() = 0;
  virtual int EnableAutomaticGainControl(bool on) = 0;
  virtual bool IsAutomaticGainControlEnabled() = 0;
  virtual int EnableEchoControl(bool on) = 0;
  virtual bool IsEchoControlEnabled() = 0;
  virtual int EnableHighPassFilter(bool on) = 0;
  virtual bool IsHighPassFilterEnabled() = 0;

 protected:
  virtual ~AudioProcessingInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_PROCESSING_INTERFACE_H_
