/*
 * Captures in memory what a recording would write to disk, so a test can check it afterwards. The
 * factory callback makes a reference-counted file, stores it by path and returns a thin wrapper
 * around it. The source's calls go through that wrapper into the file, which counts or copies them
 * under its lock, and the getters read back under the same lock. A separate packet source feeds
 * encoded frames to its receivers by hand.
 */
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/bind.h"

namespace conf {

namespace {

// The context's own sink, handing everything on to the kept test sink.
class ForwardingSink : public vv::MediaRecordSink {
 public:
  explicit ForwardingSink(scoped_refptr<TestMediaRecordFile> file)
      : file_(std::move(file)) {
    // Must happen before OnStart, which pauses the registered sink: the source knows this wrapper,
    // not the file behind it.
    file_->set_registered(this);
  }
  void OnStart(Source* source, const vv::MediaRecordFormat& format) override {
    file_->OnStart(source, format);
  }
  void OnStop() override { file_->OnStop(); }
  void OnVideoFrame(const vv::VideoFrame& frame,
                    const base::TimeTicks& time) override {
    file_->OnVideoFrame(frame, time);
  }
  void OnAudioData(const scoped_refptr<base::RefCountedBytes>& pcm,
                   int frames,
                   int sample_rate,
                   int channels,
                   const base::TimeTicks& time) override {
    file_->OnAudioData(pcm, frames, sample_rate, channels, time);
  }
  void OnEncodedVideoFrame(const vv::EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records) override {
    file_->OnEncodedVideoFrame(frame, records);
  }

 private:
  // Shares ownership with the factory's map, so the file lives on if the map entry for its path is
  // replaced while this wrapper is in use.
  const scoped_refptr<TestMediaRecordFile> file_;
};

}  // namespace

TestMediaRecordFile::TestMediaRecordFile(
    const vv::MediaRecordFileParams& params,
    bool opens)
    : params_(params), opens_(opens) {}

TestMediaRecordFile::~TestMediaRecordFile() = default;

void TestMediaRecordFile::OnStart(Source* source,
                                  const vv::MediaRecordFormat& format) {
  {
    base::AutoLock lock(lock_);
    ++opened_;
  }
  // Set outside the lock, and the getters for these two take none either, so they belong to the
  // owner thread, unlike the counters.
  source_ = source;
  format_ = format;
  // A file that cannot be written takes nothing.
  if (!opens_)
    source->PauseSink(registered_);
}

void TestMediaRecordFile::OnStop() {
  base::AutoLock lock(lock_);
  ++closed_;
}

void TestMediaRecordFile::OnVideoFrame(const vv::VideoFrame& /*frame*/,
                                       const base::TimeTicks& /*time*/) {
  base::AutoLock lock(lock_);
  ++picture_frames_;
}

void TestMediaRecordFile::OnEncodedVideoFrame(
    const vv::EncodedVideoFrame& frame,
    const std::vector<uint64_t>& records) {
  base::AutoLock lock(lock_);
  // Filled by position, so the order must match the fields of Frame; the empty braces are the
  // bytes, copied from the payload on the next line.
  Frame kept{frame.key_frame, frame.frame_tag, frame.sequence, {}, records};
  kept.bytes.assign(frame.payload->front_as<char>(), frame.payload->size());
  frames_.push_back(std::move(kept));
}

void TestMediaRecordFile::OnAudioData(
    const scoped_refptr<base::RefCountedBytes>& pcm,
    int frames,
    int sample_rate,
    int channels,
    const base::TimeTicks& /*time*/) {
  base::AutoLock lock(lock_);
  ++audio_buffers_;
  // Only encoded frames fill frames_, so raw pictures that came earlier do not stop this count.
  if (frames_.empty())
    ++audio_before_video_;
  audio_rate_ = sample_rate;
  audio_channels_ = channels;
  const auto* samples = reinterpret_cast<const int16_t*>(pcm->front());
  // Takes the smaller of what the buffer holds and what the caller claims: 480 stereo frames claim
  // 960 samples, but a 1000-byte buffer limits the scan to 500.
  const size_t count =
      std::min(pcm->size() / 2, static_cast<size_t>(frames) * channels);
  // The sample is widened to int before its magnitude is taken, so -32768 gives exactly 1.0 and
  // does not overflow.
  for (size_t i = 0; i < count; ++i)
    audio_peak_ = std::max(audio_peak_, std::abs(samples[i]) / 32768.0f);
  // Compares the running peak, not this buffer's own. With no wait asked for, the threshold is
  // 2.0, which a peak of at most 1.0 cannot pass, so nothing is signalled.
  if (audio_peak_ > wanted_peak_)
    loud_audio_.Signal();
}

bool TestMediaRecordFile::WaitForAudioAbove(float peak,
                                            base::TimeDelta timeout) {
  {
    base::AutoLock lock(lock_);
    // The check and the new threshold share one lock hold, so a loud buffer is either seen here or
    // arrives later and signals. The comparison is strict: a peak equal to the wanted one keeps
    // waiting.
    if (audio_peak_ > peak)
      return true;
    wanted_peak_ = peak;
  }
  // Waits with the lock released, since OnAudioData needs it to raise the peak and signal.
  return loud_audio_.TimedWait(timeout);
}

void TestMediaRecordFile::ClearAudio() {
  base::AutoLock lock(lock_);
  audio_buffers_ = 0;
  audio_peak_ = 0;
  // Back to the unreachable threshold, and the event is reset too, so an earlier loud buffer
  // cannot satisfy the next wait. The rate, the channels and the audio-before-video count stay.
  wanted_peak_ = 2.0f;
  loud_audio_.Reset();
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

std::vector<uint16_t> TestMediaRecordFile::sequences() const {
  base::AutoLock lock(lock_);
  std::vector<uint16_t> sequences;
  for (const Frame& frame : frames_)
    sequences.push_back(frame.sequence);
  return sequences;
}

size_t TestMediaRecordFile::frame_count() const {
  base::AutoLock lock(lock_);
  return frames_.size();
}

int TestMediaRecordFile::audio_buffers() const {
  base::AutoLock lock(lock_);
  return audio_buffers_;
}

int TestMediaRecordFile::audio_before_video() const {
  base::AutoLock lock(lock_);
  return audio_before_video_;
}

int TestMediaRecordFile::picture_frames() const {
  base::AutoLock lock(lock_);
  return picture_frames_;
}

int TestMediaRecordFile::audio_rate() const {
  base::AutoLock lock(lock_);
  return audio_rate_;
}

int TestMediaRecordFile::audio_channels() const {
  base::AutoLock lock(lock_);
  return audio_channels_;
}

float TestMediaRecordFile::audio_peak() const {
  base::AutoLock lock(lock_);
  return audio_peak_;
}

void TestPacketSource::AddPacketReceiver(vv::VideoPacketReceiver* receiver) {
  base::AutoLock lock(lock_);
  if (std::find(receivers_.begin(), receivers_.end(), receiver) ==
      receivers_.end()) {
    receivers_.push_back(receiver);
  }
}

void TestPacketSource::RemovePacketReceiver(vv::VideoPacketReceiver* receiver) {
  base::AutoLock lock(lock_);
  std::erase(receivers_, receiver);
}

void TestPacketSource::Feed(const vv::EncodedVideoFrame& frame,
                            const std::vector<uint64_t>& records) {
  base::AutoLock lock(lock_);
  // Receivers run with the lock held, so they must not add or remove receivers from inside the
  // call; in return, a removal waits for a running Feed to finish.
  for (vv::VideoPacketReceiver* receiver : receivers_)
    receiver->OnVideoFrame(frame, records);
}

size_t TestPacketSource::receiver_count() {
  base::AutoLock lock(lock_);
  return receivers_.size();
}

vv::EncodedVideoFrame TestEncodedFrame(bool key, uint16_t sequence) {
  vv::EncodedVideoFrame frame;
  frame.key_frame = key;
  frame.sequence = sequence;
  frame.frame_tag = 3;
  // Sequence 258 gives the bytes 2, 1, 2, so frames 256 apart carry the same payload and only
  // their sequence tells them apart.
  const unsigned char bytes[] = {static_cast<unsigned char>(sequence), 1, 2};
  frame.payload = base::MakeRefCounted<base::RefCountedBytes>(bytes, 3);
  return frame;
}

TestMediaRecordFiles::TestMediaRecordFiles() = default;
TestMediaRecordFiles::~TestMediaRecordFiles() = default;

SinglePointRecordContext::FileFactory TestMediaRecordFiles::Factory() {
  // The flags are read when the callback runs, so changing them also affects a factory already
  // handed out.
  return base::BindRepeating(&TestMediaRecordFiles::Make,
                             base::Unretained(this));
}

scoped_refptr<TestMediaRecordFile> TestMediaRecordFiles::Get(
    const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : it->second;
}

std::unique_ptr<vv::MediaRecordSink> TestMediaRecordFiles::Make(
    const vv::MediaRecordFileParams& params) {
  // Refusing comes before the map is touched, so a file made earlier for the path stays available.
  if (refuse_)
    return nullptr;
  auto file = base::MakeRefCounted<TestMediaRecordFile>(params, !unopenable_);
  // A second file for the same path replaces the first, so size() counts paths rather than files
  // made.
  files_[params.path] = file;
  return std::make_unique<ForwardingSink>(std::move(file));
}

}  // namespace conf
