// The single-point recording's context and recorder: one file and one
// recorder per participant, shared by their streams and finished with the
// last hold or the tear-down; accounts that are not plain file names stay
// inside the folder; the recorder's files start at a key frame, take one
// packet source at a time and get the mix of the audio sources.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/common/single_point_media_recorder.h"
#include "meeting/conference/client/common/single_point_record_context.h"
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"

namespace conf {
namespace {

vv::EncodedVideoFrame SpFrame(bool key, uint16_t sequence) {
  vv::EncodedVideoFrame frame;
  frame.key_frame = key;
  frame.sequence = sequence;
  frame.frame_tag = 3;
  const unsigned char bytes[] = {static_cast<unsigned char>(sequence), 1, 2};
  frame.payload = base::MakeRefCounted<base::RefCountedBytes>(bytes, 3);
  return frame;
}

// A packet source that replays nothing and hands frames to its receivers.
class SpTestPacketSource : public vv::VideoPacketSource {
 public:
  void AddPacketReceiver(vv::VideoPacketReceiver* receiver) override {
    base::AutoLock lock(lock_);
    receivers_.insert(receiver);
  }
  void RemovePacketReceiver(vv::VideoPacketReceiver* receiver) override {
    base::AutoLock lock(lock_);
    receivers_.erase(receiver);
  }
  void Feed(const vv::EncodedVideoFrame& frame) {
    base::AutoLock lock(lock_);
    for (vv::VideoPacketReceiver* receiver : receivers_)
      receiver->OnVideoFrame(frame);
  }
  size_t receiver_count() {
    base::AutoLock lock(lock_);
    return receivers_.size();
  }

 private:
  base::Lock lock_;
  std::set<vv::VideoPacketReceiver*> receivers_;
};

class SpTestAudioSource : public vv::AudioSourceInterface {
 public:
  void AddAudioSink(vv::AudioSinkInterface* sink) override {
    base::AutoLock lock(lock_);
    sinks_.push_back(sink);
  }
  void RemoveAudioSink(vv::AudioSinkInterface* sink) override {
    base::AutoLock lock(lock_);
    std::erase(sinks_, sink);
  }
  // `blocks` 10 ms blocks of 48 kHz stereo at `level`.
  void Push(int blocks, int16_t level) {
    const std::vector<int16_t> block(960, level);
    base::AutoLock lock(lock_);
    for (int i = 0; i < blocks; ++i) {
      for (vv::AudioSinkInterface* sink : sinks_)
        sink->OnData(block.data(), 480, 48000, 2, i * 10);
    }
  }
  size_t sink_count() {
    base::AutoLock lock(lock_);
    return sinks_.size();
  }

 private:
  base::Lock lock_;
  std::vector<vv::AudioSinkInterface*> sinks_;
};

class SinglePointRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    folder_ = temp_.GetPath().Append("single").value();
    params_.path = "/ignored/recording.mp4";
    params_.record_kind = 1;
    params_.file_format = 7;
    params_.sample_rate = 48000;
    params_.channels = 2;
  }
  std::unique_ptr<SinglePointRecordContext> MakeContext() {
    return SinglePointRecordContext::Create(folder_, params_, files_.Factory());
  }

  base::MessageLoop loop_;
  base::ScopedTempDir temp_;
  std::string folder_;
  vv::SinglePointRecordFileParams params_;
  TestMediaRecordFiles files_;
};

TEST_F(SinglePointRecordTest,
       ParticipantsShareOneFileAndRecorderUntilTheLastHold) {
  std::unique_ptr<SinglePointRecordContext> context = MakeContext();
  ASSERT_TRUE(context);
  EXPECT_TRUE(base::PathExists(base::FilePath(folder_)));

  RecordUserHandle video = context->AcquireUser("ann");
  RecordUserHandle voice = context->AcquireUser("ann");
  RecordUserHandle bob = context->AcquireUser("bob");
  ASSERT_TRUE(video && voice && bob);
  EXPECT_EQ(video.recorder(), voice.recorder());
  EXPECT_NE(video.recorder(), bob.recorder());
  EXPECT_EQ(context->UseCount("ann"), 2);
  EXPECT_EQ(context->entry_count(), 2u);

  // The participant's copy of the settings: own path, the flag set, the
  // rest as the recording has them.
  const std::string ann_path = folder_ + "/ann";
  scoped_refptr<TestMediaRecordFile> ann_file = files_.Get(ann_path);
  ASSERT_TRUE(ann_file);
  EXPECT_EQ(files_.size(), 2u);
  EXPECT_EQ(ann_file->params().single_point, 1);
  EXPECT_EQ(ann_file->params().record_kind, 1);
  EXPECT_EQ(ann_file->params().file_format, 7);
  EXPECT_EQ(ann_file->opened(), 1) << "the recorder starts at once";

  video.Reset();
  EXPECT_EQ(context->UseCount("ann"), 1);
  EXPECT_EQ(ann_file->closed(), 0);
  RecordUserHandle moved = std::move(voice);
  EXPECT_FALSE(voice);
  EXPECT_EQ(context->UseCount("ann"), 1);
  moved.Reset();
  EXPECT_EQ(context->UseCount("ann"), 0);
  EXPECT_EQ(context->RecorderOf("ann"), nullptr);
  EXPECT_EQ(ann_file->closed(), 1) << "the last hold finishes the file";

  // A new hold makes a new entry and file for the same path.
  RecordUserHandle again = context->AcquireUser("ann");
  ASSERT_TRUE(again);
  EXPECT_NE(files_.Get(ann_path), ann_file);

  // The tear-down finishes every file; holds left behind do nothing.
  scoped_refptr<TestMediaRecordFile> bob_file = files_.Get(folder_ + "/bob");
  context.reset();
  EXPECT_EQ(bob_file->closed(), 1);
  EXPECT_EQ(files_.Get(ann_path)->closed(), 1);
  bob.Reset();
  again.Reset();
  EXPECT_EQ(bob_file->closed(), 1);
}

TEST_F(SinglePointRecordTest, AccountsThatAreNotFileNamesStayInTheFolder) {
  std::unique_ptr<SinglePointRecordContext> context = MakeContext();
  ASSERT_TRUE(context);
  struct Case {
    const char* account;
    bool kept_as_is;
  } kCases[] = {
      {"ann", true},   {"ann.smith@example", true},
      {"..", false},   {".", false},
      {"", false},     {"../../etc/passwd", false},
      {"a/b", false},  {"a_b", true},
      {"a\\b", false}, {"line\nbreak", false},
  };
  std::set<std::string> paths;
  std::vector<RecordUserHandle> holds;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.account);
    const std::string path = context->PathFor(c.account);
    const base::FilePath as_path(path);
    EXPECT_EQ(as_path.DirName().value(), folder_);
    const std::string name = as_path.BaseName().value();
    EXPECT_NE(name, "..");
    EXPECT_NE(name, ".");
    EXPECT_EQ(name.find('/'), std::string::npos);
    if (c.kept_as_is)
      EXPECT_EQ(name, c.account);
    EXPECT_TRUE(paths.insert(path).second) << "two accounts share " << path;
    holds.push_back(context->AcquireUser(c.account));
    EXPECT_TRUE(files_.Get(path));
  }
}

TEST_F(SinglePointRecordTest, StartsThatCannotWorkFail) {
  EXPECT_FALSE(SinglePointRecordContext::Create("", params_, files_.Factory()));
  EXPECT_FALSE(SinglePointRecordContext::Create(
      folder_, params_, SinglePointRecordContext::FileFactory()));
  // A folder below a plain file cannot be made.
  const base::FilePath plain = temp_.GetPath().Append("plain");
  ASSERT_TRUE(base::WriteFile(plain, "x", 1));
  EXPECT_FALSE(SinglePointRecordContext::Create(plain.Append("sub").value(),
                                                params_, files_.Factory()));

  // No file for a participant: an empty hold and no entry.
  std::unique_ptr<SinglePointRecordContext> context = MakeContext();
  files_.set_refuse(true);
  RecordUserHandle refused = context->AcquireUser("ann");
  EXPECT_FALSE(refused);
  EXPECT_EQ(context->entry_count(), 0u);

  // A file that cannot be opened gets nothing written and is not closed.
  files_.set_refuse(false);
  files_.set_unopenable(true);
  RecordUserHandle hold = context->AcquireUser("bob");
  ASSERT_TRUE(hold);
  SpTestPacketSource source;
  hold.recorder()->SetPacketSource(&source);
  source.Feed(SpFrame(true, 1));
  scoped_refptr<TestMediaRecordFile> file = files_.Get(context->PathFor("bob"));
  EXPECT_EQ(file->opened(), 1);
  EXPECT_EQ(file->frame_count(), 0u);
  hold.recorder()->SetPacketSource(nullptr);
  context.reset();
  EXPECT_EQ(file->closed(), 0);
}

TEST_F(SinglePointRecordTest, TheRecorderTakesOneSourceFromAKeyFrame) {
  auto file = base::MakeRefCounted<TestMediaRecordFile>(params_);
  scoped_refptr<vv::SinglePointMediaRecordInterface> recorder =
      vv::CreateSinglePointMediaRecorder();
  auto* impl = static_cast<vv::SinglePointMediaRecorder*>(recorder.get());
  recorder->AddFile(file);
  recorder->AddFile(file);
  SpTestPacketSource first, second;
  recorder->SetPacketSource(&first);
  first.Feed(SpFrame(true, 1));
  EXPECT_EQ(file->frame_count(), 0u) << "not running yet";
  recorder->Start();
  EXPECT_EQ(file->opened(), 1) << "one file, added twice";

  first.Feed(SpFrame(false, 2));
  first.Feed(SpFrame(true, 3));
  first.Feed(SpFrame(false, 4));
  // Another source while one is attached is ignored.
  recorder->SetPacketSource(&second);
  EXPECT_EQ(second.receiver_count(), 0u);
  EXPECT_EQ(impl->packet_source(), &first);
  second.Feed(SpFrame(true, 90));
  // Detaching, then the other source: it too starts at a key frame.
  recorder->SetPacketSource(nullptr);
  EXPECT_EQ(first.receiver_count(), 0u);
  first.Feed(SpFrame(true, 5));
  recorder->SetPacketSource(&second);
  second.Feed(SpFrame(false, 91));
  second.Feed(SpFrame(true, 92));

  std::vector<uint16_t> sequences;
  for (const TestMediaRecordFile::Frame& frame : file->frames())
    sequences.push_back(frame.sequence);
  EXPECT_EQ(sequences, (std::vector<uint16_t>{3, 4, 92}));
  EXPECT_TRUE(file->frames().front().key_frame);
  EXPECT_EQ(file->frames().front().bytes, std::string("\x03\x01\x02", 3));

  // Stop lets go of the source and closes the file once; a stopped
  // recorder takes no source again.
  recorder->Stop();
  recorder->Stop();
  EXPECT_EQ(second.receiver_count(), 0u);
  EXPECT_EQ(file->closed(), 1);
  recorder->SetPacketSource(&first);
  EXPECT_EQ(first.receiver_count(), 0u);
}

TEST_F(SinglePointRecordTest, TheRecorderMixesItsAudioSourcesIntoTheFile) {
  ASSERT_TRUE(vv::CreateThreadPools());
  {
    auto file = base::MakeRefCounted<TestMediaRecordFile>(params_);
    scoped_refptr<vv::SinglePointMediaRecordInterface> recorder =
        vv::CreateSinglePointMediaRecorder();
    auto* impl = static_cast<vv::SinglePointMediaRecorder*>(recorder.get());
    recorder->AddFile(file);
    SpTestAudioSource a, b;
    recorder->AddAudioSource(&a);
    recorder->AddAudioSource(&a);
    recorder->AddAudioSource(&b);
    EXPECT_EQ(a.sink_count(), 1u);
    recorder->Start();
    // Two sources at 8000 each mix to about 0.49 of full scale.
    a.Push(30, 8000);
    b.Push(30, 8000);
    EXPECT_TRUE(
        file->WaitForAudioAbove(0.4f, base::TimeDelta::FromSeconds(10)));
    recorder->RemoveAudioSource(&b);
    EXPECT_EQ(b.sink_count(), 0u);
    EXPECT_FALSE(impl->HasAudioSource(&b));
    recorder->Stop();
    EXPECT_EQ(a.sink_count(), 0u) << "Stop lets go of every source";
    const int buffers = file->audio_buffers();
    EXPECT_GT(buffers, 0);
    a.Push(10, 8000);
    EXPECT_EQ(file->audio_buffers(), buffers);
  }
  vv::DestroyThreadPools();
}

}  // namespace
}  // namespace conf
