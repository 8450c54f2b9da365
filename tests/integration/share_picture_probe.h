// integration::SharePictureProbe: the window the step runner opens on
// another attendee's shared screen. It keeps no picture: for every decoded
// picture it reads the colours at the sample points it was given and hands
// the picture's number, size and those colours to its report on the thread
// that made it, so that a reader waits for pictures instead of asking.
//
// Made on the engine's thread; pictures arrive on the decoder's threads.
// It must stay attached until the screen-share module is gone.
#ifndef TESTS_INTEGRATION_SHARE_PICTURE_PROBE_H_
#define TESTS_INTEGRATION_SHARE_PICTURE_PROBE_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/single_thread_task_runner.h"
#include "meeting/screenshare/core/decoder_observer.h"

namespace integration {

struct SharePicture {
  int64_t number = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Red, green, blue at each sample point; -1 for a point off the picture.
  std::vector<std::array<int32_t, 3>> colors;
};

class SharePictureProbe final : public ss::DecoderObserver {
 public:
  using Report = base::RepeatingCallback<void(const SharePicture&)>;

  SharePictureProbe(std::vector<std::pair<int32_t, int32_t>> points,
                    Report report);
  SharePictureProbe(const SharePictureProbe&) = delete;
  SharePictureProbe& operator=(const SharePictureProbe&) = delete;
  ~SharePictureProbe();

  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) override;
  void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> frame) override;

 private:
  const std::vector<std::pair<int32_t, int32_t>> points_;
  const Report report_;
  const scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::atomic<int64_t> pictures_{0};
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_SHARE_PICTURE_PROBE_H_
