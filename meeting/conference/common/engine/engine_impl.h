// The engine object: the one entry point of the conference client. It owns
// the module hub, implements the seventeen interfaces of engine_interfaces.h
// and counts references across them; the last Release shuts the hub down
// and deletes the object. A process holds at most one engine at a time,
// since the interfaces other than Base reach the hub through
// SharedData::Instance().
//
// Lives on the user-interface thread: construction, every interface call,
// AddRef and Release come there (checked); the count is a plain integer.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_

#include <cstdint>
#include <memory>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/base_impl.h"
#include "meeting/conference/common/engine/business_impl.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/video_impl.h"
#include "meeting/conference/common/engine/voice_impl.h"

namespace conf {

// The implementation classes keep no state; each finds its module through
// the hub. Base, Business, Video and Voice have files of their own; the
// modules that the classes below serve are not in this program yet, so each
// of their operations gives the answer for a module that is not there.

// Forwards to the record slot's module. Without it nothing records: starts
// fail with -1, stops find nothing to stop (-1), and every holder reads
// empty.
class RecordImpl : public Record {
 public:
  int32_t AddObserver(RecordObserver* observer) override;
  int32_t RemoveObserver(RecordObserver* observer) override;
  int32_t StartConfRecord(const std::string& path,
                          int32_t mode,
                          const std::vector<std::string>& accounts,
                          int32_t flags) override;
  int32_t StopConfRecord() override;
  int32_t StartScreenRecord(const std::string& file,
                            const RecordParameters& parameters) override;
  int32_t StopScreenRecord() override;
  int32_t StartScreenStream(const std::string& target,
                            const RecordParameters& parameters) override;
  int32_t StopScreenStream() override;
  int32_t StartMixRecord(const std::string& file,
                         const RecordParameters& parameters) override;
  int32_t StopMixRecord() override;
  int32_t StartMixStream(const std::string& target,
                         const RecordParameters& parameters) override;
  int32_t StopMixStream() override;
  int32_t RecorderCommand6(uint32_t value) override;
  int32_t RecorderCommand7(uint32_t value) override;
  int32_t StartSinglePointRecord(const std::string& file,
                                 const RecordParameters& parameters) override;
  int32_t StopSinglePointRecord() override;
  int32_t GetRecordState() override;
  bool IsRecordBusy() override;
  bool IsRecordActive() override;
  bool IsRecording() override;
  bool IsScreenLiveActive() override;
};

// Forwards to the screen-share slot's module (screen_share_impl.cc); without
// it there is no capturer: setters fail with -1 and getters read their
// neutral values.
class SSProviderImpl : public SSProvider {
 public:
  // The hub's screen-share module, or null.
  static SSProvider* ScreenShareModule();
  int32_t SetCallback(const ScreenCaptureErrorCallback& callback) override;
  int32_t SelectCapturer(int32_t kind) override;
  int32_t GetCapturerKind() override;
  int32_t SetEncoderMode(int32_t mode) override;
  int32_t GetEncoderMode() override;
  int32_t SetCaptureTarget(int64_t target) override;
  int64_t GetCaptureTarget() override;
  int32_t ShareCaptureAudio(bool share) override;
  bool IsCaptureAudioShared() override;
  int32_t SetCaptureAudioVolume(double volume) override;
  double GetCaptureAudioVolume() override;
  bool IsShareScreen() override;
};

// Forwards to the screen-share slot's module; without it no sharer can be
// watched.
class SSViewerImpl : public SSViewer {
 public:
  static SSViewer* ScreenShareModule();
  int32_t SendControlCommand(const std::string& sharer_account,
                             const std::string& command) override;
  bool AddSharerSink(const std::string& sharer_account,
                     ss::DesktopFrameSink* sink) override;
  int32_t RemoveSharerSink(const std::string& sharer_account,
                           ss::DesktopFrameSink* sink) override;
  int32_t SetSharerDeadline(const std::string& sharer_account,
                            base::TimeDelta span) override;
};

// The engine of the module in the hub's whiteboard slot; without the
// module there is no whiteboard engine.
class WhiteboardImpl : public Whiteboard {
 public:
  wb::IWBClientEngine* GetEngine() override;
};

// Forwards to the IP camera slot's module; without it nothing searches
// and no camera is open.
class IPCameraImpl : public IPCamera {
 public:
  int32_t SearchCameras(const IPCameraSearchCallback& callback) override;
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const IPCameraSearchCallback& callback) override;
  bool IsSearching() override;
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
  int32_t SearchCameras(const IPCameraSearchCallback& callback,
                        const std::string& target) override;
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const std::string& user_name,
                        const std::string& password,
                        const IPCameraSearchCallback& callback) override;
};

// Without the IP stream module no stream is open.
class IPStreamImpl : public IPStream {
 public:
  int32_t AddObserver(IPStreamObserver* observer) override;
  int32_t RemoveObserver(IPStreamObserver* observer) override;
  int32_t OpenStream(const IPStreamSettings& settings) override;
  int32_t CloseStream(uint16_t device_id) override;
  int32_t SetStreamAudioDisabled(uint16_t device_id, bool disabled) override;
  int32_t SetStreamAudioOption(uint16_t device_id, bool option) override;
  bool IsStreamAudioDisabled(uint16_t device_id) override;
  bool GetStreamAudioOption(uint16_t device_id) override;
  int32_t SetStreamVolume(uint16_t device_id, double volume) override;
};

// Without the media-play module there is no player.
class MediaPlayerImpl : public MediaPlayer {
 public:
  int32_t OpenUri(const std::string& uri,
                  const std::string& user,
                  const std::string& password,
                  uint16_t device_id,
                  int32_t first,
                  int32_t second,
                  int32_t third) override;
  int32_t OpenFile(const std::string& path,
                   uint16_t device_id,
                   int32_t value) override;
  int32_t Close() override;
  int32_t Pause(bool pause) override;
  int32_t SetVolume(double volume) override;
  int32_t GetState() override;
  double GetVolume() override;
  int64_t GetPosition() override;
  int32_t Seek(int64_t position) override;
  int64_t GetDuration() override;
  int32_t OpenUri(const std::string& address,
                  const std::string& user,
                  const std::string& password,
                  MediaPlayer::Observer* observer,
                  const base::TimeDelta* buffering,
                  const base::TimeDelta* position_interval,
                  const base::TimeDelta* open_timeout) override;
  int32_t OpenFile(const std::string& path,
                   MediaPlayer::Observer* observer,
                   const base::TimeDelta* position_interval) override;
};

// Forwards to the file-share slot's module (file_share_impl.cc); without it
// there is no task: every task id is unknown.
class FileShareImpl : public FileShare {
 public:
  // The hub's file-share module, or null.
  static FileShare* FileShareModule();
  int32_t SetCallbacks(const FileShareCallbacks& callbacks) override;
  int32_t AddUploadTask(const QFileStore& task) override;
  int32_t RemoveUploadTask(int32_t task_id) override;
  int32_t StartUploadTask(int32_t task_id) override;
  int32_t PauseUploadTask(int32_t task_id) override;
  int32_t ContinueUploadTask(int32_t task_id) override;
  int32_t ResetUploadTask(int32_t task_id) override;
  int32_t AddDownloadTask(const QFileStore& task,
                          int32_t value,
                          const std::string& save_path) override;
  int32_t PauseDownloadTask(int32_t task_id) override;
  int32_t ContinueDownloadTask(int32_t task_id) override;
  int32_t RemoveDownloadTask(int32_t task_id) override;
  std::unique_ptr<QFileStore> GetUploadTask(int32_t task_id) override;
  int32_t GetUploadTaskState(int32_t task_id) override;
  std::unique_ptr<QFileStore> GetDownloadTask(int32_t task_id) override;
  int32_t GetDownloadTaskState(int32_t task_id) override;
  int32_t FindUploadTask(const QFileStore& file) override;
  int32_t FindDownloadTask(const QFileStore& file) override;
  int32_t AddPartialDownloadTask(const QFileStore& task,
                                 const std::string& save_path) override;
};

// Forwards to the camera-control slot's module (module_interface_impls.cc);
// without it no key has a controller.
class PtzImpl : public Ptz {
 public:
  int32_t SetCallbacks(const PtzCallbacks& callbacks) override;
  int32_t OpenCameraPtz(const std::string& key,
                        const PtzCameraParameters& parameters) override;
  int32_t OpenSerialPtz(const std::string& key,
                        const PtzSerialSettings& settings) override;
  int32_t ClosePtz(const std::string& key) override;
  int32_t StartMove(const std::string& key,
                    int32_t direction,
                    int32_t speed) override;
  int32_t StartZoomOut(const std::string& key, int32_t speed) override;
  int32_t StartZoomIn(const std::string& key, int32_t speed) override;
  int32_t Stop(const std::string& key) override;
  int32_t SetPreset(const std::string& key,
                    int32_t preset,
                    int32_t value) override;
  int32_t GotoPreset(const std::string& key,
                     int32_t preset,
                     int32_t value) override;
  int32_t Power(const std::string& key, bool on) override;
  int32_t BrightIncrease(const std::string& key) override;
  int32_t BrightDecrease(const std::string& key) override;
  int32_t AWB(const std::string& key) override;
  int32_t AutoScan(const std::string& key) override;
};

// Forwards to the playback slot's module; without it nothing is open or
// being repaired.
class PlaybackImpl : public Playback {
 public:
  int32_t SetCallbacks(const PlaybackCallbacks& callbacks) override;
  int32_t Open(const std::string& path) override;
  int32_t Play(const std::vector<std::string>& names) override;
  int32_t Pause() override;
  int32_t Continue() override;
  int32_t Seek(int64_t position) override;
  int32_t Close() override;
  int32_t GetPosition(int64_t* position) override;
  int32_t GetDuration(int64_t* duration) override;
  bool IsOpened() override;
  int32_t StartRepair(const std::string& path) override;
  int32_t StopRepair() override;
  bool IsRepairing() override;
  void GetTrackList(std::vector<PlaybackTrack>* list, int32_t value) override;
};

// Forwards to the external device module of the hub's slot; without it no
// identity names a device and every operation answers -1.
class ExternalDeviceImpl : public ExternalDevice {
 public:
  int32_t SetCallbacks(const ExternalDeviceCallbacks& callbacks) override;
  int32_t SetIdentity(const std::string& first,
                      const std::string& second,
                      int32_t value) override;
  int32_t AddStreamInputDevice(const ExternalDeviceDescription& description,
                               int32_t first,
                               int32_t second,
                               int32_t third) override;
  int32_t AddFrameInputDevice(const ExternalDeviceDescription& description,
                              int32_t value) override;
  int32_t PushEncodedVideo(uint16_t identity,
                           const uint8_t* data,
                           int32_t length) override;
  int32_t PushEncodedVoice(uint16_t identity,
                           const uint8_t* data,
                           int32_t length,
                           int32_t value) override;
  int32_t PushVideoFrame(uint16_t identity,
                         const ExternalVideoFrame& frame) override;
  int32_t PushVoiceSamples(uint16_t identity,
                           const int16_t* samples,
                           int32_t count,
                           int32_t sample_rate) override;
  int32_t RemoveDevice(uint16_t identity) override;
  int32_t AddLocalVideoEncodedFrameToNetRender(uint16_t identity,
                                               uint32_t device) override;
  int32_t RemoveLocalVideoEncodedFrameToNetRender(uint16_t identity,
                                                  uint32_t device) override;
  int32_t AddRemoteVideoToNetRender(uint16_t identity,
                                    const std::string& account,
                                    uint32_t device) override;
  int32_t RemoveRemoteVideoToNetRender(uint16_t identity,
                                       const std::string& account,
                                       uint32_t device) override;
  int32_t AllowPreviewVideosToNetRender(uint16_t identity) override;
  int32_t DisableVideosToNetRender(uint16_t identity) override;
  int32_t AllowRemoteVideosToNetRender(uint16_t identity) override;
  int32_t DisableRemoteVideosToNetRender(uint16_t identity) override;
  int32_t AddLocalVoiceDataToNetRender(uint16_t identity) override;
  int32_t RemoveLocalVoiceToNetRender(uint16_t identity) override;
  int32_t AddRemoteVoiceDataToNetRender(uint16_t identity,
                                        const std::string& account) override;
  int32_t RemoveRemoteVoiceToNetRender(uint16_t identity,
                                       const std::string& account) override;
  int32_t AllowVoiceDataToNetRender(uint16_t identity) override;
  int32_t DisableVoicesToNetRender(uint16_t identity) override;
  int32_t AllowRemoteVoicesToNetRender(uint16_t identity) override;
  int32_t DisableVoiceDataToNetRender(uint16_t identity) override;
  int32_t AddLocalVideoTap(uint32_t device,
                           int32_t first,
                           int32_t second) override;
  int32_t RemoveLocalVideoTap(uint32_t device) override;
  int32_t AddRemoteVideoTap(const std::string& account,
                            uint32_t device,
                            int32_t first,
                            int32_t second) override;
  int32_t RemoveRemoteVideoTap(const std::string& account,
                               uint32_t device) override;
  int32_t AddLocalVideoTapEx(uint32_t device,
                             int32_t first,
                             int32_t second) override;
  int32_t RemoveLocalVideoTapEx(uint32_t device) override;
  int32_t AddRemoteVideoTapEx(const std::string& account,
                              uint32_t device,
                              int32_t first,
                              int32_t second) override;
  int32_t RemoveRemoteVideoTapEx(const std::string& account,
                                 uint32_t device) override;
  int32_t AddLocalVoiceTap(int32_t first, int32_t second) override;
  int32_t RemoveLocalVoiceTap() override;
  int32_t AddRemoteVoiceTap(const std::string& account,
                            int32_t first,
                            int32_t second) override;
  int32_t RemoveRemoteVoiceTap(const std::string& account) override;
  int32_t AddLocalVoiceTapEx(int32_t first, int32_t second) override;
  int32_t RemoveLocalVoiceTapEx() override;
  int32_t AddRemoteVoiceTapEx(const std::string& account,
                              int32_t first,
                              int32_t second) override;
  int32_t RemoveRemoteVoiceTapEx(const std::string& account) override;

 private:
  // The module in the hub's slot, or null.
  static ExternalDevice* Module();
};
class DataServerMonitorImpl : public DataServerMonitor {
 public:
  void SetDataServerObserverCallbacks(
      const DataServerMonitorCallbacks& callbacks) override;
  void GetDataServerList(std::vector<DataServerAddress>* list) override;
  std::unique_ptr<DataServerAddress> GetDataServerState(
      int32_t channel) override;
  void SwitchDataServer(
      int32_t channel,
      std::unique_ptr<DataServerAddress> description) override;
  std::unique_ptr<aio::TestTask> CreatePingTask(
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) override;
  std::unique_ptr<aio::TestTask> CreatePingTask(
      const aio::TestCallback& callback,
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) override;
};

class EngineImpl : public BaseImpl,
                   public BusinessImpl,
                   public RecordImpl,
                   public VideoImpl,
                   public VoiceImpl,
                   public SSProviderImpl,
                   public SSViewerImpl,
                   public WhiteboardImpl,
                   public IPCameraImpl,
                   public IPStreamImpl,
                   public MediaPlayerImpl,
                   public FileShareImpl,
                   public PtzImpl,
                   public PlaybackImpl,
                   public ExternalDeviceImpl,
                   public DataServerMonitorImpl,
                   public Engine {
 public:
  // The program's engine: count 0, the hub made but not started, over the
  // assembled media engine (with the two desktop capturers) and modules, the
  // video and voice client modules among them. It is defined by the
  // assembly library (meeting/conference/client/engine_assembly), which
  // sits above the client modules: a program that makes this engine
  // without linking the assembly does not link, so no program can run an
  // engine without media by mistake.
  EngineImpl();
  // The hub over the given modules and media engine (tests, and engines
  // that carry no media on purpose).
  EngineImpl(HubModuleFactories factories,
             HubMediaEngineFactory media_engine_factory);
  EngineImpl(const EngineImpl&) = delete;
  EngineImpl& operator=(const EngineImpl&) = delete;

  int32_t AddRef();
  // Every interface's Release: at 0 the hub is shut down and the object
  // deletes itself.
  int32_t Release() override;

 private:
  ~EngineImpl() override;

  SEQUENCE_CHECKER(sequence_checker_);
  int32_t ref_count_ = 0;
};

// Releases the engine through its primary interface and clears the holder;
// true when that was the last reference.
bool ReleaseEngine(Engine** holder);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_
