// A window renderer for tests that draws nothing: it counts the pictures it
// gets (from any thread) with the last one's size, remembers the fill mode
// it was given and how often, answers photos with a chosen result, and
// counts its own deletion.
#ifndef CORE_VV_VIDEO_TESTS_SUPPORT_RECORDING_RENDERER_H_
#define CORE_VV_VIDEO_TESTS_SUPPORT_RECORDING_RENDERER_H_

#include <mutex>
#include <string>
#include <utility>

#include "core/vv/video/video_renderer.h"

namespace vv {
namespace pipeline_testing {

class RecordingRenderer : public VideoRenderInterface {
 public:
  // `deleted`, when given, is incremented by the destructor.
  explicit RecordingRenderer(int* deleted = nullptr, int photo_result = 0);
  ~RecordingRenderer() override;

  void OnFrame(const VideoFrame& frame) override;
  void OnDiscardedFrame() override {}
  int Redraw() override { return 0; }
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  int SetFillMode(int index, int fill_mode, const RectF& region) override;
  int GetVideoSize(VideoSize*) override { return 1; }
  int SetText(const std::string&,
              const TextStyle&,
              const OverlayPosition&) override {
    return 0;
  }
  int SetTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetSecondTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetImage(const base::FilePath&) override { return 0; }
  int TakePhoto(const base::FilePath&, PhotoTakenCallback) override {
    return photo_result_;
  }
  int GetRenderFlag() override { return 0; }
  int GetRenderState() override { return 0; }

  int frames() const;
  // Width and height of the last picture.
  std::pair<int, int> size() const;
  int fill_mode() const { return fill_mode_; }
  int fill_mode_calls() const { return fill_mode_calls_; }
  const RectF& region() const { return region_; }

 private:
  int* const deleted_;
  const int photo_result_;
  mutable std::mutex lock_;
  int frames_ = 0;  // lock_
  int width_ = 0;   // lock_
  int height_ = 0;  // lock_
  int fill_mode_ = -1;
  int fill_mode_calls_ = 0;
  RectF region_;
};

}  // namespace pipeline_testing
}  // namespace vv

#endif  // CORE_VV_VIDEO_TESTS_SUPPORT_RECORDING_RENDERER_H_
