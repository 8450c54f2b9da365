// The module hub of the conference client: the conference store extended
// with the client modules, their registration with the network engine and
// the media engine they share. Exactly one hub exists in a process; the
// engine object owns it and anything can reach it through Instance().
//
// The hub creates the modules that this program has in one fixed order at
// Init, registers the network modules as services, and deletes them in the
// fixed orders of Shutdown and the destructor (hub_module_tables.h). A
// module this program does not have leaves its slot empty; what reaches it
// answers as for a missing module.
//
// Lives on the thread that constructs it (the user-interface thread, whose
// task runner it keeps); every operation is checked to come there. The
// store's records may be read from any thread (conf_shared_data.h).
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_SHARED_DATA_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_SHARED_DATA_H_

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/aio/aio_engine_handle.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/traffic_statistics.h"
#include "meeting/common/client_net_gateway_interface.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/engine/data_server_observer.h"
#include "meeting/conference/common/engine/engine_interface_types.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/video_device_presets.h"

namespace conf {

class SharedData : public BasicConfSharedData {
 public:
  // Forwards the data modules' data-server events to the data-server
  // monitor's callbacks, when set.
  class DataServerObserverImpl : public DataServerObserver {
   public:
    DataServerObserverImpl();
    DataServerObserverImpl(const DataServerObserverImpl&) = delete;
    DataServerObserverImpl& operator=(const DataServerObserverImpl&) = delete;
    ~DataServerObserverImpl() override;

    void SetCallbacks(const DataServerMonitorCallbacks& callbacks);

    // DataServerObserver:
    void OnDataServerStateChanged() override;
    void OnDataServerAttendeeChanged(int32_t server_id,
                                     int32_t kind,
                                     int32_t attendee_count) override;
    void OnDataServerSelected(int32_t server_id,
                              int32_t kind,
                              const std::string& address,
                              int32_t port) override;

   private:
    DataServerMonitorCallbacks callbacks_;
  };

  // The hub over the slots' factories and the media engine's (an empty one:
  // no media engine). The program's engine gives the assembled ones
  // (meeting/conference/client/engine_assembly); tests give their own.
  SharedData(HubModuleFactories factories,
             HubMediaEngineFactory media_engine_factory);
  SharedData(const SharedData&) = delete;
  SharedData& operator=(const SharedData&) = delete;
  ~SharedData() override;

  // The process-wide hub, or null.
  static SharedData* Instance();

  // Starts the hub: the media engine, the modules in their order, their
  // registration with the gateway's engine. False, changing nothing, when
  // started already or when the media engine does not start.
  bool Init(common::ClientNetGatewayIntreface* gateway,
            const EngineStartOptions& options);
  // Detaches and deregisters the network modules, then deletes every module
  // but playback and stops the media engine. Nothing when not started.
  void Shutdown();
  bool IsInitialized() const;

  const EngineStartOptions& start_options() const;
  EngineStartOptions* mutable_start_options();

  // Null while not started or for a slot whose module this program lacks.
  HubModule* module(HubModuleKind kind) const;
  // The business slot's handler; null while not started or when the slot
  // holds no business module.
  BusinessHandler* business_handler() const;
  HubMediaEngine* media_engine() const;
  common::ClientNetGatewayIntreface* gateway() const;
  // The gateway's engine, kept while started.
  common::AioEngineHandle* engine_handle() const;
  DataServerObserverImpl* data_server_observer() const;

  // Loopback audio (hub_media_sources.cc): the wish and its name are kept
  // in every state, and only when the wish changes; while started the
  // media engine's loopback source joins (or leaves) the voice module.
  void SetLoopbackAudio(bool enable, const std::string& name);
  bool IsLoopbackAudioEnabled() const;
  const std::string& loopback_name() const;
  // Whether the voice module holds the loopback source now.
  bool HasLoopbackSource() const;

  // Files played as cameras, one per path, kept in the order added. While
  // started each has its camera in the video module; added before Init a
  // file only waits for it (and stays without camera when the media
  // engine cannot play it). False for a path already listed, or while
  // started for a file that cannot be played or that the video module
  // does not take.
  bool AddFileVideoSource(const std::string& path, const std::string& name);
  void RemoveFileVideoSource(const std::string& path);
  // The listed paths, and how many of them have a camera now.
  std::vector<std::string> FileVideoSourcePaths() const;
  int FileCameraCount() const;

  // Nothing before Init or when unchanged; otherwise stored and applied to
  // the desktop capturers of the media engine.
  void SetCaptureFrameRate(int32_t frames_per_second);
  int32_t GetCaptureFrameRate() const;
  void SetCaptureOption(bool enable);
  // False without a started media engine.
  bool SelectScreenSource(int32_t source_id);
  bool SelectWindowSource(int32_t source_id);
  // Kept and handed to the media engine, also to one started later.
  void SetExcludeOwnWindows(bool exclude);

  // The camera presets; kept and changed in every state.
  const VideoDevicePresets& video_presets() const;
  VideoDevicePresets* mutable_video_presets();

  void SetNetRenderIdentity(const std::string& identity);
  const std::string& net_render_identity() const;

  // The data-server operations of the monitor. The channel index is 0
  // video, 1 voice, 2 whiteboard, 3 screen share, 4 file share; a channel
  // whose data module is not there has no selected server, and a
  // description handed to it is dropped.
  std::unique_ptr<DataServerAddress> GetDataServerState(int32_t channel);
  void SwitchDataServer(int32_t channel,
                        std::unique_ptr<DataServerAddress> description);
  // While started: the engine's ping of `addresses`, reporting to
  // `callback` (which may be empty) on the calling thread.
  std::unique_ptr<aio::TestTask> CreatePingTask(
      const aio::TestCallback& callback,
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data);

  // While started: a copy of the engine's host-resolution cache entry for
  // `host`, or null.
  std::unique_ptr<aio::ResolvedHost> GetResolvedHost(const std::string& host);

  // The engine's total traffic while started; all zeros otherwise.
  aio::TrafficRates GetTrafficStatistics() const;

  // The data module of a channel index (0 video, 1 voice, 2 whiteboard, 3
  // screen share, 4 file share), or null; `kind` gets the data-server kind
  // of the channel.
  DataModule* ChannelDataModule(int32_t channel, int32_t* kind) const;
  // The data module in a slot, or null.
  DataModule* data_module(HubModuleKind kind) const;

  // The own attendee's video devices, kept in step with the video
  // module's cameras and the presets (own_video_devices.cc). Without a
  // video module that supplies the camera list (the plain data module of
  // the video slot has none) every camera setting below answers -2000.
  // Refreshing
  // rebuilds the list: a camera already listed keeps its state, a new one
  // takes the presets, removed ones are left out, and a main device is
  // chosen when the listed one is gone.
  void RefreshOwnVideoDevices();
  // The show texts again from the presets and defaults; nothing is sent.
  void RefreshOwnVideoDeviceNames();
  // The show text of a camera without preset: its name for kinds 2 to 4
  // (the own name when it has none), empty for kinds 1 and 6, else the own
  // name.
  std::string DefaultVideoDeviceShowText(uint32_t device);
  // Take a camera into or out of the conference: 0, or -2000 for a device
  // the video module does not have or one already in (Enable) or not in
  // (Disable) the own list; the choice is kept in the presets either way.
  int32_t EnableVideoDevice(uint32_t device);
  int32_t DisableVideoDevice(uint32_t device);
  // One setting of a camera (own_video_device_settings.cc): -2000 for a
  // device the video module does not have (nothing changes); else the
  // preset is kept for the next refresh, and -2000 again when the own
  // record does not list the device. A listed device takes the setting in
  // the own record and the server hears of it: the business request's
  // result, or 0 for the name and the level, which go out only in a room.
  // The orientation is -2000 before anything while the start options turn
  // it off; switching the main device keeps no preset.
  int32_t SetRemotePreviewProhibited(uint32_t device, bool prohibit);
  // An empty text drops the preset and shows the default text.
  int32_t SetVideoDeviceShowText(uint32_t device, const std::string& text);
  int32_t SetVideoDeviceName(uint32_t device, const std::string& name);
  int32_t SetVideoDeviceLevel(uint32_t device, int32_t level);
  int32_t SetVideoDeviceOrientation(uint32_t device,
                                    int32_t rotation,
                                    bool switch_a,
                                    bool switch_b);
  int32_t SwitchMainVideo(uint32_t device);
  // ConfSharedDataInterface: the video module's camera list changed (any
  // thread; handled on the hub's). While started: refresh, new sequence
  // number, the list to the server.
  void OnLocalVideoDevicesChanged() override;

  // BasicConfSharedData: the entry gave the own attendee its name. While
  // started, the cameras without a show text of their own take it (the
  // list their show texts came from was made before the name was known).
  void OnOwnAttendeeInitialized() override;

  // BasicConfSharedData, while started (false before Init and after
  // Shutdown): the monitoring report with the business latency and the
  // data modules' parts, and the data modules' byte totals.
  bool FillRemoteMonitor(QConfRemoteMonitor* report) override;
  bool FillFlowStatistics(QConfFlowStatistics* statistics) override;
  // ConfSharedDataInterface: a local camera's preview started or stopped
  // (any thread; handled on the hub's). While started, a camera the own record
  // lists gets its previewing flag and the record a new sequence number.
  // Either way, while started, the external-device module hears of it
  // later on the hub's thread.
  void OnLocalPreviewStateChanged(uint32_t device, bool previewing) override;
  // ConfSharedDataInterface: another participant's video got its first
  // preview or lost its last (any thread). While started, the
  // external-device module hears of it later on the hub's thread.
  void OnRemotePreviewStateChanged(const std::string& account,
                                   uint32_t device,
                                   bool previewing) override;

  // ConfSharedDataInterface: the own attendee or another one started or
  // stopped speaking (any thread). While started, the external-device
  // module hears of it later on the hub's thread (hub_speak_state.cc).
  void OnLocalSpeakStateChanged() override;
  void OnRemoteSpeakStateChanged(const std::string& account) override;

  // ConfSharedDataInterface: the voice module's microphone source came or
  // is about to go (on the hub's thread, with the voice module's lock
  // held). While started, the record module hears of a new source from a
  // task, as it asks the voice module for it, and of a going one at once,
  // before the source dies.
  void OnLocalVoiceSourceChanged(bool added) override;

  // ConfSharedDataInterface, while started (nothing otherwise): the voice
  // module takes the source into the room's voice or lets it go.
  void AddVoiceSource(vv::ExternalAudioDeviceInterface* source) override;
  void RemoveVoiceSource(vv::ExternalAudioDeviceInterface* source) override;

  // ConfSharedDataInterface:
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  bool IsInConference() const override;
  // BasicConfSharedData: the addresses of a name, as texts; empty when it
  // does not resolve.
  std::vector<std::string> ResolveHost(const std::string& host) override;

 private:
  struct FileVideoSource {
    FileVideoSource();
    FileVideoSource(FileVideoSource&&);
    FileVideoSource& operator=(FileVideoSource&&);
    ~FileVideoSource();

    std::string path;
    std::string name;
    // Null before Init, after Shutdown and for a file that cannot play.
    std::unique_ptr<HubFileCamera> camera;
  };

  std::unique_ptr<HubModule>& slot(HubModuleKind kind);
  void CreateModules();
  // The observers of the modules that feed the conference record join the
  // record slot's module after the modules are made and leave it before
  // any is deleted.
  void AttachRecordObservers();
  void TellRecordLocalVoice(bool added);
  void DetachRecordObservers();
  // The media sources of a start (hub_media_sources.cc): the file cameras
  // to the video module and the loopback source to the voice module, made
  // with the modules; taken out of the modules before these go, and let go
  // once they are gone.
  void AttachMediaSources();
  void DetachMediaSources();
  void ReleaseMediaSources();
  // Makes the entry's camera and hands it to the video module; false (no
  // camera kept) when either refuses.
  bool OpenFileCamera(FileVideoSource* entry);
  void StartLoopbackSource();
  void StopLoopbackSource();
  void RegisterServices();
  void DeregisterServices();
  // Takes the modules' data-server observer back and leaves the engine's
  // services.
  void LeaveServices();
  // The video module's cameras, or null.
  LocalVideoDeviceSource* video_device_source() const;
  // The video module's record of `device` when it has one with name and id
  // string.
  bool LookupLocalVideoDevice(uint32_t device, LocalVideoDevice* record) const;
  // Whether the own record lists `device`.
  bool IsOwnVideoDevice(uint32_t device) const;
  void BumpOwnSequence();
  // Refresh, sequence bump and the device list to the server (610); then
  // `change` with the main device from before.
  void ChangeOwnVideoDevices(
      const std::function<void(LocalVideoDeviceSource*, int32_t)>& change);
  // Enable (`use`) or Disable.
  int32_t ChangeVideoDeviceUse(uint32_t device, bool use);
  // -2000 for a device the video module does not have; else `keep_preset`
  // (when given) with the camera's id string, then -2000 unless the own
  // record lists `device`; else `change` on the own record, stored, then
  // `send` on the business handler: its result.
  int32_t ChangeOwnVideoDevice(
      uint32_t device,
      const std::function<void(const std::string&)>& keep_preset,
      const std::function<void(QConfAttendee*)>& change,
      const std::function<int32_t(BusinessHandler*)>& send);
  // Off the hub's thread: posts `task` there and answers true. On it:
  // false, and the caller goes on.
  bool PostToHubThread(base::OnceClosure task);
  // The external-device module's part of the preview notices, posted to
  // the hub's thread.
  void TellExternalDeviceLocalPreview(uint32_t device, bool previewing);
  void TellExternalDeviceRemotePreview(const std::string& account,
                                       uint32_t device,
                                       bool previewing);
  void TellExternalDeviceSpeaking(bool local, const std::string& account);

  SEQUENCE_CHECKER(sequence_checker_);
  const HubModuleFactories factories_;
  const HubMediaEngineFactory media_engine_factory_;

  EngineStartOptions start_options_;
  bool initialized_ = false;
  bool exclude_own_windows_ = false;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::string net_render_identity_;
  common::ClientNetGatewayIntreface* gateway_ = nullptr;
  common::AioEngineHandle* engine_handle_ = nullptr;
  std::unique_ptr<HubMediaEngine> media_engine_;
  bool loopback_enabled_ = false;
  std::string loopback_name_;
  // The media engine's, while the voice module holds it.
  vv::ExternalAudioDeviceInterface* loopback_source_ = nullptr;
  std::vector<FileVideoSource> file_video_sources_;
  VideoDevicePresets video_presets_;
  // Whether the own main camera stands in for the preferred one that was
  // not listed when it was chosen: the preferred one takes its place when
  // it comes (a camera opened from a file after the machine's, say).
  bool main_video_stands_in_ = false;
  std::unique_ptr<HubModule> modules_[kHubModuleCount];
  // The services this hub registered, by service id.
  std::bitset<256> registered_services_;
  std::unique_ptr<DataServerObserverImpl> data_server_observer_;
  // For work handed over from other threads: made on the hub's thread
  // with the hub, copied anywhere, followed on the hub's thread only.
  base::WeakPtrFactory<SharedData> weak_factory_{this};
  const base::WeakPtr<SharedData> weak_self_ = weak_factory_.GetWeakPtr();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_SHARED_DATA_H_
