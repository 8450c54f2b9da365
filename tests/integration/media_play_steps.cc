// The media play steps of the headless client, on the engine's media
// player (conf::MediaPlayer, with its observer):
//   media_play_open_file  file, [interval_ms (1000)]: plays a local file
//                         into the room (its picture becomes a camera of
//                         this client, its sound a voice source)
//   media_play_open_uri   uri, [user, password, buffering_ms (0),
//                         interval_ms (1000), timeout_ms (0)]: the same
//                         for a network address
//   media_play_pause      [pause (true)]
//   media_play_seek       position (ms)
//   media_play_volume     volume (0 to 1)
//   media_play_close
//   media_play_state      "state", "position", "duration", "volume"
// Every event of the open is printed as
//   {"event":"media_play_opened","result":...}
//   {"event":"media_play_error","error":...}
//   {"event":"media_play_duration","duration":...}
//   {"event":"media_play_position","position":...}
//   {"event":"media_play_ended"}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/time.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

// Prints the events of the runner's opens; lives in the runner's media
// state, so it outlives every open the engine's player holds it for.
class MediaPlayLines : public conf::MediaPlayer::Observer {
 public:
  explicit MediaPlayLines(MediaState* media) : media_(media) {}

  void OnOpened(int32_t result) override {
    Print("media_play_opened", {{"result", result}});
  }
  void OnError(int32_t error) override {
    Print("media_play_error", {{"error", error}});
  }
  void OnDurationChanged(int64_t duration_ms) override {
    Print("media_play_duration", {{"duration", duration_ms}});
  }
  void OnPositionChanged(int64_t position_ms) override {
    Print("media_play_position", {{"position", position_ms}});
  }
  void OnEnded() override { Print("media_play_ended", {}); }

 private:
  void Print(const char* event, json fields) {
    fields["event"] = event;
    media_->sink(fields.dump());
  }

  MediaState* const media_;
};

conf::MediaPlayer* MediaPlayerOf(const StepContext& c) {
  if (!c.media->media_player)
    throw StepError("this client has no media player");
  return c.media->media_player;
}

conf::MediaPlayer::Observer* MediaPlayLinesOf(const StepContext& c) {
  if (!c.media->media_play_lines)
    c.media->media_play_lines = std::make_unique<MediaPlayLines>(c.media);
  return c.media->media_play_lines.get();
}

// A span in milliseconds from 0 to a day.
base::TimeDelta PlaySpan(const json& args, const char* name, int32_t fallback) {
  const int32_t ms =
      args.contains(name) ? WholeNumber<int32_t>(args[name], name) : fallback;
  if (ms < 0 || ms > 24 * 3600 * 1000)
    throw StepError(std::string(name) + " is from 0 to a day");
  return base::TimeDelta::FromMilliseconds(ms);
}

StepAnswer PlayFile(const StepContext& c, const json& args) {
  conf::MediaPlayer* player = MediaPlayerOf(c);
  const base::TimeDelta interval = PlaySpan(args, "interval_ms", 1000);
  return Result(
      player->OpenFile(Text(args, "file"), MediaPlayLinesOf(c), &interval));
}

StepAnswer PlayUri(const StepContext& c, const json& args) {
  conf::MediaPlayer* player = MediaPlayerOf(c);
  const base::TimeDelta buffering = PlaySpan(args, "buffering_ms", 0);
  const base::TimeDelta interval = PlaySpan(args, "interval_ms", 1000);
  const base::TimeDelta timeout = PlaySpan(args, "timeout_ms", 0);
  return Result(
      player->OpenUri(Text(args, "uri"), args.value("user", std::string()),
                      args.value("password", std::string()),
                      MediaPlayLinesOf(c), &buffering, &interval, &timeout));
}

StepAnswer PlayPause(const StepContext& c, const json& args) {
  return Result(MediaPlayerOf(c)->Pause(args.value("pause", true)));
}

StepAnswer PlaySeek(const StepContext& c, const json& args) {
  const int64_t position =
      WholeNumber<int64_t>(args.at("position"), "position");
  if (position < 0)
    throw StepError("position is from 0");
  return Result(MediaPlayerOf(c)->Seek(position));
}

StepAnswer PlayVolume(const StepContext& c, const json& args) {
  const double volume = args.at("volume").get<double>();
  if (!(volume >= 0 && volume <= 1))
    throw StepError("volume is from 0 to 1");
  return Result(MediaPlayerOf(c)->SetVolume(volume));
}

StepAnswer PlayClose(const StepContext& c, const json&) {
  return Result(MediaPlayerOf(c)->Close());
}

StepAnswer PlayState(const StepContext& c, const json&) {
  conf::MediaPlayer* player = MediaPlayerOf(c);
  StepAnswer answer;
  answer.fields["state"] = player->GetState();
  answer.fields["position"] = player->GetPosition();
  answer.fields["duration"] = player->GetDuration();
  answer.fields["volume"] = player->GetVolume();
  return answer;
}

const StepOp kMediaPlayOps[] = {
    {"media_play_open_file", &PlayFile}, {"media_play_open_uri", &PlayUri},
    {"media_play_pause", &PlayPause},    {"media_play_seek", &PlaySeek},
    {"media_play_volume", &PlayVolume},  {"media_play_close", &PlayClose},
    {"media_play_state", &PlayState},
};

}  // namespace

const StepOp* FindMediaPlayOp(std::string_view name) {
  return FindStepOp(kMediaPlayOps, name);
}

}  // namespace integration
