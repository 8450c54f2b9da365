// A media record file for the recording tests: keeps what it is told (the
// frames it gets with their bytes, the audio buffers with their peak) and
// lets a test wait until enough has arrived. Writes come from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_

#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "meeting/conference/client/common/single_point_record_context.h"

namespace conf {

class TestMediaRecordFile : public vv::SinglePointRecordFile {
 public:
  struct Frame {
    bool key_frame = false;
    int32_t frame_tag = 0;
    uint16_t sequence = 0;
    std::string bytes;
  };

  explicit TestMediaRecordFile(const vv::SinglePointRecordFileParams& params,
                               bool opens = true);

  bool Open() override;
  void WriteVideoFrame(const vv::EncodedVideoFrame& frame) override;
  void WriteAudio(const media::AudioBus& audio) override;
  void Close() override;

  const vv::SinglePointRecordFileParams& params() const { return params_; }
  int opened() const;
  int closed() const;
  std::vector<Frame> frames() const;
  size_t frame_count() const;
  int audio_buffers() const;
  // The largest sample magnitude written so far (0 to 1).
  float audio_peak() const;
  // Waits (without a message loop) for a buffer louder than `peak`.
  bool WaitForAudioAbove(float peak, base::TimeDelta timeout);

 private:
  ~TestMediaRecordFile() override;

  const vv::SinglePointRecordFileParams params_;
  const bool opens_;
  mutable base::Lock lock_;
  int opened_ = 0;
  int closed_ = 0;
  std::vector<Frame> frames_;
  int audio_buffers_ = 0;
  float audio_peak_ = 0;
  float wanted_peak_ = 2.0f;  // lock_
  base::WaitableEvent loud_audio_;
};

// Makes test files and keeps every one it made, by path; it can refuse to
// make them, or make files that cannot be opened. Outlives the contexts it
// makes files for; one thread.
class TestMediaRecordFiles {
 public:
  TestMediaRecordFiles();
  ~TestMediaRecordFiles();

  SinglePointRecordContext::FileFactory Factory();
  // The file made for `path`, or null.
  scoped_refptr<TestMediaRecordFile> Get(const std::string& path) const;
  size_t size() const { return files_.size(); }
  void set_refuse(bool refuse) { refuse_ = refuse; }
  void set_unopenable(bool unopenable) { unopenable_ = unopenable; }

 private:
  scoped_refptr<vv::SinglePointRecordFile> Make(
      const vv::SinglePointRecordFileParams& params);

  bool refuse_ = false;
  bool unopenable_ = false;
  std::map<std::string, scoped_refptr<TestMediaRecordFile>> files_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_
