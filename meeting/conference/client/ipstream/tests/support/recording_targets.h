// Video and voice slots for the IP source modules' tests: every call the
// module makes is noted in order, as "video+5", "video-5", and "voice+5" /
// "voice-5" (or "mic+5" / "mic-5" for a recording device).
#ifndef MEETING_CONFERENCE_CLIENT_IPSTREAM_TESTS_SUPPORT_RECORDING_TARGETS_H_
#define MEETING_CONFERENCE_CLIENT_IPSTREAM_TESTS_SUPPORT_RECORDING_TARGETS_H_

#include <string>
#include <vector>

#include "meeting/conference/client/mediaplay/media_play_module.h"

namespace conf::test {

class RecordingTargets : public MediaPlayTargets {
 public:
  // `calls` outlives the targets.
  explicit RecordingTargets(std::vector<std::string>* calls) : calls_(calls) {}
  void AddExternalVideoDevice(vv::ExternalVideoDeviceInterface* d) override;
  void RemoveExternalVideoDevice(vv::ExternalVideoDeviceInterface* d) override;
  void StartLocalVoice(vv::ExternalAudioDeviceInterface* d) override;
  void StopLocalVoice(vv::ExternalAudioDeviceInterface* d) override;

 private:
  std::vector<std::string>* const calls_;
};

}  // namespace conf::test

#endif  // MEETING_CONFERENCE_CLIENT_IPSTREAM_TESTS_SUPPORT_RECORDING_TARGETS_H_
