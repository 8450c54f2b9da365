// A picture sink for the players' fuzz targets: every picture must be within
// the playback core's bound and come before the sink is closed. It counts
// the pictures and keeps the last width; the player's threads call it while
// the target reads it.
#ifndef CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_BOUNDED_PICTURE_SINK_H_
#define CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_BOUNDED_PICTURE_SINK_H_

#include <mutex>

#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_sink_interface.h"

namespace vv {
namespace test {

class BoundedPictureSink : public VideoSinkInterface {
 public:
  // `check` ends the run with its text when its condition does not hold.
  using Check = void (*)(bool ok, const char* what);
  explicit BoundedPictureSink(Check check) : check_(check) {}

  void OnFrame(const VideoFrame& frame) override {
    const int width = frame.Width(), height = frame.Height();
    check_(width > 0 && height > 0 && width <= kFFPlayMaxPictureSide &&
               height <= kFFPlayMaxPictureSide,
           "a picture beyond the bound");
    std::lock_guard<std::mutex> hold(lock_);
    check_(!closed_, "a picture after the close");
    ++frames_;
    width_ = width;
  }
  void OnDiscardedFrame() override {}

  int frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return frames_;
  }
  int width() {
    std::lock_guard<std::mutex> hold(lock_);
    return width_;
  }
  // From now on a picture is a fault.
  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }

 private:
  const Check check_;
  std::mutex lock_;
  int frames_ = 0, width_ = 0;
  bool closed_ = false;
};

}  // namespace test
}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_BOUNDED_PICTURE_SINK_H_
