// A mixed media recording as the record managers see it, for their tests:
// it keeps its audio and video sources, takes the pictures of the video
// sources and counts them; the rest of the recorder does nothing. Calls
// from any thread; the pictures arrive on their sources' threads.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORDING_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORDING_H_

#include <atomic>
#include <vector>

#include "base/lock.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/video/video_sink_interface.h"

namespace conf {

class TestMediaRecording : public vv::MediaRecordInterface,
                           public vv::VideoSinkInterface {
 public:
  TestMediaRecording();
  ~TestMediaRecording() override;

  void AddAudioSource(vv::AudioSourceInterface* source) override;
  void RemoveAudioSource(vv::AudioSourceInterface* source) override;
  void AddVideoSource(vv::VideoSourceInterface* source) override;
  void RemoveVideoSource(vv::VideoSourceInterface* source) override;
  int GetVideoSourceCount() override;
  bool HasVideoSources() override;
  bool ContainsVideoSource(vv::VideoSourceInterface* source) override;

  // The rest of the recorder is not used by the managers.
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
  void InsertVideoSource(vv::VideoSourceInterface*, int) override {}
  void MoveVideoSource(vv::VideoSourceInterface*, int) override {}
  vv::VideoSourceInterface* GetVideoSource(int) override { return nullptr; }
  int GetVideoSourceIndex(vv::VideoSourceInterface*) override { return -1; }

  // vv::VideoSinkInterface: the video sources' pictures.
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

  std::vector<vv::AudioSourceInterface*> sources();
  int pictures() const { return pictures_; }

 private:
  base::Lock lock_;
  std::vector<vv::AudioSourceInterface*> sources_;
  std::vector<vv::VideoSourceInterface*> video_sources_;
  std::atomic<int> pictures_{0};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORDING_H_
