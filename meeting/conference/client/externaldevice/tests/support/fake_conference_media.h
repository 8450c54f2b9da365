// The conference as the net-render module sees it, for tests: the cameras
// and microphones it was given, the callback records it registered, the
// previews, shown videos and speakers the test sets, and the attendees.
// A test delivers media to the registered records as the video and voice
// modules would, from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_FAKE_CONFERENCE_MEDIA_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_FAKE_CONFERENCE_MEDIA_H_

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/client/externaldevice/conference_media.h"

namespace conf {
namespace test {

class FakeConferenceMedia : public ConferenceMedia {
 public:
  FakeConferenceMedia();
  ~FakeConferenceMedia() override;

  // What the test sets.
  void SetOwn(const std::string& account, const std::string& name);
  void AddAttendee(const std::string& account, const std::string& name);
  void SetPreviewing(std::vector<uint32_t> ids);
  void SetShown(std::vector<std::pair<std::string, uint32_t>> videos);
  void SetLocalSpeaking(bool speaking);
  void SetSpeakers(std::vector<std::string> accounts);

  // Delivery to the registered records, as the modules deliver.
  // The frames of an own camera or of another attendee's video.
  void DeliverLocalFrame(uint32_t video_id, const MediaStream& frame);
  void DeliverRemoteFrame(const std::string& account,
                          uint32_t video_id,
                          const MediaStream& frame);
  void DeliverLocalVoice(const VoiceEncodedPacket& packet);
  void DeliverRemoteVoice(const std::string& account,
                          const VoiceEncodedPacket& packet);
  void DeliverLocalPcm(const VoiceAudioFrame& frame);
  void DeliverRemotePcm(const std::string& account,
                        const VoiceAudioFrame& frame);

  // What the module did.
  size_t camera_count();
  size_t microphone_count();
  std::vector<vv::ExternalVideoDeviceInterface*> cameras();
  std::vector<vv::ExternalAudioDeviceInterface*> microphones();
  vv::ExternalVideoDeviceInterface* WaitForCamera();
  vv::ExternalAudioDeviceInterface* WaitForMicrophone();
  // Registered records: local video ids, remote (account, id) pairs, and
  // the encoded or PCM voice records by "local" or "remote <account>".
  size_t local_video_records(uint32_t video_id);
  size_t remote_video_records(const std::string& account, uint32_t video_id);
  size_t voice_records(bool pcm, const std::string& key);
  int key_frame_requests(uint32_t video_id);

  // ConferenceMedia:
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

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  MediaAttendee own_;
  std::map<std::string, std::string> attendees_;
  std::vector<uint32_t> previewing_;
  std::vector<std::pair<std::string, uint32_t>> shown_;
  bool local_speaking_ = false;
  std::vector<std::string> speakers_;
  std::vector<vv::ExternalVideoDeviceInterface*> cameras_;
  std::vector<vv::ExternalAudioDeviceInterface*> microphones_;
  std::vector<std::pair<uint32_t, VideoDataCallback*>> local_video_;
  std::vector<std::pair<std::pair<std::string, uint32_t>, VideoDataCallback*>>
      remote_video_;
  // Keyed "local", "remote <account>".
  std::vector<std::pair<std::string, VoiceEncodedCallbacks*>> voice_;
  std::vector<std::pair<std::string, VoiceAudioCallbacks*>> pcm_;
  std::map<uint32_t, int> key_frame_requests_;
};

}  // namespace test
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_FAKE_CONFERENCE_MEDIA_H_
