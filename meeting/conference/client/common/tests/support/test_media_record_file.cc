#include "meeting/conference/client/common/tests/support/test_media_record_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/bind.h"
#include "media/audio/audio_bus.h"

namespace conf {

TestMediaRecordFile::TestMediaRecordFile(
    const vv::SinglePointRecordFileParams& params,
    bool opens)
    : params_(params), opens_(opens) {}

TestMediaRecordFile::~TestMediaRecordFile() = default;

bool TestMediaRecordFile::Open() {
  base::AutoLock lock(lock_);
  ++opened_;
  return opens_;
}

void TestMediaRecordFile::WriteVideoFrame(const vv::EncodedVideoFrame& frame) {
  base::AutoLock lock(lock_);
  Frame kept{frame.key_frame, frame.frame_tag, frame.sequence, {}};
  kept.bytes.assign(frame.payload->front_as<char>(), frame.payload->size());
  frames_.push_back(std::move(kept));
}

void TestMediaRecordFile::WriteAudio(const media::AudioBus& audio) {
  base::AutoLock lock(lock_);
  ++audio_buffers_;
  for (int c = 0; c < audio.channels(); ++c) {
    for (int i = 0; i < audio.frames(); ++i)
      audio_peak_ = std::max(audio_peak_, std::fabs(audio.channel(c)[i]));
  }
  if (audio_peak_ > wanted_peak_)
    loud_audio_.Signal();
}

bool TestMediaRecordFile::WaitForAudioAbove(float peak,
                                            base::TimeDelta timeout) {
  {
    base::AutoLock lock(lock_);
    if (audio_peak_ > peak)
      return true;
    wanted_peak_ = peak;
  }
  return loud_audio_.TimedWait(timeout);
}

void TestMediaRecordFile::Close() {
  base::AutoLock lock(lock_);
  ++closed_;
}

int TestMediaRecordFile::opened() const {
  base::AutoLock lock(lock_);
  return opened_;
}

int TestMediaRecordFile::closed() const {
  base::AutoLock lock(lock_);
  return closed_;
}

std::vector<TestMediaRecordFile::Frame> TestMediaRecordFile::frames() const {
  base::AutoLock lock(lock_);
  return frames_;
}

size_t TestMediaRecordFile::frame_count() const {
  base::AutoLock lock(lock_);
  return frames_.size();
}

int TestMediaRecordFile::audio_buffers() const {
  base::AutoLock lock(lock_);
  return audio_buffers_;
}

float TestMediaRecordFile::audio_peak() const {
  base::AutoLock lock(lock_);
  return audio_peak_;
}

TestMediaRecordFiles::TestMediaRecordFiles() = default;
TestMediaRecordFiles::~TestMediaRecordFiles() = default;

SinglePointRecordContext::FileFactory TestMediaRecordFiles::Factory() {
  return base::BindRepeating(&TestMediaRecordFiles::Make,
                             base::Unretained(this));
}

scoped_refptr<TestMediaRecordFile> TestMediaRecordFiles::Get(
    const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : it->second;
}

scoped_refptr<vv::SinglePointRecordFile> TestMediaRecordFiles::Make(
    const vv::SinglePointRecordFileParams& params) {
  if (refuse_)
    return nullptr;
  auto file = base::MakeRefCounted<TestMediaRecordFile>(params, !unopenable_);
  files_[params.path] = file;
  return file;
}

}  // namespace conf
