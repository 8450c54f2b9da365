// integration::PictureProbe: the renderer the step runner attaches to each
// remote video viewer it adds. It draws nothing; it counts the pictures and
// keeps what they were like: the size of the last, and the mean chroma of
// each picture's centre (of the last, and the least and most over all),
// which tells the pictures of differently tinted cameras apart after coding
// and shows whether any picture ever came from another camera. At the first
// picture and every kPicturesPerReport pictures after it, it hands what it
// has kept to its report on the thread that made it, so that a reader can
// wait for pictures instead of asking again and again.
//
// Made, attached and read on the engine's thread; pictures arrive on the
// media library's threads, so what it keeps is guarded by its lock. It must
// stay attached until the viewer is gone (the video module goes first).
#ifndef TESTS_INTEGRATION_PICTURE_PROBE_H_
#define TESTS_INTEGRATION_PICTURE_PROBE_H_

#include <cstdint>
#include <string>

#include "base/callback.h"
#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "core/vv/video/video_renderer.h"

namespace integration {

// What the pictures a probe got were like; the chroma values are -1 until
// a picture with planes came.
struct PictureSummary {
  int64_t frames = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t u = -1;
  int32_t v = -1;
  int32_t min_u = -1;
  int32_t max_u = -1;
  int32_t min_v = -1;
  int32_t max_v = -1;
  // Which probe's last picture came later (a sequence over all probes).
  int64_t last_order = -1;

  // Takes in the pictures of another probe: their count and chroma range,
  // and their last picture when it came later.
  void Add(const PictureSummary& other);
};

class PictureProbe : public vv::VideoRenderInterface {
 public:
  // About a second of video at 30 pictures a second.
  static constexpr int64_t kPicturesPerReport = 30;
  using Report = base::RepeatingCallback<void(const PictureSummary&)>;

  // `report` runs on the calling thread, which runs a message loop; a null
  // one is never run.
  explicit PictureProbe(Report report = Report());
  PictureProbe(const PictureProbe&) = delete;
  PictureProbe& operator=(const PictureProbe&) = delete;
  ~PictureProbe() override;

  PictureSummary summary() const;

  // vv::VideoSinkInterface (media-library threads):
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

  // vv::VideoRenderInterface: a probe has no window, so there is nothing to
  // draw texts or images on; each answers as a renderer without one does.
  int Redraw() override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  int SetFillMode(int index, int fill_mode, const vv::RectF& region) override;
  int GetVideoSize(vv::VideoSize* size) override;
  int SetText(const std::string& text,
              const vv::TextStyle& style,
              const vv::OverlayPosition& position) override;
  int SetTimeoutImage(const base::FilePath& image,
                      base::TimeDelta delay) override;
  int SetSecondTimeoutImage(const base::FilePath& image,
                            base::TimeDelta delay) override;
  int SetImage(const base::FilePath& image) override;
  int TakePhoto(const base::FilePath& file_path,
                vv::PhotoTakenCallback callback) override;
  int GetRenderFlag() override;
  int GetRenderState() override;

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> report_runner_;
  const Report report_;
  mutable base::Lock lock_;
  PictureSummary summary_;  // lock_
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_PICTURE_PROBE_H_
