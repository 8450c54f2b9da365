// Plays a record file through the play controller into the player's own
// video, business and desktop-share managers, as the play thread hands the
// objects over: in file order, with the controller's dispatch on the
// calling thread (which runs a message loop). The whiteboard's and the
// voice's objects go to managers that only ask for the next one. Each
// video session is subscribed when it begins, with a picture probe as its
// renderer, over the media engine of `video`, and a viewer is attached to
// the desktop share.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "tests/integration/picture_probe.h"

namespace vv::pipeline_testing {
class VideoPipelineEnvironment;
}  // namespace vv::pipeline_testing

namespace integration {

struct PlayedRecord {
  // Every object read from the file.
  size_t objects = 0;
  // Video sessions: the sender, and what its renderer showed.
  std::map<uint32_t, std::string> video_senders;
  std::map<uint32_t, PictureSummary> pictures;
  // (sender, first text) of every played text message, in order.
  std::vector<std::pair<std::string, std::string>> texts;
  int sync_states = 0;
  // What the desktop share's viewer was shown: pictures, the last one's size.
  int share_pictures = 0;
  int share_width = 0;
  int share_height = 0;
  // Objects the whiteboard and voice stand-ins were handed.
  size_t drained = 0;
  // Sessions the controller still held at the end.
  size_t open_sessions = 0;
};

// Waits (on `video`'s loop) until every video session showed the pictures
// `pictures` wants of it (one for a session it does not name), and with
// `share` the share's viewer one picture, at most 20 s.
PlayedRecord PlayRecord(const base::FilePath& record,
                        const base::FilePath& work_dir,
                        vv::pipeline_testing::VideoPipelineEnvironment* video,
                        const std::map<uint32_t, int64_t>& pictures,
                        bool share);

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_
