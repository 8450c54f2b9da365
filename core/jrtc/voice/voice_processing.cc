/*
 * Runs microphone frames through the WebRTC audio processing module and feeds it the played audio
 * as the echo reference. Create sets up the module's modes, and the Enable calls switch single
 * stages on and off afterwards. AnalyzeRender and ProcessCapture normally run on different threads
 * but share one module and one scratch frame, so lock_ is held for the whole of each call. A
 * capture frame is copied into the scratch frame, processed there and copied back only on success.
 */
#include "core/jrtc/voice/voice_processing.h"

#include <algorithm>
#include <cstring>

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

namespace jrtc {
namespace {

// The frame must be exactly 10 ms: 480 frames at 48000 Hz pass, 441 at 44100 Hz do not because the
// rate is not in the list.
bool ApmFormatOk(size_t frames, int rate, size_t channels) {
  return (rate == 8000 || rate == 16000 || rate == 32000 || rate == 48000) &&
         (channels == 1 || channels == 2) &&
         frames == static_cast<size_t>(rate / 100);
}

}  // namespace

// Defined here so that the header needs no WebRTC includes. The frame is overwritten by both
// directions, so it holds nothing from one call to the next.
struct VoiceProcessing::Apm {
  std::unique_ptr<webrtc::AudioProcessing> processing;
  webrtc::AudioFrame frame;
};

std::unique_ptr<VoiceProcessing> VoiceProcessing::Create() {
  auto apm = std::make_unique<Apm>();
  webrtc::Config config;
  // The canceller finds the delay itself: the sound server's latency moves.
  config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
  // Config takes ownership of the objects passed to Set.
  config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
  apm->processing.reset(webrtc::AudioProcessing::Create(config));
  if (!apm->processing)
    return nullptr;
  webrtc::AudioProcessing* p = apm->processing.get();
  // With drift compensation off, no drift figure has to be supplied before each capture frame.
  p->echo_cancellation()->enable_drift_compensation(false);
  p->echo_cancellation()->set_suppression_level(
      webrtc::EchoCancellation::kHighSuppression);
  // The low level: the higher ones hold back the first tens of
  // milliseconds of each talk spurt, until the suppressor believes it is
  // speech, which the listener hears as that much more delay.
  p->noise_suppression()->set_level(webrtc::NoiseSuppression::kLow);
  // The digital mode works on the samples alone, so the device's microphone volume need not be
  // passed in or set.
  p->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
  // ProcessCapture reads this detector's verdict after each frame, so it must be on.
  p->voice_detection()->Enable(true);
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<VoiceProcessing>(new VoiceProcessing(std::move(apm)));
}

VoiceProcessing::VoiceProcessing(std::unique_ptr<Apm> apm)
    : apm_(std::move(apm)) {}

VoiceProcessing::~VoiceProcessing() = default;

// Like the other switches, waits for a frame in progress, so a stage never changes in the middle
// of one. Any error code from the library becomes -1.
int VoiceProcessing::EnableNoiseSuppression(bool on) {
  base::AutoLock lock(lock_);
  return apm_->processing->noise_suppression()->Enable(on) == 0 ? 0 : -1;
}

bool VoiceProcessing::IsNoiseSuppressionEnabled() {
  base::AutoLock lock(lock_);
  return apm_->processing->noise_suppression()->is_enabled();
}

int VoiceProcessing::EnableAutomaticGainControl(bool on) {
  base::AutoLock lock(lock_);
  return apm_->processing->gain_control()->Enable(on) == 0 ? 0 : -1;
}

bool VoiceProcessing::IsAutomaticGainControlEnabled() {
  base::AutoLock lock(lock_);
  return apm_->processing->gain_control()->is_enabled();
}

int VoiceProcessing::EnableEchoControl(bool on) {
  base::AutoLock lock(lock_);
  return apm_->processing->echo_cancellation()->Enable(on) == 0 ? 0 : -1;
}

bool VoiceProcessing::IsEchoControlEnabled() {
  base::AutoLock lock(lock_);
  return apm_->processing->echo_cancellation()->is_enabled();
}

int VoiceProcessing::EnableHighPassFilter(bool on) {
  base::AutoLock lock(lock_);
  return apm_->processing->high_pass_filter()->Enable(on) == 0 ? 0 : -1;
}

bool VoiceProcessing::IsHighPassFilterEnabled() {
  base::AutoLock lock(lock_);
  return apm_->processing->high_pass_filter()->is_enabled();
}

void VoiceProcessing::AnalyzeRender(const int16_t* data,
                                    size_t frames,
                                    int sample_rate,
                                    size_t channels) {
  if (!ApmFormatOk(frames, sample_rate, channels))
    return;
  base::AutoLock lock(lock_);
  webrtc::AudioFrame& frame = apm_->frame;
  // Copies the samples in, so the played buffer itself is not touched.
  frame.UpdateFrame(
      0, 0, data, frames, sample_rate, webrtc::AudioFrame::kNormalSpeech,
      webrtc::AudioFrame::kVadUnknown, static_cast<int>(channels));
  apm_->processing->AnalyzeReverseStream(&frame);
}

bool VoiceProcessing::ProcessCapture(int16_t* data,
                                     size_t frames,
                                     int sample_rate,
                                     size_t channels,
                                     int delay_ms) {
  if (!ApmFormatOk(frames, sample_rate, channels))
    return false;
  base::AutoLock lock(lock_);
  webrtc::AudioFrame& frame = apm_->frame;
  frame.UpdateFrame(
      0, 0, data, frames, sample_rate, webrtc::AudioFrame::kNormalSpeech,
      webrtc::AudioFrame::kVadUnknown, static_cast<int>(channels));
  // The module wants the delay set before each ProcessStream call. Values outside the range are
  // pulled in: -5 becomes 0 and 700 becomes 500.
  apm_->processing->set_stream_delay_ms(std::clamp(delay_ms, 0, 500));
  // On failure the caller's samples and the last voice verdict both stay as they were.
  if (apm_->processing->ProcessStream(&frame) != 0)
    return false;
  std::memcpy(data, frame.data_, frames * channels * sizeof(int16_t));
  last_has_voice_ = apm_->processing->voice_detection()->stream_has_voice();
  return true;
}

// Tells of the last frame that was processed successfully; false until there has been one.
bool VoiceProcessing::last_frame_has_voice() const {
  base::AutoLock lock(lock_);
  return last_has_voice_;
}

}  // namespace jrtc
