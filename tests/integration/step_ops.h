// What the step files share: the interfaces a step runs on, its answer, the
// readers of its arguments and the shape of one operation. Internal to the
// step runner (step_runner.h is the interface).
#ifndef TESTS_INTEGRATION_STEP_OPS_H_
#define TESTS_INTEGRATION_STEP_OPS_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "tests/integration/callback_lines.h"
#include "tests/integration/picture_probe.h"
#include "tests/integration/share_picture_probe.h"
#include "tests/integration/step_runner.h"

namespace integration {

// What the runner keeps of the media between steps; lives on the runner's
// thread.
struct MediaState {
  explicit MediaState(LineSink sink) : sink(std::move(sink)) {}

  // Where the viewers' picture reports are printed.
  const LineSink sink;
  // The viewers the runner added, per remote account; the video module
  // owns them and keeps them until it goes, after the runner.
  std::map<std::string, std::vector<conf::RemoteVideoViewer*>> viewers;
  // The renderer attached to each of those viewers, per remote account;
  // they must outlive the viewers, so the engine is shut down before the
  // runner goes.
  std::map<std::string, std::vector<std::unique_ptr<PictureProbe>>> probes;
  // Empty unless the program gave the runner its voice module.
  VoiceReceiveSource voice_receive;
  // Empty unless the program also said what its voice module sent.
  VoiceSentSource voice_sent;
  // Null unless the program gave the runner its screen-share interfaces.
  conf::SSProvider* ss_provider = nullptr;
  conf::SSViewer* ss_viewer = nullptr;
  // Null unless the program gave the runner its file-share interface.
  conf::FileShare* file_share = nullptr;
  // Null unless the program gave the runner its record interface.
  conf::Record* record = nullptr;
  // Null unless the program gave the runner its playback interface.
  conf::Playback* playback = nullptr;
  // The observer of the media outputs (record_steps.cc), added with the
  // record interface and removed when the runner goes.
  std::shared_ptr<conf::RecordObserver> record_lines;
  // Null unless the program gave the runner its media player.
  conf::MediaPlayer* media_player = nullptr;
  // The observer of the player's opens (media_play_steps.cc), made at the
  // first open; the engine's player holds it until its close or shutdown,
  // which come before the runner goes.
  std::unique_ptr<conf::MediaPlayer::Observer> media_play_lines;
  // Null unless the program gave the runner its network streams.
  conf::IPStream* ip_stream = nullptr;
  // The observer of the streams (ip_stream_steps.cc), added at the first
  // open; the engine's module holds it until its shutdown, which comes
  // before the runner goes.
  std::shared_ptr<conf::IPStreamObserver> ip_stream_lines;
  // Null unless the program gave the runner its network cameras.
  conf::IPCamera* ip_camera = nullptr;
  // The observer of the cameras (ip_camera_steps.cc), added at the first
  // step; the engine's module holds it until its shutdown, which comes
  // before the runner goes.
  std::shared_ptr<conf::IPCameraObserver> ip_camera_lines;
  // The description the last information request answered.
  std::optional<conf::IPCameraInfo> ip_camera_info;
  // Null unless the program gave the runner its camera control; its
  // callbacks print once the first step set them.
  conf::Ptz* ptz = nullptr;
  bool ptz_callbacks_set = false;
  // The beeping microphone while it is the chosen input, and the name of
  // the input chosen before it.
  std::unique_ptr<vv::ExternalAudioDeviceInterface> beeping_microphone;
  std::string input_before_beeps;
  // Uploads that register with the store once their MD5 is known.
  std::set<int32_t> uploads_to_start;
  // The windows on shared screens; the screen-share module holds them
  // until it goes, before the runner.
  std::vector<std::unique_ptr<SharePictureProbe>> share_probes;
  // Reports still on their way when the runner goes are dropped.
  base::WeakPtrFactory<MediaState> weak_factory{this};
};

struct WhiteboardState;

struct StepContext {
  conf::Base* base;
  conf::Business* business;
  // Null when the runner was made without the media interfaces.
  conf::Video* video;
  conf::Voice* voice;
  MediaState* media;
  // The whiteboard steps' state (whiteboard_state.h).
  WhiteboardState* whiteboard;
};

// A step's result and the fields it adds to its answer.
struct StepAnswer {
  int32_t result = 0;
  nlohmann::json fields = nlohmann::json::object();
};

// An argument of the right kind but outside the range of what it feeds, or
// a step the client cannot run as asked.
class StepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reading an argument that is missing or of the wrong type throws the JSON
// library's exception or StepError, which the runner answers as an error.
std::string Text(const nlohmann::json& args, const char* name);
bool Flag(const nlohmann::json& args, const char* name);

// A whole number within the range of T; fractions and numbers out of range
// are refused rather than converted.
template <typename T>
T WholeNumber(const nlohmann::json& value, const char* name) {
  constexpr uint64_t kHigh = std::numeric_limits<T>::max();
  constexpr int64_t kLow = static_cast<int64_t>(std::numeric_limits<T>::min());
  if (value.is_number_unsigned()) {
    const uint64_t n = value.template get<uint64_t>();
    if (n <= kHigh)
      return static_cast<T>(n);
  } else if (value.is_number_integer()) {
    const int64_t n = value.template get<int64_t>();
    if (n >= kLow && (n < 0 || static_cast<uint64_t>(n) <= kHigh))
      return static_cast<T>(n);
  }
  throw StepError(std::string(name) + " is not a whole number in range");
}

int32_t Number(const nlohmann::json& args, const char* name);

StepAnswer Result(int32_t result);

// The options a network stream and a network camera open with: [delay_ms
// (0 to a minute), audio_disabled, recording, video_name, audio_name].
template <typename Settings>
void ReadSourceOptions(const nlohmann::json& args, Settings* settings) {
  const int32_t delay_ms =
      args.contains("delay_ms")
          ? WholeNumber<int32_t>(args["delay_ms"], "delay_ms")
          : 0;
  if (delay_ms < 0 || delay_ms > 60 * 1000)
    throw StepError("delay_ms is from 0 to a minute");
  settings->delay = base::TimeDelta::FromMilliseconds(delay_ms);
  settings->audio_disabled = args.value("audio_disabled", false);
  settings->recording_device = args.value("recording", false);
  settings->video_name = args.value("video_name", std::string());
  settings->audio_name = args.value("audio_name", std::string());
}

struct StepOp {
  const char* name;
  StepAnswer (*run)(const StepContext& c, const nlohmann::json& args);
};

// The operation of that name in `ops`, or null.
template <size_t N>
const StepOp* FindStepOp(const StepOp (&ops)[N], std::string_view name) {
  for (const StepOp& op : ops) {
    if (name == op.name)
      return &op;
  }
  return nullptr;
}

// The operation of that name among the media steps, or null.
const StepOp* FindMediaOp(std::string_view name);
// The same among the voice monitoring steps.
const StepOp* FindVoiceMonitorOp(std::string_view name);
// The same among the screen-share steps.
const StepOp* FindScreenShareOp(std::string_view name);
// The same among the synchronised-layout steps.
const StepOp* FindSyncStateOp(std::string_view name);
// The room's synchronisation state: "syncing", "syncer" and its "data".
nlohmann::json SyncStateJson(const conf::QConfSyncState& state);
// The same among the media play steps (media_play_steps.cc).
const StepOp* FindMediaPlayOp(std::string_view name);
// The same among the network stream, file camera and beeping microphone
// steps (ip_stream_steps.cc).
const StepOp* FindIPStreamOp(std::string_view name);
// The same among the network camera and camera control steps
// (ip_camera_steps.cc).
const StepOp* FindIPCameraOp(std::string_view name);
// The same among the file-share steps (file_share_steps.cc).
const StepOp* FindFileShareOp(std::string_view name);
// The same among the whiteboard steps (whiteboard_steps.cc).
const StepOp* FindWhiteboardOp(std::string_view name);
// The same among the conference record steps (record_steps.cc).
const StepOp* FindRecordOp(std::string_view name);
// The same among the playback steps (playback_steps.cc).
const StepOp* FindPlaybackOp(std::string_view name);
// The file-share callbacks that print the reports and start the uploads
// the steps asked to start.
conf::FileShareCallbacks PrintingFileShareCallbacks(MediaState* media);
// Callbacks that print each playback report as a "playback" line.
conf::PlaybackCallbacks PrintingPlaybackCallbacks(MediaState* media);

// Prints each notice of the media outputs as a "record" line to `sink`.
std::shared_ptr<conf::RecordObserver> PrintingRecordObserver(LineSink sink);

}  // namespace integration

#endif  // TESTS_INTEGRATION_STEP_OPS_H_
