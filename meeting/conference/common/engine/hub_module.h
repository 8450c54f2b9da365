// The client modules as the module hub holds them. The hub owns one holder
// per module that exists; a module's holder deletes the module with itself
// and tells the hub what the module is to the network engine. A module not
// built into this program has no holder and its slot stays empty.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/callback.h"
#include "meeting/conference/common/engine/data_server_observer.h"

namespace aio {
class Handler;
}

namespace vv {
class ExternalAudioDeviceInterface;
class ExternalVideoDeviceInterface;
}  // namespace vv

namespace conf {

class BusinessHandler;
class DataModule;
class ExternalDevice;
class FileShare;
class IPCamera;
class LocalVideoDeviceSource;
class MediaPlayer;
class Playback;
class Ptz;
class Record;
class RecordModule;
class IPStream;
class SharedData;
class SSProvider;
class SSViewer;
class Video;
class Voice;
class Whiteboard;

// The hub's module slots.
enum class HubModuleKind {
  kRecord,
  kBusiness,
  kExternalDevice,
  kVideo,
  kVoice,
  kFileShare,
  kScreenShare,
  kWhiteboard,
  kIPCamera,
  kIPStream,
  kMediaPlay,
  kPtz,
  kPlayback,
};
inline constexpr int kHubModuleCount = 13;

const char* HubModuleName(HubModuleKind kind);

class HubModule {
 public:
  // Deletes the module.
  virtual ~HubModule() = default;

  // The network handler the hub registers for this module, or null for a
  // module that is no network service.
  virtual aio::Handler* GetHandler() { return nullptr; }
  // Data modules keep the hub's data-server observer while they are
  // registered; other modules ignore it.
  virtual void AddDataServerObserver(DataServerObserver* /*observer*/) {}
  virtual void RemoveDataServerObserver(DataServerObserver* /*observer*/) {}
  // The data module of a data-module slot (video, voice, file share,
  // screen share, whiteboard), else null.
  virtual DataModule* GetDataModule() { return nullptr; }
  // The business slot's handler, else null.
  virtual BusinessHandler* GetBusinessHandler() { return nullptr; }
  // The voice slot's conf::Voice face, which the engine's voice interface
  // forwards to; null for other modules.
  virtual Voice* voice_interface() { return nullptr; }
  // The video slot's cameras, else (or while it has no camera list) null.
  virtual LocalVideoDeviceSource* GetLocalVideoDeviceSource() {
    return nullptr;
  }
  // The video slot's module as the engine's Video interface, else null.
  virtual Video* video_interface() { return nullptr; }
  // The external-device slot's module as the engine's ExternalDevice
  // interface, else null.
  virtual ExternalDevice* external_device_interface() { return nullptr; }
  // The screen-share slot's module as the engine's SSProvider and SSViewer
  // interfaces, else null.
  virtual SSProvider* ss_provider_interface() { return nullptr; }
  virtual SSViewer* ss_viewer_interface() { return nullptr; }
  // The file-share slot's module as the engine's FileShare interface, else
  // null.
  virtual FileShare* file_share_interface() { return nullptr; }
  // The whiteboard slot's module as the engine's Whiteboard interface,
  // else null.
  virtual Whiteboard* whiteboard_interface() { return nullptr; }

  // The media play slot's module plays one file or address into the room.
  virtual MediaPlayer* media_player_interface() { return nullptr; }
  // The record slot's module as the engine's Record interface and as the
  // conference modules see it, else null.
  virtual Record* record_interface() { return nullptr; }
  virtual RecordModule* record_module() { return nullptr; }
  // A slot whose module feeds the conference record adds its observer to
  // the record slot's module, and removes it again; the hub calls them on
  // its thread after creating the modules and before deleting any. Other
  // modules ignore them.
  virtual void AddRecordObserverTo(RecordModule* /*record*/) {}
  virtual void RemoveRecordObserverFrom(RecordModule* /*record*/) {}
  // The record slot's module hears that the own microphone's source came
  // (from a task, as the voice module tells with its lock held) or is about
  // to go (at once, before the source dies); the hub calls it on its
  // thread. Other modules ignore it.
  virtual void OnLocalVoiceSourceChanged(bool /*added*/) {}
  // The IP stream slot's module.
  virtual IPStream* ip_stream_interface() { return nullptr; }
  // The IP camera slot's module as the engine's IPCamera interface, else
  // null.
  virtual IPCamera* ip_camera_interface() { return nullptr; }
  // The camera-control (PTZ) slot's module as the engine's Ptz interface,
  // else null.
  virtual Ptz* ptz_interface() { return nullptr; }
  // The playback slot's module as the engine's Playback interface, else
  // null.
  virtual Playback* playback_interface() { return nullptr; }
  // Previews of the own cameras and of other participants' videos that
  // start or stop; the hub tells the external-device slot's module, on the
  // hub's thread. Other modules ignore them.
  virtual void OnLocalPreviewStateChanged(uint32_t /*device*/,
                                          bool /*previewing*/) {}
  virtual void OnRemotePreviewStateChanged(const std::string& /*account*/,
                                           uint32_t /*device*/,
                                           bool /*previewing*/) {}
  // The own attendee or another one started or stopped speaking; the hub
  // tells the external-device slot's module, on the hub's thread.
  virtual void OnLocalSpeakStateChanged() {}
  virtual void OnRemoteSpeakStateChanged(const std::string& /*account*/) {}
  // The voice slot's module takes an audio source (not owned; removed
  // before it dies) into the room's voice, sent and played as the voice
  // flags allow, and lets it go again. Other modules ignore them.
  virtual void AddVoiceSource(vv::ExternalAudioDeviceInterface* /*source*/) {}
  virtual void RemoveVoiceSource(vv::ExternalAudioDeviceInterface* /*source*/) {
  }
  // The video slot's module lists a camera (not owned; removed before it
  // dies) beside the machine's and opens it like them; false when it does
  // not take it. Other modules take none.
  virtual bool AddExternalCamera(vv::ExternalVideoDeviceInterface* /*camera*/) {
    return false;
  }
  virtual void RemoveExternalCamera(
      vv::ExternalVideoDeviceInterface* /*camera*/) {}
};

// Makes a slot's module from the hub, which gives it the modules created
// before it, the media engine and the start options. Called on the hub's
// thread during Init; a null result leaves the slot empty.
using HubModuleFactory =
    base::RepeatingCallback<std::unique_ptr<HubModule>(SharedData* hub)>;

// One factory per slot, indexed by HubModuleKind; an empty one means the
// module is not part of this program.
using HubModuleFactories = std::array<HubModuleFactory, kHubModuleCount>;

// The engine library's own set is in channel_only_hub_modules.h.

// A file played as a camera, as the hub keeps it while started.
class HubFileCamera {
 public:
  virtual ~HubFileCamera() = default;
  // The camera as the video module lists it; lives as long as this object.
  virtual vv::ExternalVideoDeviceInterface* camera() = 0;
};

// The media engine with its two desktop capturers, as the hub holds it:
// destroying it stops the engine.
class HubMediaEngine {
 public:
  virtual ~HubMediaEngine() = default;

  // The screen capturer's, then the window capturer's frame rate.
  virtual void SetCaptureFrameRate(int32_t frames_per_second) = 0;
  // The screen capturer's option switch (restarts a running capture).
  virtual void SetScreenCaptureOption(bool enable) = 0;
  virtual bool SelectScreenSource(int32_t source_id) = 0;
  virtual bool SelectWindowSource(int32_t source_id) = 0;
  // Both capturers leave the process's own top-level windows out, or stop
  // doing so.
  virtual void SetExcludeOwnWindows(bool /*exclude*/) {}
  // The computer's sound ("what you hear") as an audio source for the
  // voice module, shown as `name` unless that is empty. The engine keeps
  // it until ReleaseLoopbackSource; null when the process has no sound.
  virtual vv::ExternalAudioDeviceInterface* AcquireLoopbackSource(
      const std::string& /*name*/) {
    return nullptr;
  }
  virtual void ReleaseLoopbackSource() {}
  // A camera that plays the file at `path` under `name`; null when the
  // file cannot be played as a camera.
  virtual std::unique_ptr<HubFileCamera> CreateFileCamera(
      const std::string& /*path*/,
      const std::string& /*name*/) {
    return nullptr;
  }
};

// Starts the media engine for the hub's Init; null when it did not start.
using HubMediaEngineFactory =
    base::RepeatingCallback<std::unique_ptr<HubMediaEngine>(SharedData* hub)>;

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_H_
