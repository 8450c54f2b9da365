// conf::Base over the module hub that the engine object owns.
// User-interface thread only (the hub checks it).
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_BASE_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_BASE_IMPL_H_

#include <memory>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

class BaseImpl : public Base {
 public:
  void SetPreferredMainVideoDevice(const std::string& id) override;
  void AllowRemotePreview(const std::string& id) override;
  void ExcludeVideoDevice(const std::string& id) override;
  void PresetVideoDeviceShowText(const std::string& id,
                                 const std::string& text) override;
  void PresetVideoDeviceName(const std::string& id,
                             const std::string& name) override;
  void PresetVideoDeviceLevel(const std::string& id, int32_t level) override;
  void PresetVideoDeviceOrientation(const std::string& id,
                                    int32_t rotation,
                                    const uint8_t switches[2]) override;
  bool Init(common::ClientNetGatewayIntreface* gateway) override;
  bool InitWithOptions(common::ClientNetGatewayIntreface* gateway,
                       const EngineStartOptions& options) override;
  void Shutdown() override;
  void SetLoopbackAudio(bool enable, const std::string& name) override;
  bool IsLoopbackAudioEnabled() override;
  void SetNetRenderIdentity(const std::string& identity) override;
  void SetCaptureFrameRate(int32_t frames_per_second) override;
  int32_t GetCaptureFrameRate() override;
  bool SelectScreenSource(int32_t source_id) override;
  bool SelectWindowSource(int32_t source_id) override;
  void SetCaptureOption(bool enable) override;
  void SetVideoOrientationEnabled(bool enable) override;
  bool IsVideoOrientationEnabled() override;
  void SetAutoUseNewMicrophone(bool enable) override;
  bool GetAutoUseNewMicrophone() override;
  void SetAutoUseNewSpeaker(bool enable) override;
  bool GetAutoUseNewSpeaker() override;
  aio::TrafficRates GetTrafficStatistics() override;
  void SetSendBandwidthControl(bool enable, int32_t rate) override;
  void SetRecvBandwidthControl(bool enable, int32_t rate) override;
  bool IsNetworkOffline() override;
  int32_t GetLatency() override;
  QConfStartupOptions GetStartupOptions() override;
  QConfAttribute GetConfAttribute() override;
  QConfRunState GetConfRunState() override;
  QConfSyncState GetConfSyncState() override;
  std::optional<QConfAttendee> FindAttendee(
      const std::string& account) override;
  QConfAttendee GetOwnAttendee() override;
  int32_t GetAttendeeCount() override;
  int32_t GetBusinessState() override;

  SharedData* hub() const { return hub_.get(); }

 protected:
  explicit BaseImpl(std::unique_ptr<SharedData> hub);
  ~BaseImpl() override;

 private:
  // The engine's bandwidth interface while started.
  aio::IoEBandwidth* StartedBandwidth() const;

  std::unique_ptr<SharedData> hub_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_BASE_IMPL_H_
