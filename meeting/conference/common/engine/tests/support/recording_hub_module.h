// Test modules for the hub: each records its creation, its network service
// start and stop, its data-server observer, the preview notices it hears
// and its deletion in one shared log, so that tests can compare the hub's
// orders with the expected ones.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_RECORDING_HUB_MODULE_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_RECORDING_HUB_MODULE_H_

#include <set>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/aio/handler.h"
#include "meeting/conference/common/engine/data_server_observer.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

// Lines from any thread, in the order they came.
class HubEventLog {
 public:
  void Add(const std::string& line);
  // The lines so far; the log is empty afterwards.
  std::vector<std::string> Take();

 private:
  base::Lock lock_;
  std::vector<std::string> lines_;
};

class RecordingHubModule : public HubModule, public aio::Handler {
 public:
  RecordingHubModule(HubModuleKind kind, HubEventLog* log);
  ~RecordingHubModule() override;

  // HubModule: the modules of the hub's service table are handlers.
  aio::Handler* GetHandler() override;
  void AddDataServerObserver(DataServerObserver* observer) override;
  void RemoveDataServerObserver(DataServerObserver* observer) override;
  // "<name>: local preview <device> on|off" and
  // "<name>: remote preview <account> <device> on|off".
  void OnLocalPreviewStateChanged(uint32_t device, bool previewing) override;
  void OnRemotePreviewStateChanged(const std::string& account,
                                   uint32_t device,
                                   bool previewing) override;
  // "<name>: local speaking" and "<name>: remote speaking <account>".
  void OnLocalSpeakStateChanged() override;
  void OnRemoteSpeakStateChanged(const std::string& account) override;
  // "<name>: local voice on|off".
  void OnLocalVoiceSourceChanged(bool added) override;
  // "<name>: add source <source's name>", "<name>: remove source ...";
  // "<name>: add camera <camera's name>", "<name>: remove camera ...".
  // Only the video slot takes cameras.
  void AddVoiceSource(vv::ExternalAudioDeviceInterface* source) override;
  void RemoveVoiceSource(vv::ExternalAudioDeviceInterface* source) override;
  bool AddExternalCamera(vv::ExternalVideoDeviceInterface* camera) override;
  void RemoveExternalCamera(vv::ExternalVideoDeviceInterface* camera) override;

  // aio::Handler:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  DataServerObserver* observer() const { return observer_; }

 private:
  const HubModuleKind kind_;
  HubEventLog* const log_;
  DataServerObserver* observer_ = nullptr;
};

// A factory per slot in `kinds` (every slot when empty), each logging
// "create <name>" and making a RecordingHubModule.
HubModuleFactories RecordingHubModuleFactories(
    HubEventLog* log,
    const std::set<HubModuleKind>& kinds = {});

// A media engine that logs its start ("media start", or "media failed"
// when `starts` is false and the factory answers null), its capturer calls
// and its stop ("media stop"). Its loopback source is named as asked
// ("Loopback" for no name; "loopback acquire <name>", "loopback release");
// its file cameras take the ids 1, 2, ... in the order made, and a path
// ending in ".bad" gives none ("file camera <path> as <id>", "file camera
// <path> refused", "file camera <path> closed").
HubMediaEngineFactory RecordingHubMediaEngineFactory(HubEventLog* log,
                                                     bool starts);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_RECORDING_HUB_MODULE_H_
