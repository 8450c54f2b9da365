// Plays a record file through the play controller into the player's own
// track managers, as the play thread hands the objects over: in file
// order, each at its recorded time from the first, with the controller's
// dispatch on the calling thread (which runs a message loop, and on which
// the voice manager's engine lives). Each video session is subscribed when
// it begins, with a picture probe as its renderer, over the media engine
// of `video`; a viewer is attached to the desktop share; the voice
// sessions play on a loudspeaker of the private sound server while the
// voice face mutes them in turn; the whiteboard's commands rebuild the
// player's board.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "tests/integration/picture_probe.h"

namespace vv::pipeline_testing {
class VideoPipelineEnvironment;
}  // namespace vv::pipeline_testing

namespace integration {

class PulseRoomDevices;

struct PlayOptions {
  // The pictures each video session must show (one for a session it does
  // not name), and with `share` the share's viewer one picture.
  std::map<uint32_t, int64_t> pictures;
  bool share = false;
  // With `devices`, the voice plays on the loudspeaker of the client
  // `loudspeaker` (its devices made), where each sender's voice (by first
  // name) sounds at its frequency in `tones`, and nobody's at `quiet_hz`.
  PulseRoomDevices* devices = nullptr;
  std::string loudspeaker;
  std::map<std::string, double> tones;
  double quiet_hz = 0;
  // The whiteboard document digested on the player's board at the end.
  nlohmann::json board_doc;
};

// One turn of the voice face: what it muted, and whether the loudspeaker
// then played exactly the tones of the senders left unmuted.
struct VoiceTurn {
  std::string name;
  bool as_wanted = false;
  // False when a recording of the loudspeaker did not come.
  bool recorded = true;
  // The power of each sender's tone in the last piece heard, for the
  // failure's message: "alice -13.2 dBFS, ...".
  std::string last_piece;
  // The level monitor's last report as the turn ended: its voice streams,
  // and those of them at level 0.
  size_t streams = 0;
  std::set<int32_t> silent_streams;
};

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
  // Voice sessions: the sender by session id.
  std::map<uint32_t, std::string> voice_senders;
  // From the first voice object to the last, on the record's clock.
  int64_t voice_span_ms = 0;
  // The turns of the voice face, as far as the record's voice lasted.
  std::vector<VoiceTurn> voice_turns;
  // Each volume set through the voice face: (set, read back, the media
  // library's speaker volume as a fraction of its largest).
  std::vector<std::vector<double>> volumes;
  // The highest stream level the monitor reported before any voice
  // played, while every sender was heard, and in its last report while
  // all were muted; how many reports came.
  uint32_t quiet_level = 0;
  uint32_t playing_level = 0;
  uint32_t muted_level = 0;
  int level_reports = 0;
  // The digest (whiteboard_digest.h) of the board's document at the end;
  // null when the board holds no such document.
  nlohmann::json board_digest;
  // Sessions the controller still held at the end.
  size_t open_sessions = 0;
};

PlayedRecord PlayRecord(const base::FilePath& record,
                        const base::FilePath& work_dir,
                        vv::pipeline_testing::VideoPipelineEnvironment* video,
                        const PlayOptions& options);

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_RECORD_PLAYBACK_H_
