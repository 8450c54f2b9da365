// The net-render module in the hub's external-device slot: the hub
// registers it as network service 18 on a thread of its own and reaches it
// through its conf::ExternalDevice face, whose operations go to the
// module by position. It is the module's view of the conference: the hub's
// video and voice slots take the hosts' cameras and microphones and hand
// out the media that is forwarded and tapped, and the hub's shared data
// gives the attendees; the hub's preview and speaking notices go on to the
// module.
//
// Made and destroyed on the hub's (user-interface) thread, after and
// before the business module, which it observes.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_HUB_MODULE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/tick_clock.h"
#include "meeting/conference/client/externaldevice/conference_media.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

class VideoModuleImpl;
class VoiceModuleImpl;

class ExternalDeviceHubModule : public HubModule,
                                public ExternalDevice,
                                public ConferenceMedia {
 public:
  // `hub` outlives the module and gives it the business module and the
  // own account; `clock` is the network engine's service clock.
  ExternalDeviceHubModule(SharedData* hub, const base::TickClock* clock);
  ExternalDeviceHubModule(const ExternalDeviceHubModule&) = delete;
  ExternalDeviceHubModule& operator=(const ExternalDeviceHubModule&) = delete;
  ~ExternalDeviceHubModule() override;

  ExternalDeviceModule* module() { return module_.get(); }

  // ConferenceMedia (external_device_hub_media_access.cc): the hub's video
  // and voice slots while they hold the client modules; without them
  // nothing is taken, registered or listed.
  void AddCamera(vv::ExternalVideoDeviceInterface* camera) override;
  void RemoveCamera(vv::ExternalVideoDeviceInterface* camera) override;
  void AddMicrophone(vv::ExternalAudioDeviceInterface* microphone) override;
  void RemoveMicrophone(vv::ExternalAudioDeviceInterface* microphone) override;
  void AddLocalVideoObserver(uint32_t video_id,
                             VideoDataCallback* record) override;
  void RemoveLocalVideoObserver(uint32_t video_id,
                                VideoDataCallback* record) override;
  void AddRemoteVideoObserver(const std::string& account,
                              uint32_t video_id,
                              VideoDataCallback* record) override;
  void RemoveRemoteVideoObserver(const std::string& account,
                                 uint32_t video_id,
                                 VideoDataCallback* record) override;
  void RequestLocalKeyFrame(uint32_t video_id) override;
  std::vector<uint32_t> GetPreviewingLocalVideos() override;
  std::vector<std::pair<std::string, uint32_t>> GetShownRemoteVideos() override;
  void AddLocalVoiceObserver(VoiceEncodedCallbacks* record) override;
  void RemoveLocalVoiceObserver(VoiceEncodedCallbacks* record) override;
  void AddLocalPcmObserver(VoiceAudioCallbacks* record) override;
  void RemoveLocalPcmObserver(VoiceAudioCallbacks* record) override;
  void AddRemoteVoiceObserver(const std::string& account,
                              VoiceEncodedCallbacks* record) override;
  void RemoveRemoteVoiceObserver(const std::string& account,
                                 VoiceEncodedCallbacks* record) override;
  void AddRemotePcmObserver(const std::string& account,
                            VoiceAudioCallbacks* record) override;
  void RemoveRemotePcmObserver(const std::string& account,
                               VoiceAudioCallbacks* record) override;
  bool IsLocalSpeaking() override;
  std::vector<std::string> GetRemoteSpeakers() override;
  MediaAttendee GetOwnAttendee() override;
  std::optional<MediaAttendee> FindAttendee(
      const std::string& account) override;

  // HubModule:
  aio::Handler* GetHandler() override;
  ExternalDevice* external_device_interface() override;
  void OnLocalPreviewStateChanged(uint32_t device, bool previewing) override;
  void OnRemotePreviewStateChanged(const std::string& account,
                                   uint32_t device,
                                   bool previewing) override;
  void OnLocalSpeakStateChanged() override;
  void OnRemoteSpeakStateChanged(const std::string& account) override;

  // ExternalDevice:
  int32_t Release() override;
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
  // The hub's own account, which the hosts know the client by.
  void TakeOwnAccount();
  // The client modules in the hub's slots, or null.
  VideoModuleImpl* video();
  VoiceModuleImpl* voice();

  SharedData* const hub_;
  std::unique_ptr<ExternalDeviceModule> module_;
};

// The factory of the external-device slot over the engine's default service
// clock.
HubModuleFactory ExternalDeviceHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_HUB_MODULE_H_
