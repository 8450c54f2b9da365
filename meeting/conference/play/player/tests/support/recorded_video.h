// Video objects as the recorder writes them, made by the media library's
// own send stream from tinted pictures: each object is the word of frame
// kind << 16 | number, then the bundle of the frame's packets.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_TESTS_SUPPORT_RECORDED_VIDEO_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_TESTS_SUPPORT_RECORDED_VIDEO_H_

#include <cstdint>
#include <vector>

#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_frame.h"

namespace play {
namespace test {

struct RecordedObject {
  std::vector<uint8_t> bytes;
  uint8_t key = 0;
};

// A `width` x `height` picture of one colour, `yuv`.
scoped_refptr<vv::I420Buffer> TintedPicture(int width,
                                            int height,
                                            const int yuv[3]);

// `pictures` tinted pictures encoded one at a time with the library's
// `codec` (a payload name) over `env`'s engine; fewer when the stream
// cannot be made or a picture is not sent within the environment's wait.
std::vector<RecordedObject> RecordTintedPictures(
    vv::pipeline_testing::VideoPipelineEnvironment* env,
    const char* codec,
    int width,
    int height,
    const int yuv[3],
    int pictures);

}  // namespace test
}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_TESTS_SUPPORT_RECORDED_VIDEO_H_
