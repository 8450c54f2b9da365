// conf::IPCameraModule: the IP camera slot of the engine's hub. It finds
// network cameras and reads a found camera's description (name, PTZ
// support, stream profiles) through the media engine's camera search, one
// search or description at a time, on a thread of its own
// ("IPCameraSearcher", made at the first request and kept until the module
// goes, which never waits for it). And it opens a profile's stream of a
// described camera as a camera and a microphone of the conference, with the
// same rules as the IP stream module: the picture goes to the video slot and
// the sound to the voice slot when the camera device reports them (the sound
// not while the caller disabled it), both are taken back when the camera
// fails or is closed, and the observers hear the connection result and later
// errors.
//
// A request's answer runs the caller's callback on the UI thread; the
// search counts as running until that callback has returned, so a request
// made from inside it is refused. A cancelled request's answer is dropped
// and its callback never runs. Logins pass through unlogged.
//
// UI thread only: the devices and the searcher are made there and post
// their events and answers there; the plug-in's calls run on the search
// thread with copies of their arguments.
#ifndef MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_MODULE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/observer_list.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/vv/ipcamera/ip_camera_interface.h"
#include "core/vv/ipcamera/ip_camera_serarcher.h"
#include "meeting/conference/client/ipstream/ip_source_entries.h"
#include "meeting/conference/client/mediaplay/media_play_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/common/engine/ip_source_settings.h"

namespace conf {

class IPCameraModule : public HubModule,
                       public IPCamera,
                       public vv::IPCameraInterface::Observer {
 public:
  static constexpr uint16_t kNoCamera = 0xFFFF;
  // What SearchCameras without a target probes: the local network's
  // discovery group.
  static constexpr char kLocalNetworkTarget[] = "239.255.255.250:3702";
  static constexpr char kSearchThreadName[] = "IPCameraSearcher";

  // Makes a camera device with its audio device's recording flag.
  using CameraFactory =
      base::RepeatingCallback<std::unique_ptr<vv::IPCameraInterface>(bool)>;
  using SearcherFactory =
      base::RepeatingCallback<std::unique_ptr<vv::IPCameraSerachInterface>()>;

  // `camera_factory` makes the camera devices
  // (vv::CreateIPCameraWithMediaPlayer by default), `searcher_factory` the
  // searchers (vv::CreateIPCameraSearcher by default); `targets` takes the
  // pictures and the sound.
  explicit IPCameraModule(std::unique_ptr<MediaPlayTargets> targets,
                          CameraFactory camera_factory = CameraFactory(),
                          SearcherFactory searcher_factory = SearcherFactory());
  IPCameraModule(const IPCameraModule&) = delete;
  IPCameraModule& operator=(const IPCameraModule&) = delete;
  // Leaves the search thread to end by itself without waiting for it (a
  // plug-in call under way finishes there first), takes every camera's
  // media back and closes them; an answer still to come is dropped.
  ~IPCameraModule() override;

  // The module's own operations, on the media engine's records.
  //
  // 0 when the request went to the search thread; -1 while another is
  // pending (it is not disturbed) or when it could not be posted (nothing
  // is pending then).
  int32_t SearchLAN(vv::IPCameraSerachInterface::SearchCallback callback,
                    const std::string& target);
  int32_t GetInfo(vv::IPCameraSerachInterface::InfoCallback callback,
                  const vv::IPCameraAddress& address,
                  const vv::IPCameraAuth& auth);
  // Drops the pending request: its callback never runs.
  void CancelSearch();
  // The camera's id, or kNoCamera when the device refused the open (no
  // such profile, an address that is no network stream, a player's
  // refusal); nothing is kept then.
  uint16_t Open(const vv::IPCameraInfo& description,
                int32_t profile_index,
                bool main_stream,
                const base::TimeDelta* delay,
                bool audio_disabled,
                bool recording_device,
                const std::string& video_name,
                const std::string& audio_name);
  void Close(uint16_t id);
  void SetAudioDisabled(uint16_t id, bool disabled);
  void SetAudioRecordingDevice(uint16_t id, bool recording);
  // False for a camera that is not listed.
  bool IsAudioDisabled(uint16_t id);
  bool IsAudioRecordingDevice(uint16_t id);
  // 0, or -1 for a camera that is not listed.
  int32_t SetVolume(uint16_t id, double volume);

  size_t camera_count() const { return cameras_.size(); }
  // The device of the first camera listed with `id`, or null.
  vv::IPCameraInterface* camera(uint16_t id) { return cameras_.device(id); }
  // The search thread, or null before the first request.
  const base::Thread* search_thread() const { return search_thread_.get(); }

  // HubModule.
  IPCamera* ip_camera_interface() override { return this; }

  // IPCamera, the engine facade's face, on the facade's records. The
  // searches answer as SearchLAN and GetInfo; OpenCamera the id or 0xFFFF;
  // the others 0 (SetCameraVolume -1 for a camera not listed).
  int32_t Release() override { return 0; }
  int32_t SearchCameras(const IPCameraSearchCallback& callback) override;
  int32_t SearchCameras(const IPCameraSearchCallback& callback,
                        const std::string& target) override;
  // Without a login.
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const IPCameraSearchCallback& callback) override;
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const std::string& user_name,
                        const std::string& password,
                        const IPCameraSearchCallback& callback) override;
  bool IsSearching() override { return searcher_ != nullptr; }
  int32_t StopSearch() override;
  int32_t AddObserver(IPCameraObserver* observer) override;
  int32_t RemoveObserver(IPCameraObserver* observer) override;
  int32_t OpenCamera(const IPCameraSettings& settings) override;
  int32_t CloseCamera(uint16_t device_id) override;
  int32_t SetCameraAudioDisabled(uint16_t device_id, bool disabled) override;
  int32_t SetCameraAudioOption(uint16_t device_id, bool option) override;
  bool IsCameraAudioDisabled(uint16_t device_id) override;
  bool GetCameraAudioOption(uint16_t device_id) override;
  int32_t SetCameraVolume(uint16_t device_id, double volume) override;

  // vv::IPCameraInterface::Observer.
  void OnOpened(uint16_t id, int32_t result) override;
  void OnError(uint16_t id, int32_t error) override;
  void OnVideoAvailable(uint16_t id) override;
  void OnAudioAvailable(uint16_t id) override;

 private:
  // Makes the thread (once) and a searcher for a new request; false while
  // one is pending.
  bool StartRequest();
  // Whether the searcher took the request; a refused one leaves nothing
  // pending.
  int32_t Started(int32_t result);
  void OnSearched(vv::IPCameraSerachInterface::SearchCallback callback,
                  int32_t result,
                  const std::vector<vv::IPCameraAddress>& addresses);
  void OnDescribed(vv::IPCameraSerachInterface::InfoCallback callback,
                   int32_t result,
                   const vv::IPCameraInfo& info);
  // Runs the caller's callback, then lets the searcher that answered go.
  void Answer(base::OnceClosure run_callback);

  const std::unique_ptr<MediaPlayTargets> targets_;
  const CameraFactory camera_factory_;
  const SearcherFactory searcher_factory_;
  std::unique_ptr<base::Thread> search_thread_;
  std::unique_ptr<vv::IPCameraSerachInterface> searcher_;
  // Searchers cancelled from inside a caller's callback: they go when that
  // callback has returned.
  std::vector<std::unique_ptr<vv::IPCameraSerachInterface>> cancelled_;
  // How many callbacks are running (a callback may run a loop).
  int answering_ = 0;
  base::ObserverList<IPCameraObserver> observers_;
  IPSourceEntries<vv::IPCameraInterface> cameras_;
  base::WeakPtrFactory<IPCameraModule> weak_factory_{this};
};

// The assembled program's factory of the IP camera slot.
HubModuleFactory IPCameraHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_MODULE_H_
