// The video module's receive over arbitrary messages, as the video server's
// channels deliver them: the module is made as the video hub makes it (the
// conference's shared data and a real video engine), knows one remote
// video (ann's camera, shower 77) whose frames an engine client takes, and
// gets the input as messages on its four channels, or as the record
// objects of a played-back video session through the module's playback
// track. Afterwards an honest stream message of that video on its channel
// still comes out whole, and the played session keeps its device.
//
// The input is a list of records: a channel byte (0xFF: the played
// session), a byte choosing the command (965, 967, 972 or another; played:
// its low bit marks a key frame), two bytes of body length and the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/video_messages.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/client/video/video_playback.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/common/media_data/stream_key.h"

namespace {

constexpr uint32_t kShower = 77;
constexpr uint32_t kCamera = 1;
constexpr uint16_t kCommands[] = {conf::kRegPreviewerRespond,
                                  conf::kUnregPreviewerRespond,
                                  conf::kVideoStream, conf::kRegShowerRespond};

// The conference's shared data of an attendee inside a conference.
class SharedData : public conf::BasicConfSharedData {
 public:
  SharedData() {
    conf::QConfAttendee own;
    own.Mutable()->mutable_base()->set_account("bob");
    SetOwnAttendee(own);
    conf::QConfAttribute attribute;
    attribute.Mutable()->set_token("the room's token");
    SetAttribute(attribute);
    SetEntered(true);
  }
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override {
    return base::ThreadTaskRunnerHandle::Get();
  }
  bool IsInConference() const override { return true; }
  std::vector<std::string> ResolveHost(const std::string& host) override {
    return {host};
  }
};

struct Rig {
  static bool Prepare() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return conf::SetStreamCipherIv("0123456789abcdef");
  }

  Rig() : module(&shared, env.video_engine()) {
    conf::ConfVideoShower shower;
    shower.set_stream_id(kShower);
    shower.set_device(kCamera);
    shower.set_account("ann");
    module.OnVideoShowerAdded(shower);
    callback.remote = base::BindRepeating(
        [](Rig* rig, const std::string& account, uint32_t device,
           const conf::MediaStream& frame) {
          if (account == "ann" && device == kCamera && frame.payload) {
            rig->last.assign(
                reinterpret_cast<const char*>(frame.payload->front()),
                frame.payload->size());
            ++rig->frames;
          }
        },
        this);
    // Shown on channel 0, and its frames taken by an engine client.
    if (module.remote()->SetRemoteRenderFlag("ann", kCamera, &callback) != 0)
      __builtin_trap();
    channel = module.remote()->GetState("ann", kCamera).channel;
    if (channel < 0 || channel >= conf::kVideoChannelCount ||
        !cipher.Init("ann", kShower, module.StreamKeySalt())) {
      __builtin_trap();
    }
    // A recorded camera of carl's, played into the room.
    if (!playback.SetPlayController(&controller) ||
        playback.OnSessionBegin(kPlayedSession, kVideoSessionKind, 0, "carl",
                                "") != 0 ||
        !playback.DeviceOf(kPlayedSession)) {
      __builtin_trap();
    }
  }

  struct Controller : play::IPlayController {
    int NeedMoreData(int32_t, int32_t, int64_t) override { return 0; }
  };
  static constexpr int32_t kPlayedSession = 3;
  static constexpr int32_t kVideoSessionKind = 2;

  // A 972 of the known video carrying `frame`, as its sender writes it.
  std::string HonestStream(const std::string& frame) {
    conf::StreamState state;
    state.set_stream_id(kShower);
    conf::FrameFlags flags;
    flags.key_frame = true;
    flags.sequence = ++sequence;
    state.set_flags(conf::PackFrameFlags(flags));
    std::string encrypted;
    if (!cipher.Encrypt(frame, &encrypted))
      __builtin_trap();
    scoped_refptr<aio::PacketBuffer> packet =
        conf::BuildVideoStreamPacket(state, encrypted);
    if (!packet)
      __builtin_trap();
    return std::string(reinterpret_cast<const char*>(packet->data()) + 8,
                       packet->length() - 8);
  }

  // Before the environment makes its Qt application (no display here) and
  // before the first stream key: the installation's vector.
  const bool prepared = Prepare();
  vv::pipeline_testing::VideoPipelineEnvironment env;
  SharedData shared;
  conf::VideoModuleImpl module;
  vv::pipeline_testing::RecordingVideoSink sink{env.wake()};
  conf::VideoDataCallback callback;
  conf::StreamCipher cipher;
  Controller controller;
  conf::VideoPlayback playback{&module};
  int32_t channel = -1;
  uint32_t sequence = 0;
  int frames = 0;
  std::string last;
};

Rig* TheRig() {
  static Rig* rig = new Rig();
  return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig* rig = TheRig();
  size_t at = 0;
  while (size - at >= 4) {
    const bool played = data[at] == 0xFF;
    const int32_t channel = data[at] % (conf::kVideoChannelCount + 1) - 1;
    const uint16_t command = kCommands[data[at + 1] % std::size(kCommands)];
    const bool key = data[at + 1] & 1;
    size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
    at += 4;
    length = std::min(length, size - at);
    if (played) {
      rig->playback.OnSessionData(static_cast<uint32_t>(Rig::kPlayedSession), 0,
                                  0, data + at, static_cast<uint32_t>(length),
                                  (key) ? 1 : 0);
    } else {
      rig->module.OnReceiveMessage(channel, command, data + at,
                                   static_cast<uint32_t>(length));
    }
    at += length;
  }
  if (!rig->playback.DeviceOf(Rig::kPlayedSession))
    __builtin_trap();
  const int before = rig->frames;
  const std::string frame = "an honest frame " + std::to_string(before);
  const std::string honest = rig->HonestStream(frame);
  rig->module.OnReceiveMessage(rig->channel, conf::kVideoStream,
                               reinterpret_cast<const uint8_t*>(honest.data()),
                               static_cast<uint32_t>(honest.size()));
  if (rig->frames != before + 1 || rig->last != frame)
    __builtin_trap();
  return 0;
}
