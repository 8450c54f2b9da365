// The playback steps of the headless client, on the engine's playback
// interface:
//   playback_open          path: opens a record file; its outcome comes as
//                          an OnOpen line
//   playback_play          [names ([])]: plays the sessions of the senders
//                          with these first names (every one for none)
//   playback_pause, playback_continue
//   playback_seek          seconds
//   playback_close
//   playback_state         "opened", "repairing", "position" and "duration"
//                          (-1 when the interface refuses them) and
//                          "sessions" {voice, video, whiteboard, desktop,
//                          business: [{id, first, second, sub_flag}]}
//   playback_repair        path: repairs a record whose tables are missing
//   playback_stop_repair
// Every playback callback is printed as one line, {"event": "playback",
// "what": "OnPlayProgress", "duration": ..., "position": ...} and so on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/weak_ptr.h"
#include "meeting/conference/common/engine/playback_callbacks.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

conf::Playback* PlaybackOf(const StepContext& c) {
  if (!c.media->playback)
    throw StepError("this client has no playback interface");
  return c.media->playback;
}

void PrintPlayback(const base::WeakPtr<MediaState>& media,
                   const char* what,
                   json fields = json::object()) {
  if (!media)
    return;
  fields["event"] = "playback";
  fields["what"] = what;
  media->sink(fields.dump(-1, ' ', false, json::error_handler_t::replace));
}

StepAnswer PlaybackOpen(const StepContext& c, const json& args) {
  return Result(PlaybackOf(c)->Open(Text(args, "path")));
}

StepAnswer PlaybackPlay(const StepContext& c, const json& args) {
  std::vector<std::string> names;
  if (args.contains("names")) {
    for (const json& name : args.at("names"))
      names.push_back(name.get<std::string>());
  }
  return Result(PlaybackOf(c)->Play(names));
}

StepAnswer PlaybackPause(const StepContext& c, const json& /*args*/) {
  return Result(PlaybackOf(c)->Pause());
}

StepAnswer PlaybackContinue(const StepContext& c, const json& /*args*/) {
  return Result(PlaybackOf(c)->Continue());
}

StepAnswer PlaybackSeek(const StepContext& c, const json& args) {
  return Result(
      PlaybackOf(c)->Seek(WholeNumber<int64_t>(args.at("seconds"), "seconds")));
}

StepAnswer PlaybackClose(const StepContext& c, const json& /*args*/) {
  return Result(PlaybackOf(c)->Close());
}

StepAnswer PlaybackState(const StepContext& c, const json& /*args*/) {
  conf::Playback* playback = PlaybackOf(c);
  StepAnswer answer = Result(0);
  answer.fields["opened"] = playback->IsOpened();
  answer.fields["repairing"] = playback->IsRepairing();
  int64_t position = 0;
  int64_t duration = 0;
  answer.fields["position"] =
      playback->GetPosition(&position) == 0 ? position : -1;
  answer.fields["duration"] =
      playback->GetDuration(&duration) == 0 ? duration : -1;
  static constexpr const char* kKinds[] = {"voice", "video", "whiteboard",
                                           "desktop", "business"};
  json sessions = json::object();
  for (int32_t kind = 1; kind <= 5; ++kind) {
    std::vector<conf::PlaybackTrack> tracks;
    playback->GetTrackList(&tracks, kind);
    json list = json::array();
    for (const conf::PlaybackTrack& track : tracks) {
      list.push_back({{"id", track.id},
                      {"first", track.first_name},
                      {"second", track.second_name},
                      {"sub_flag", track.sub_flag}});
    }
    sessions[kKinds[kind - 1]] = list;
  }
  answer.fields["sessions"] = sessions;
  return answer;
}

StepAnswer PlaybackRepair(const StepContext& c, const json& args) {
  return Result(PlaybackOf(c)->StartRepair(Text(args, "path")));
}

StepAnswer PlaybackStopRepair(const StepContext& c, const json& /*args*/) {
  return Result(PlaybackOf(c)->StopRepair());
}

const StepOp kPlaybackOps[] = {
    {"playback_open", &PlaybackOpen},
    {"playback_play", &PlaybackPlay},
    {"playback_pause", &PlaybackPause},
    {"playback_continue", &PlaybackContinue},
    {"playback_seek", &PlaybackSeek},
    {"playback_close", &PlaybackClose},
    {"playback_state", &PlaybackState},
    {"playback_repair", &PlaybackRepair},
    {"playback_stop_repair", &PlaybackStopRepair},
};

}  // namespace

const StepOp* FindPlaybackOp(std::string_view name) {
  return FindStepOp(kPlaybackOps, name);
}

conf::PlaybackCallbacks PrintingPlaybackCallbacks(MediaState* media) {
  base::WeakPtr<MediaState> weak = media->weak_factory.GetWeakPtr();
  auto result = [weak](const char* what) {
    return [weak, what](int32_t value) {
      PrintPlayback(weak, what, {{"result", value}});
    };
  };
  conf::PlaybackCallbacks callbacks;
  callbacks.on_open_result = result("OnOpen");
  callbacks.on_play_result = result("OnPlay");
  callbacks.on_pause_result = result("OnPause");
  callbacks.on_continue_result = result("OnContinue");
  callbacks.on_skip_result = result("OnSkip");
  callbacks.on_play_progress = [weak](int64_t duration, int64_t position) {
    PrintPlayback(weak, "OnPlayProgress",
                  {{"duration", duration}, {"position", position}});
  };
  callbacks.on_play_complete = [weak] {
    PrintPlayback(weak, "OnPlayComplete");
  };
  callbacks.on_start_repair_result = result("OnStartRepair");
  callbacks.on_repair_result = result("OnRepairComplete");
  callbacks.on_repair_progress = [weak](int64_t repaired, int64_t total) {
    PrintPlayback(weak, "OnRepairProgress",
                  {{"repaired", repaired}, {"total", total}});
  };
  return callbacks;
}

}  // namespace integration
