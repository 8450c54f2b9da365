// What the net-render module needs of the conference around it: the video
// and voice modules, which take the hosts' cameras and microphones as
// sources, hand out the conference's encoded and raw media to registered
// callback records and say what is previewed, shown and spoken; and the
// attendee records, which give forwarded media their accounts and names.
//
// The callback records stay the module's; each is withdrawn before it
// goes. Registrations happen with the module's lock A held, so an
// implementation must not call back into the module from them.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_CONFERENCE_MEDIA_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_CONFERENCE_MEDIA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"

namespace vv {
class ExternalAudioDeviceInterface;
class ExternalVideoDeviceInterface;
}  // namespace vv

namespace conf {

// An attendee as forwarded media names it.
struct MediaAttendee {
  std::string account;
  std::string display_name;
};

class ConferenceMedia {
 public:
  // Sources: the camera joins the video module's cameras, the microphone
  // the room's voice; both stay the module's and leave before they go.
  virtual void AddCamera(vv::ExternalVideoDeviceInterface* camera) = 0;
  virtual void RemoveCamera(vv::ExternalVideoDeviceInterface* camera) = 0;
  virtual void AddMicrophone(vv::ExternalAudioDeviceInterface* microphone) = 0;
  virtual void RemoveMicrophone(
      vv::ExternalAudioDeviceInterface* microphone) = 0;

  // Encoded video of an own camera (by its video id) or of another
  // attendee's video; registering keeps the video captured or received.
  virtual void AddLocalVideoObserver(uint32_t video_id,
                                     VideoDataCallback* record) = 0;
  virtual void RemoveLocalVideoObserver(uint32_t video_id,
                                        VideoDataCallback* record) = 0;
  virtual void AddRemoteVideoObserver(const std::string& account,
                                      uint32_t video_id,
                                      VideoDataCallback* record) = 0;
  virtual void RemoveRemoteVideoObserver(const std::string& account,
                                         uint32_t video_id,
                                         VideoDataCallback* record) = 0;
  // The next frame of an own camera is a key frame.
  virtual void RequestLocalKeyFrame(uint32_t video_id) = 0;
  // The own cameras previewed, and the other attendees' videos shown.
  virtual std::vector<uint32_t> GetPreviewingLocalVideos() = 0;
  virtual std::vector<std::pair<std::string, uint32_t>>
  GetShownRemoteVideos() = 0;

  // The own voice and a speaker's, encoded or as 16-bit PCM.
  virtual void AddLocalVoiceObserver(VoiceEncodedCallbacks* record) = 0;
  virtual void RemoveLocalVoiceObserver(VoiceEncodedCallbacks* record) = 0;
  virtual void AddLocalPcmObserver(VoiceAudioCallbacks* record) = 0;
  virtual void RemoveLocalPcmObserver(VoiceAudioCallbacks* record) = 0;
  virtual void AddRemoteVoiceObserver(const std::string& account,
                                      VoiceEncodedCallbacks* record) = 0;
  virtual void RemoveRemoteVoiceObserver(const std::string& account,
                                         VoiceEncodedCallbacks* record) = 0;
  virtual void AddRemotePcmObserver(const std::string& account,
                                    VoiceAudioCallbacks* record) = 0;
  virtual void RemoveRemotePcmObserver(const std::string& account,
                                       VoiceAudioCallbacks* record) = 0;
  virtual bool IsLocalSpeaking() = 0;
  virtual std::vector<std::string> GetRemoteSpeakers() = 0;

  // The own attendee (its account may be empty), and another one.
  virtual MediaAttendee GetOwnAttendee() = 0;
  virtual std::optional<MediaAttendee> FindAttendee(
      const std::string& account) = 0;

 protected:
  virtual ~ConferenceMedia() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_CONFERENCE_MEDIA_H_
