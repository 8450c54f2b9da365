/*
 * Samples a few pixels of a decoded picture on the thread that delivers it, then posts the small
 * result to the task runner of the constructing thread, so the pixel buffer is gone once the call
 * returns.
 */
#include "tests/integration/share_picture_probe.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/copy_on_write_buffer.h"

namespace integration {

SharePictureProbe::SharePictureProbe(
    std::vector<std::pair<int32_t, int32_t>> points,
    Report report)
    : points_(std::move(points)),
      report_(std::move(report)),
      runner_(base::ThreadTaskRunnerHandle::Get()) {}

SharePictureProbe::~SharePictureProbe() = default;

void SharePictureProbe::OnDeskFrameDecodedARGBData(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  SharePicture picture;
  picture.number = ++pictures_;
  picture.width = width;
  picture.height = height;
  const uint8_t* bytes = pixels->cdata();
  const size_t size = pixels->size();
  for (const auto& [x, y] : points_) {
    // The offset may wrap for a negative point, but it is used only after the bounds test below.
    // At width 640, point (10, 2) gives (2 * 640 + 10) * 4 = 5160.
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    if (x < 0 || y < 0 || x >= width || y >= height || at + 4 > size) {
      picture.colors.push_back({-1, -1, -1});
      continue;
    }
    // Blue, green, red, alpha in memory.
    picture.colors.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
  }
  runner_->PostTask(FROM_HERE, base::BindOnce(report_, std::move(picture)));
}

void SharePictureProbe::OnDeskFrameDecodedVideoFrame(
    std::unique_ptr<vv::VideoFrame>) {}

}  // namespace integration
