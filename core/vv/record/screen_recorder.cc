#include "core/vv/record/screen_recorder.h"

#include <vector>

namespace vv {

std::unique_ptr<ScreenRecordInterface> CreateScreenRecorder() {
  return std::make_unique<ScreenRecorder>();
}

ScreenRecorder::ScreenRecorder() : recorder_(CreateMediaRecorder()) {}

ScreenRecorder::~ScreenRecorder() = default;

void ScreenRecorder::AddSink(MediaRecordSink* sink) {
  recorder_->AddSink(sink);
}

void ScreenRecorder::RemoveSink(MediaRecordSink* sink) {
  recorder_->RemoveSink(sink);
}

void ScreenRecorder::ScaledSize(int width,
                                int height,
                                int32_t* out_width,
                                int32_t* out_height) const {
  *out_width = static_cast<int32_t>(static_cast<float>(width) * scale_);
  *out_height = static_cast<int32_t>(static_cast<float>(height) * scale_);
}

int32_t ScreenRecorder::Start(DesktopCaptureInterface* capture,
                              float scale,
                              int32_t frame_rate,
                              const AudioFormat& audio_format) {
  if (capture_ || !capture)
    return -1;
  const std::vector<VideoFormat> formats = capture->GetVideoFormats();
  if (formats.empty())
    return -1;  // nothing tells the size to record
  scale_ = scale;
  frame_rate_ = frame_rate;
  audio_format_ = audio_format;
  MediaRecordFormat format;
  format.frame_rate = frame_rate;
  ScaledSize(formats[0].width, formats[0].height, &format.width,
             &format.height);
  format.sample_rate = audio_format.sample_rate;
  format.channels = audio_format.channels;
  if (recorder_->Start(format) != 0)
    return -1;  // a format that cannot be recorded: nothing is held
  capture_ = capture;
  capture_->AddObserver(this);
  recorder_->AddVideoSource(capture_);
  return 0;
}

int32_t ScreenRecorder::Stop() {
  if (!capture_)
    return -1;
  // The recorder stops first: a picture it mixed after the desktop left it
  // would be black, and the recording would end on it.
  recorder_->Stop();
  recorder_->RemoveVideoSource(capture_);
  capture_->RemoveObserver(this);
  capture_ = nullptr;
  return 0;
}

void ScreenRecorder::AddAudioSource(AudioSourceInterface* source) {
  recorder_->AddAudioSource(source);
}

void ScreenRecorder::RemoveAudioSource(AudioSourceInterface* source) {
  recorder_->RemoveAudioSource(source);
}

void ScreenRecorder::OnFrameRateChanged(int /*frame_rate*/) {}

void ScreenRecorder::OnFrameSizeChanged(int width, int height) {
  if (!capture_)
    return;
  MediaRecordFormat format = recorder_->GetFormat();
  int32_t new_width = 0, new_height = 0;
  ScaledSize(width, height, &new_width, &new_height);
  new_width &= ~3;
  new_height &= ~3;
  if (new_width < 4 || new_height < 4)
    return;
  if (format.width == new_width && format.height == new_height)
    return;
  format.width = new_width;
  format.height = new_height;
  format.sample_rate = audio_format_.sample_rate;
  format.channels = audio_format_.channels;
  recorder_->Stop();
  recorder_->Start(format);
}

void ScreenRecorder::OnCaptureError() {}

}  // namespace vv
