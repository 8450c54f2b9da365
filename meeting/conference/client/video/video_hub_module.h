// The video module in its hub slot: the hub registers the module as network
// service 13 on a thread of its own; the holder follows the business module
// for it: the start and stop of work and the data-server events (as every
// data module's holder does), and the video events: the room's shower list
// at entry, showers added and removed, the own video shared or closed,
// attendees leaving, the speaking state and the one-second tick. It is also the
// hub's source of the local cameras and the module's Video interface for the
// engine facade. The video engine comes from the factory the program gives the
// slot; the holder owns it and deletes it after the module.
//
// Made and destroyed on the hub's (user-interface) thread, after and
// before the business module.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_HUB_MODULE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/common/engine/data_hub_module.h"
#include "meeting/conference/common/engine/local_video_device_source.h"

namespace conf {

class BusinessHandler;

using VideoEngineFactory =
    base::RepeatingCallback<std::unique_ptr<vv::VideoEngineInterface>()>;

// Keeps the video engine alive until the module, made after it, is gone.
struct VideoHubEngineHolder {
  std::unique_ptr<vv::VideoEngineInterface> video_engine;
};

class VideoHubModule
    : private VideoHubEngineHolder,
      public DataHubModule,
      public LocalVideoDeviceSource,
      public vv::VideoDeviceModuleInterface::DeviceChangeListener {
 public:
  // `business` (may be null) outlives the module.
  VideoHubModule(SharedData* hub,
                 BusinessHandler* business,
                 std::unique_ptr<vv::VideoEngineInterface> engine);
  VideoHubModule(const VideoHubModule&) = delete;
  VideoHubModule& operator=(const VideoHubModule&) = delete;
  ~VideoHubModule() override;

  VideoModuleImpl* video() { return module_; }

  // HubModule:
  LocalVideoDeviceSource* GetLocalVideoDeviceSource() override;
  Video* video_interface() override;
  // The module follows the conference record.
  void AddRecordObserverTo(RecordModule* record) override;
  void RemoveRecordObserverFrom(RecordModule* record) override;
  // The camera joins the video engine's devices (one of the module's
  // external video devices).
  bool AddExternalCamera(vv::ExternalVideoDeviceInterface* camera) override;
  void RemoveExternalCamera(vv::ExternalVideoDeviceInterface* camera) override;

  // LocalVideoDeviceSource:
  void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) override;
  void GetLocalVideoDevice(LocalVideoDevice* record, uint32_t device) override;
  int32_t FindLocalVideoDevice(const std::string& id_string) override;
  void ClientAddVideoDevice(int32_t main_device, uint32_t device) override;
  void ClientRemoveVideoDevice(int32_t main_device, uint32_t device) override;

  // vv::VideoDeviceModuleInterface::DeviceChangeListener: the hub's own
  // device list follows the cameras.
  void OnVideoDevicesChanged() override;

  // BusinessObserver:
  void OnTimer(int32_t tick_count) override;
  void OnAttendeeLeft(const std::string& account) override;
  void OnVideoShowers(const std::vector<QConfVideoShower>& showers) override;
  void OnSpeakStateChanged(const std::string& account, int32_t state) override;
  void OnVideoDeviceShowNameChanged(const std::string& account,
                                    uint32_t device_id,
                                    const std::string& text) override;
  void OnAttendeeValueChanged(const std::string& account,
                              uint32_t device_id) override;
  void OnVideoShowerAdded(const QConfVideoShower& shower) override;
  // The own attendee's video closed (not shared) pauses the own cameras.
  void OnVideoShareChanged(const std::string& account, bool shared) override;
  // Another attendee let others see one of its devices, or stopped.
  void OnRemotePreviewPermissionChanged(const std::string& account,
                                        uint32_t device_id,
                                        bool value) override;

 private:
  SharedData* const hub_;
  VideoModuleImpl* const module_;
  SEQUENCE_CHECKER(video_sequence_checker_);
  base::WeakPtrFactory<VideoHubModule> weak_factory_{this};
};

// The factory of the video slot over `engines`; the slot stays empty when
// it gives no engine.
HubModuleFactory VideoHubModuleFactory(VideoEngineFactory engines);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_HUB_MODULE_H_
