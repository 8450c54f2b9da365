// The seventeen interfaces through which the user interface reaches the
// conference client. One engine object implements them all (engine_impl.h);
// every interface but Engine has Release, which drops one of the engine's
// references, at its fixed position. The wrappers call the operations by
// position, so their order is fixed; each interface gains its operations
// with the module it serves.
//
// All operations are called on the user-interface thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/aio/speed/test_speed_manager.h"

#include "core/aio/traffic_statistics.h"
#include "meeting/common/client_net_gateway_interface.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/data_server_observer.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/common/shared_data_types.h"

namespace conf {

// Starting and stopping the client, the hub's options and the store's
// records.
class Base {
 public:
  virtual int32_t Release() = 0;
  // Camera presets by device id string (video_device_presets.h); they
  // change nothing else and work in every state.
  virtual void SetPreferredMainVideoDevice(const std::string& id) = 0;
  virtual void AllowRemotePreview(const std::string& id) = 0;
  virtual void ExcludeVideoDevice(const std::string& id) = 0;
  virtual void PresetVideoDeviceShowText(const std::string& id,
                                         const std::string& text) = 0;
  virtual void PresetVideoDeviceName(const std::string& id,
                                     const std::string& name) = 0;
  virtual void PresetVideoDeviceLevel(const std::string& id, int32_t level) = 0;
  virtual void PresetVideoDeviceOrientation(const std::string& id,
                                            int32_t rotation,
                                            const uint8_t switches[2]) = 0;
  // InitWithOptions with the default start options.
  virtual bool Init(common::ClientNetGatewayIntreface* gateway) = 0;
  // False when started already or when the hub cannot start.
  virtual bool InitWithOptions(common::ClientNetGatewayIntreface* gateway,
                               const EngineStartOptions& options) = 0;
  virtual void Shutdown() = 0;
  virtual void SetLoopbackAudio(bool enable, const std::string& name) = 0;
  virtual bool IsLoopbackAudioEnabled() = 0;
  virtual void SetNetRenderIdentity(const std::string& identity) = 0;
  virtual void SetCaptureFrameRate(int32_t frames_per_second) = 0;
  virtual int32_t GetCaptureFrameRate() = 0;
  // False when not started.
  virtual bool SelectScreenSource(int32_t source_id) = 0;
  virtual bool SelectWindowSource(int32_t source_id) = 0;
  virtual void SetCaptureOption(bool enable) = 0;
  virtual void SetVideoOrientationEnabled(bool enable) = 0;
  virtual bool IsVideoOrientationEnabled() = 0;
  virtual void SetAutoUseNewMicrophone(bool enable) = 0;
  virtual bool GetAutoUseNewMicrophone() = 0;
  virtual void SetAutoUseNewSpeaker(bool enable) = 0;
  virtual bool GetAutoUseNewSpeaker() = 0;
  // All zeros while the hub holds no engine.
  virtual aio::TrafficRates GetTrafficStatistics() = 0;
  // While started; otherwise nothing.
  virtual void SetSendBandwidthControl(bool enable, int32_t rate) = 0;
  virtual void SetRecvBandwidthControl(bool enable, int32_t rate) = 0;
  // False when not started.
  virtual bool IsNetworkOffline() = 0;
  // -1 while no business connection measures one.
  virtual int32_t GetLatency() = 0;
  virtual QConfStartupOptions GetStartupOptions() = 0;
  virtual QConfAttribute GetConfAttribute() = 0;
  virtual QConfRunState GetConfRunState() = 0;
  virtual QConfSyncState GetConfSyncState() = 0;
  virtual std::optional<QConfAttendee> FindAttendee(
      const std::string& account) = 0;
  virtual QConfAttendee GetOwnAttendee() = 0;
  virtual int32_t GetAttendeeCount() = 0;
  // The business handler's state; 0 (idle) without a business module.
  virtual int32_t GetBusinessState() = 0;
  virtual ~Base() = default;
};

class Business {
 public:
  virtual int32_t Release() = 0;
  virtual ~Business() = default;
};

class Record {
 public:
  virtual int32_t Release() = 0;
  virtual ~Record() = default;
};

class Video {
 public:
  virtual int32_t Release() = 0;
  virtual ~Video() = default;
};

class Voice {
 public:
  virtual int32_t Release() = 0;
  virtual ~Voice() = default;
};

class SSProvider {
 public:
  virtual int32_t Release() = 0;
  virtual ~SSProvider() = default;
};

// Release comes second once the screen-share command sender is its base.
class SSViewer {
 public:
  virtual int32_t Release() = 0;
  virtual ~SSViewer() = default;
};

class Whiteboard {
 public:
  virtual int32_t Release() = 0;
  virtual ~Whiteboard() = default;
};

class IPCamera {
 public:
  virtual int32_t Release() = 0;
  virtual ~IPCamera() = default;
};

class IPStream {
 public:
  virtual int32_t Release() = 0;
  virtual ~IPStream() = default;
};

class MediaPlayer {
 public:
  virtual int32_t Release() = 0;
  virtual ~MediaPlayer() = default;
};

class FileShare {
 public:
  virtual int32_t Release() = 0;
  virtual ~FileShare() = default;
};

class Ptz {
 public:
  virtual int32_t Release() = 0;
  virtual ~Ptz() = default;
};

class Playback {
 public:
  virtual int32_t Release() = 0;
  virtual ~Playback() = default;
};

class ExternalDevice {
 public:
  virtual int32_t Release() = 0;
  virtual ~ExternalDevice() = default;
};

// The data servers as the user interface watches them; the channel index
// is 0 video, 1 voice, 2 whiteboard, 3 screen share, 4 file share. Its
// observer setter comes first, Release second.
class DataServerMonitor {
 public:
  // The hub's data-server observer keeps copies.
  virtual void SetDataServerObserverCallbacks(
      const DataServerMonitorCallbacks& callbacks) = 0;
  virtual int32_t Release() = 0;
  // One entry per data-server address of the access server's run state; a
  // host name gives one entry per address it resolves to.
  virtual void GetDataServerList(std::vector<DataServerAddress>* list) = 0;
  // The server the channel's data module selected, or null (also for a
  // channel whose module is not there).
  virtual std::unique_ptr<DataServerAddress> GetDataServerState(
      int32_t channel) = 0;
  // The channel's data module switches to the described server; without
  // that module the description is dropped.
  virtual void SwitchDataServer(
      int32_t channel,
      std::unique_ptr<DataServerAddress> description) = 0;
  // A ping of `addresses` without a callback while the hub is started;
  // null otherwise.
  virtual std::unique_ptr<aio::TestTask> CreatePingTask(
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) = 0;
  virtual ~DataServerMonitor() = default;
};

// The engine as its owner keeps it; released through Base.
class Engine {
 public:
  virtual ~Engine() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_
