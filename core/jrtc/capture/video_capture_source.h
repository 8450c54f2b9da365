// The frame source over a camera capturer: the capturer delivers into it
// (it is the frame input given to VideoCapturer::Start) and it hands each
// frame to its sinks as their wants say. Sinks come and go from any thread.
#ifndef CORE_JRTC_CAPTURE_VIDEO_CAPTURE_SOURCE_H_
#define CORE_JRTC_CAPTURE_VIDEO_CAPTURE_SOURCE_H_

#include "base/lock.h"
#include "core/jrtc/api/video_source_interface.h"
#include "core/jrtc/capture/video_capturer.h"
#include "core/jrtc/video/video_source_broadcaster.h"

namespace jrtc {

class VideoCaptureSource : public VideoSourceInterface,
                           public VideoCaptureFrameInput {
 public:
  explicit VideoCaptureSource(VideoCapturer* capturer);
  ~VideoCaptureSource() override;

  static VideoCaptureSource* Create(VideoCapturer* capturer);
  static void Delete(VideoCaptureSource* source);

  // The capturer this source stands for (null detaches).
  void SetCapturer(VideoCapturer* capturer);
  VideoCapturer* capturer() const;
  bool HasSinks() const { return broadcaster_.sink_count() > 0; }

  // VideoSourceInterface:
  void AddOrUpdateSink(VideoSinkInterface* sink,
                       const VideoSinkWants& wants) override;
  void RemoveSink(VideoSinkInterface* sink) override;

  // VideoCaptureFrameInput (capture thread):
  void OnCapturedFrame(const VideoFrame& frame) override;

 private:
  mutable base::Lock lock_;
  VideoCapturer* capturer_;
  VideoSourceBroadcaster broadcaster_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_CAPTURE_SOURCE_H_
