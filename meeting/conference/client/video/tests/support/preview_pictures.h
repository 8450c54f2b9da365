// Pictures for the preview tests: solid I420 pictures, a sink that keeps a
// copy of what it is shown, and comparisons of what changed and of which
// colours a picture holds.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_PREVIEW_PICTURES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_PREVIEW_PICTURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_sink_interface.h"

namespace conf {
namespace preview_testing {

// Studio-range colours.
inline constexpr uint8_t kGrey[3] = {128, 128, 128};
inline constexpr uint8_t kGreen[3] = {145, 54, 34};
inline constexpr uint8_t kBlue[3] = {41, 240, 110};
inline constexpr uint8_t kRed[3] = {81, 90, 240};

scoped_refptr<vv::I420Buffer> Solid(int width,
                                    int height,
                                    const uint8_t yuv[3]);
// A picture file of one colour in `dir`; names must differ between tests,
// for loaded pictures are cached by path for the process. Empty on failure.
base::FilePath WriteSolidImage(const base::FilePath& dir,
                               const std::string& name,
                               int width,
                               int height,
                               const uint8_t yuv[3]);
vv::VideoFrame FrameOf(const scoped_refptr<vv::I420Buffer>& buffer,
                       vv::VideoRotation rotation = vv::kVideoRotation_0);

// Keeps a copy of every picture it gets; any thread.
class CapturingSink : public vv::VideoSinkInterface {
 public:
  CapturingSink();
  ~CapturingSink() override;

  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

  size_t count() const;
  // Null before the first picture.
  scoped_refptr<vv::I420Buffer> last() const;
  vv::VideoRotation last_rotation() const;

 private:
  mutable base::Lock lock_;
  std::vector<scoped_refptr<vv::I420Buffer>> pictures_;
  std::vector<vv::VideoRotation> rotations_;
};

// Where two pictures of one size differ, in luma coordinates (a chroma
// sample counts for its 2 x 2 luma block).
struct PictureDiff {
  int count = 0;
  int left = 1 << 30;
  int top = 1 << 30;
  int right = -1;
  int bottom = -1;
  // Something differs, and only inside [l, r) x [t, b).
  bool Inside(int l, int t, int r, int b) const {
    return count > 0 && left >= l && top >= t && right < r && bottom < b;
  }
};
PictureDiff Compare(const vv::I420Buffer& a, const vv::I420Buffer& b);

// Whether some chroma sample of `picture` is near (u, v).
bool HasChroma(const vv::I420Buffer& picture, int u, int v);

}  // namespace preview_testing
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_PREVIEW_PICTURES_H_
