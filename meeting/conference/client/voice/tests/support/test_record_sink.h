// Stand-ins for what the record module makes, for the record managers'
// tests: the conference recorder of the common test support and a mixed
// media recording that keeps its audio sources. Calls from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_

#include <cstdint>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/conference/client/voice/voice_record_interfaces.h"

namespace conf {

class TestMediaRecording : public vv::MediaRecordInterface {
 public:
  TestMediaRecording();
  ~TestMediaRecording() override;

  void AddAudioSource(vv::AudioSourceInterface* source) override;
  void RemoveAudioSource(vv::AudioSourceInterface* source) override;

  std::vector<vv::AudioSourceInterface*> sources();

 private:
  base::Lock lock_;
  std::vector<vv::AudioSourceInterface*> sources_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
