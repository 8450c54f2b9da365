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

  // The rest of the recorder is not used by the voice managers.
  void AddSink(vv::MediaRecordSink*) override {}
  void RemoveSink(vv::MediaRecordSink*) override {}
  void AddOrUpdateVideoSink(vv::VideoSinkInterface*,
                            const vv::VideoSinkWants&) override {}
  void RemoveVideoSink(vv::VideoSinkInterface*) override {}
  int Start(const vv::MediaRecordFormat&) override { return -1; }
  int Stop() override { return 0; }
  vv::MediaRecordFormat GetFormat() override { return {}; }
  void SetLayoutType(int) override {}
  void SetScaleMode(int) override {}
  void SetBackgroundImage(const base::FilePath&) override {}
  void AddVideoSource(vv::VideoSourceInterface*) override {}
  void InsertVideoSource(vv::VideoSourceInterface*, int) override {}
  void MoveVideoSource(vv::VideoSourceInterface*, int) override {}
  void RemoveVideoSource(vv::VideoSourceInterface*) override {}
  int GetVideoSourceCount() override { return 0; }
  bool HasVideoSources() override { return false; }
  vv::VideoSourceInterface* GetVideoSource(int) override { return nullptr; }
  bool ContainsVideoSource(vv::VideoSourceInterface*) override { return false; }
  int GetVideoSourceIndex(vv::VideoSourceInterface*) override { return -1; }

  std::vector<vv::AudioSourceInterface*> sources();

 private:
  base::Lock lock_;
  std::vector<vv::AudioSourceInterface*> sources_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
