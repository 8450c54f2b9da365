/*
 * Runs a real network path on loopback: an external-device module connects to listeners in the
 * same process and forwards one camera's encoded frames to them. Start builds everything into one
 * Parts object, with the listeners' handler and the module registered on the same engine under
 * separate service ids. The listeners' message hook answers the add requests and raises an atomic
 * counter for frame messages, which frames() reads. Parts keeps a raw pointer to the caller's
 * video module, so that module has to outlive the run. Stop takes the parts down in a fixed order,
 * and the destructor calls it.
 */
#include "bench/support/net_render_boxes.h"

#include <vector>

#include "base/bind.h"
#include "base/thread.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/handler.h"
#include "core/aio/service_clock.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/externaldevice/conference_media.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/video/video_module_impl.h"

namespace bench {

namespace {

// Two handlers share one engine, so each has its own id; Stop deregisters them by the same two
// values.
constexpr uint8_t kModuleService = 60;
constexpr uint8_t kBoxService = 61;

// The conference as far as forwarding an own camera goes: the video
// module; nothing else is asked for.
class VideoOnlyMedia : public conf::ConferenceMedia {
 public:
  explicit VideoOnlyMedia(conf::VideoModuleImpl* video) : video_(video) {}

  void AddCamera(vv::ExternalVideoDeviceInterface*) override {}
  void RemoveCamera(vv::ExternalVideoDeviceInterface*) override {}
  void AddMicrophone(vv::ExternalAudioDeviceInterface*) override {}
  void RemoveMicrophone(vv::ExternalAudioDeviceInterface*) override {}
  void AddLocalVideoObserver(uint32_t id,
                             conf::VideoDataCallback* record) override {
    // Id and callback go on unchanged, so the removal below can name the same pair that was added
    // here.
    video_->SetLocalRenderFlag(id, record);
  }
  void RemoveLocalVideoObserver(uint32_t id,
                                conf::VideoDataCallback* record) override {
    video_->ClearLocalRenderFlag(id, record);
  }
  void AddRemoteVideoObserver(const std::string&,
                              uint32_t,
                              conf::VideoDataCallback*) override {}
  void RemoveRemoteVideoObserver(const std::string&,
                                 uint32_t,
                                 conf::VideoDataCallback*) override {}
  void RequestLocalKeyFrame(uint32_t id) override {
    video_->RequestLocalKeyFrame(id);
  }
  std::vector<uint32_t> GetPreviewingLocalVideos() override { return {}; }
  std::vector<std::pair<std::string, uint32_t>> GetShownRemoteVideos()
      override {
    return {};
  }
  void AddLocalVoiceObserver(conf::VoiceEncodedCallbacks*) override {}
  void RemoveLocalVoiceObserver(conf::VoiceEncodedCallbacks*) override {}
  void AddLocalPcmObserver(conf::VoiceAudioCallbacks*) override {}
  void RemoveLocalPcmObserver(conf::VoiceAudioCallbacks*) override {}
  void AddRemoteVoiceObserver(const std::string&,
                              conf::VoiceEncodedCallbacks*) override {}
  void RemoveRemoteVoiceObserver(const std::string&,
                                 conf::VoiceEncodedCallbacks*) override {}
  void AddRemotePcmObserver(const std::string&,
                            conf::VoiceAudioCallbacks*) override {}
  void RemoveRemotePcmObserver(const std::string&,
                               conf::VoiceAudioCallbacks*) override {}
  bool IsLocalSpeaking() override { return false; }
  std::vector<std::string> GetRemoteSpeakers() override { return {}; }
  // The account is the one Start hands to SetOwnAccount, so the module and its conference agree on
  // who is the local attendee.
  conf::MediaAttendee GetOwnAttendee() override { return {"ann", "Ann"}; }
  std::optional<conf::MediaAttendee> FindAttendee(const std::string&) override {
    return std::nullopt;
  }

 private:
  conf::VideoModuleImpl* const video_;
};

// The boxes: listeners that confirm each add (66) and count the frames.
class Boxes : public aio::test::RecordingHandler {
 public:
  // Installs the hook that plays the remote side of the protocol. One Boxes object serves all the
  // listeners, so the frame count is a sum over them and not a count per box.
  Boxes() {
    auto_receive = true;
    message_hook = [this](const scoped_refptr<aio::Session>& session,
                          uint16_t command, const uint8_t* body,
                          uint32_t length) {
      if (command == conf::netrender::kAddVideo) {
        base::MemoryStream answer;
        // The answer is a zero followed by the request echoed back: a 12-byte request gives a
        // 16-byte answer.
        answer.WriteInt32(0);
        answer.WriteBytes(body, length);
        const std::string bytes = aio::test::WithRoom(std::string(
            reinterpret_cast<const char*>(answer.buffer()), answer.size()));
        // The length is that of the answer and not of `bytes`, so anything WithRoom adds to the
        // string is not counted as part of the message.
        session->SendBytes(conf::netrender::kAddVideoAnswer, bytes.data(),
                           static_cast<int>(answer.size()), 0);
      } else if (command == conf::netrender::kVideoFrame) {
        ++frames;
      }
      // Reached for commands the hook ignores as well, so reading is asked to go on whatever came
      // in.
      session->NeedMoreData(8, 0);
      // Taken here: nothing is recorded.
      return true;
    };
  }
  // Service thread: a listener on a port the system picks.
  uint16_t Listen() {
    return Call<uint16_t>([this]() -> uint16_t {
      // Each way out that fails gives port 0, which is never a port the system picks, so Start
      // needs to check just the one value.
      scoped_refptr<aio::Session> listener =
          impl()->CreateSession(aio::kDriveNative, true, aio::kSocketTcp, 0);
      if (!listener)
        return 0;
      const int listened = listener->Listen(
          net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 10);
      // Both 0 and -1 count as a listener under way; other results are failures.
      if (listened != 0 && listened != -1)
        return 0;
      // Handed over before the lambda's own reference goes out of scope.
      Keep(listener);
      std::unique_ptr<net::IPEndPoint> local;
      // Binding to port 0 leaves the choice to the system, so the real number has to be read back
      // from the socket.
      listener->GetLocalAddress(&local);
      return local ? local->port() : 0;
    });
  }
  // Atomic because the hook counts during message delivery while frames() may read from the
  // benchmark's thread.
  std::atomic<int64_t> frames{0};
};

}  // namespace

// What one run owns. The module is built with a pointer to `media` and the task runner of `ui`; it
// is declared after both, and members are destroyed in reverse order, so it never outlives them.
class NetRenderBoxes::Parts {
 public:
  explicit Parts(conf::VideoModuleImpl* video) : media(video) {}

  VideoOnlyMedia media;
  base::Thread ui{"net-render ui"};
  std::unique_ptr<IoESharedData> engine;
  Boxes boxes;
  std::unique_ptr<conf::ExternalDeviceModule> module;
  bool registered = false;
};

// Defined here and not in the header because the unique_ptr needs the complete Parts type, which
// exists only in this file.
NetRenderBoxes::NetRenderBoxes() = default;

NetRenderBoxes::~NetRenderBoxes() {
  Stop();
}

// Expects an object that is fresh or stopped, as parts_ is simply replaced. After a failure the
// parts built so far stay in place until Stop or the destructor clears them.
bool NetRenderBoxes::Start(conf::VideoModuleImpl* video,
                           uint32_t camera,
                           int boxes,
                           std::string* error) {
  // parts_ stays null on this path, so frames() gives 0 and Stop returns at once.
  if (boxes <= 0)
    return true;
  parts_ = std::make_unique<Parts>(video);
  Parts& p = *parts_;
  p.engine = std::make_unique<IoESharedData>();
  if (!p.engine->Initialize(aio::test::NativeOnlyOptions()) || !p.ui.Start()) {
    *error = "the boxes' network engine did not start";
    return false;
  }
  // Takes the ui thread's task runner, so it comes after that thread has started.
  p.module = std::make_unique<conf::ExternalDeviceModule>(
      nullptr, p.ui.task_runner(), aio::ServiceClock::GetDefault(),
      base::BindRepeating(&conf::MachineDiscoveryInterfaces), &p.media);
  p.module->SetOwnAccount("ann");
  // Both handlers go onto the engine before the loop, in which Listen creates sessions through the
  // first and the second is given their ports.
  if (!p.engine->RegisterHandler(&p.boxes, kBoxService, true, 64) ||
      !p.engine->RegisterHandler(p.module.get(), kModuleService, true, 64)) {
    *error = "the boxes did not register";
    return false;
  }
  p.registered = true;
  // Each pass makes one listener and one device for it: three boxes are three ports and three
  // devices, all fed by the same camera.
  for (int i = 0; i < boxes; ++i) {
    conf::ExternalDeviceInfo info;
    info.kind = conf::kExternalVideoRender;
    info.format = 1;
    info.name = "screen";
    info.address = "127.0.0.1";
    info.port = p.boxes.Listen();
    const int32_t id = p.module->AddPeerDevice(info, 0, false, false);
    // The sign of the id is tested before the cast: -1 would turn into 65535 and look like a
    // device id.
    if (info.port == 0 || id < 0 ||
        p.module->AddLocalVideoEncodedFrameToNetRender(
            static_cast<uint16_t>(id), camera) != 0) {
      *error = "a box did not take the camera";
      return false;
    }
  }
  return true;
}

// Gives 0 again after Stop, since the counter goes with the parts; read it before stopping.
int64_t NetRenderBoxes::frames() const {
  return parts_ ? parts_->boxes.frames.load() : 0;
}

// Services go first, then the engine, then the ui thread, so the module is destroyed only after
// what could call it has been shut down. A second call finds parts_ null and does nothing, which
// lets the destructor follow an explicit Stop.
void NetRenderBoxes::Stop() {
  if (!parts_)
    return;
  Parts& p = *parts_;
  if (p.registered) {
    p.engine->DeRegisterHandler(kModuleService);
    p.engine->DeRegisterHandler(kBoxService);
  }
  if (p.engine)
    p.engine->Uninitialize();
  p.ui.Stop();
  p.module.reset();
  parts_.reset();
}

}  // namespace bench
