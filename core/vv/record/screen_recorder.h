// vv::ScreenRecorder: records one desktop capture (the screen or a window)
// with any audio sources, at a scale of the captured size and a frame rate,
// through a conference media recorder of its own whose only video source is
// the capture. When the capture's picture size changes the recording is
// restarted at the new size: its sinks hear OnStop then OnStart, and a
// recording file continues in its next numbered file.
//
// Threads: every operation and the capture's notices on the owning thread.
// Stop a started recorder before destroying it.
#ifndef CORE_VV_RECORD_SCREEN_RECORDER_H_
#define CORE_VV_RECORD_SCREEN_RECORDER_H_

#include <cstdint>
#include <memory>

#include "core/vv/desktop_capturer/desktop_capture_impl.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/video/audio_device_info.h"

namespace vv {

class ScreenRecordInterface : public MediaRecordSource {
 public:
  ~ScreenRecordInterface() override = default;
  // 0 when recording (or waiting for the capture's first picture); -1 when
  // already started, when the capture advertises no format, or when its
  // scaled size, the frame rate or the audio format cannot be recorded:
  // nothing is held then.
  virtual int32_t Start(DesktopCaptureInterface* capture,
                        float scale,
                        int32_t frame_rate,
                        const AudioFormat& audio_format) = 0;
  // -1 when not started.
  virtual int32_t Stop() = 0;
  virtual float GetScale() = 0;
  // 0 before the first Start.
  virtual int32_t GetFrameRate() = 0;
  virtual void AddAudioSource(AudioSourceInterface* source) = 0;
  virtual void RemoveAudioSource(AudioSourceInterface* source) = 0;
};

std::unique_ptr<ScreenRecordInterface> CreateScreenRecorder();

class ScreenRecorder : public ScreenRecordInterface,
                       public DesktopCaptureInterface::Observer {
 public:
  ScreenRecorder();
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;
  ~ScreenRecorder() override;

  void AddSink(MediaRecordSink* sink) override;
  void RemoveSink(MediaRecordSink* sink) override;
  int32_t Start(DesktopCaptureInterface* capture,
                float scale,
                int32_t frame_rate,
                const AudioFormat& audio_format) override;
  int32_t Stop() override;
  float GetScale() override { return scale_; }
  int32_t GetFrameRate() override { return frame_rate_; }
  void AddAudioSource(AudioSourceInterface* source) override;
  void RemoveAudioSource(AudioSourceInterface* source) override;

  // DesktopCaptureInterface::Observer:
  void OnFrameRateChanged(int frame_rate) override;
  void OnFrameSizeChanged(int width, int height) override;
  void OnCaptureError() override;

 private:
  // The recording's size for a captured size: scaled, truncated, rounded
  // down to multiples of 4.
  void ScaledSize(int width,
                  int height,
                  int32_t* out_width,
                  int32_t* out_height) const;

  std::unique_ptr<MediaRecordInterface> recorder_;
  float scale_ = 1.0f;
  int32_t frame_rate_ = 0;
  AudioFormat audio_format_;
  DesktopCaptureInterface* capture_ = nullptr;
};

}  // namespace vv

#endif  // CORE_VV_RECORD_SCREEN_RECORDER_H_
