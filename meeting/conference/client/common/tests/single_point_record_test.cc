// The single-point recording's context and recorder: one file and one
// recorder per participant, shared by their streams and finished with the
// last hold or the tear-down; accounts that are not plain file names stay
// inside the folder; the recorder's sinks start with the first key frame,
// each gets video from a key frame on with the frames' records, take one
// packet source at a time and get the mix of the audio sources after their
// first frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/record/media_record_file.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/common/single_point_media_recorder.h"
#include "meeting/conference/client/common/single_point_record_context.h"
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"

namespace conf {
namespace {

vv::EncodedVideoFrame SpFrame(bool key, uint16_t sequence) {
  return TestEncodedFrame(key, sequence);
}

using SpTestPacketSource = TestPacketSource;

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

vv::MediaRecordFormat SpFormat() {
  vv::MediaRecordFormat format;
  format.sample_rate = 48000;
  format.channels = 2;
  format.frame_rate = 25;
  format.width = 642;
  format.height = 362;
  return format;
}

// Lets the first-key-frame notice run on this thread.
void RunPosted() {
  base::RunLoop().RunUntilIdle();
}

class SinglePointRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    folder_ = temp_.GetPath().Append("single").value();
    path_ = folder_ + "/meeting.mp4";
    params_.path = "/ignored/recording.mp4";
    params_.kind = 1;
    params_.quality = 7;
    params_.split_limit = 1 << 20;
  }
  std::unique_ptr<SinglePointRecordContext> MakeContext() {
    return SinglePointRecordContext::Create(path_, params_, SpFormat(),
                                            files_.Factory());
  }

  base::MessageLoop loop_;
  base::ScopedTempDir temp_;
  std::string folder_;
  std::string path_;
  vv::MediaRecordFileParams params_;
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

  // The participant's copy of the settings: own path, no writer of its
  // own, the rest as the recording has them.
  const std::string ann_path = folder_ + "/meetingann.mp4";
  scoped_refptr<TestMediaRecordFile> ann_file = files_.Get(ann_path);
  ASSERT_TRUE(ann_file);
  EXPECT_EQ(files_.size(), 2u);
  EXPECT_EQ(ann_file->params().no_writer, 0);
  EXPECT_EQ(ann_file->params().encoded_video, 1);
  EXPECT_EQ(ann_file->params().kind, 1);
  EXPECT_EQ(ann_file->params().quality, 7);
  EXPECT_EQ(ann_file->params().split_limit, 1 << 20);
  // The recorder is started at once; its file starts with the first key
  // frame, at the context's format rounded down to multiples of 4.
  EXPECT_EQ(ann_file->opened(), 0);
  SpTestPacketSource ann_camera, bob_camera;
  video.recorder()->SetMediaStream(&ann_camera);
  bob.recorder()->SetMediaStream(&bob_camera);
  ann_camera.Feed(SpFrame(true, 1));
  bob_camera.Feed(SpFrame(true, 1));
  RunPosted();
  EXPECT_EQ(ann_file->opened(), 1);
  EXPECT_EQ(ann_file->format().width, 640);
  EXPECT_EQ(ann_file->format().height, 360);
  EXPECT_EQ(ann_file->format().frame_rate, 25);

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
  EXPECT_EQ(ann_camera.receiver_count(), 0u) << "and lets go of the stream";

  // A new hold makes a new entry and file for the same path, numbered
  // after the first one's file so that it is not overwritten.
  EXPECT_EQ(ann_file->params().file_index, -1);
  RecordUserHandle again = context->AcquireUser("ann");
  ASSERT_TRUE(again);
  EXPECT_NE(files_.Get(ann_path), ann_file);
  EXPECT_EQ(files_.Get(ann_path)->params().file_index, 0);

  // The tear-down finishes every file; holds left behind do nothing.
  scoped_refptr<TestMediaRecordFile> bob_file =
      files_.Get(folder_ + "/meetingbob.mp4");
  context.reset();
  EXPECT_EQ(bob_file->closed(), 1);
  EXPECT_EQ(bob_camera.receiver_count(), 0u);
  EXPECT_EQ(files_.Get(ann_path)->closed(), 0) << "never started";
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
      {"ann", true},
      {"ann.smith@example", true},
      {"..", false},
      {".", false},
      {"", true},
      {"../../etc/passwd", false},
      {"a/b", false},
      {"a_b", true},
      {"a\\b", false},
      {"line\nbreak", false},
      {"bob_0123abcd", false},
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
    if (c.kept_as_is) {
      EXPECT_EQ(name, std::string("meeting") + c.account + ".mp4");
    } else {
      EXPECT_EQ(name.rfind("meeting", 0), 0u);
      EXPECT_EQ(name.substr(name.size() - 4), ".mp4");
    }
    EXPECT_TRUE(paths.insert(path).second) << "two accounts share " << path;
    holds.push_back(context->AcquireUser(c.account));
    EXPECT_TRUE(files_.Get(path));
  }
  // An account spelled as another's made name gets a name of its own.
  const std::string made =
      base::FilePath(context->PathFor("a/b")).BaseName().value();
  const std::string spelled = made.substr(7, made.size() - 7 - 4);
  EXPECT_EQ(spelled.rfind("a_b_", 0), 0u);
  EXPECT_NE(context->PathFor(spelled), context->PathFor("a/b"));
}

TEST_F(SinglePointRecordTest, StartsThatCannotWorkFail) {
  EXPECT_FALSE(SinglePointRecordContext::Create("", params_, SpFormat(),
                                                files_.Factory()));
  EXPECT_FALSE(SinglePointRecordContext::Create(
      path_, params_, SpFormat(), SinglePointRecordContext::FileFactory()));
  vv::MediaRecordFormat bad = SpFormat();
  bad.frame_rate = 31;
  EXPECT_FALSE(
      SinglePointRecordContext::Create(path_, params_, bad, files_.Factory()));
  // Paths that name no file.
  for (const char* no_file : {"/", ".", "..", "rec/.."}) {
    SCOPED_TRACE(no_file);
    EXPECT_FALSE(SinglePointRecordContext::Create(no_file, params_, SpFormat(),
                                                  files_.Factory()));
  }
  // A folder below a plain file cannot be made.
  const base::FilePath plain = temp_.GetPath().Append("plain");
  ASSERT_TRUE(base::WriteFile(plain, "x", 1));
  EXPECT_FALSE(SinglePointRecordContext::Create(
      plain.Append("sub").Append("m.mp4").value(), params_, SpFormat(),
      files_.Factory()));

  // No file for a participant: an empty hold and no entry.
  std::unique_ptr<SinglePointRecordContext> context = MakeContext();
  files_.set_refuse(true);
  RecordUserHandle refused = context->AcquireUser("ann");
  EXPECT_FALSE(refused);
  EXPECT_EQ(context->entry_count(), 0u);

  // A file that cannot be written pauses itself: nothing reaches it, and
  // it still hears the end.
  files_.set_refuse(false);
  files_.set_unopenable(true);
  RecordUserHandle hold = context->AcquireUser("bob");
  ASSERT_TRUE(hold);
  SpTestPacketSource source;
  hold.recorder()->SetMediaStream(&source);
  source.Feed(SpFrame(true, 1));
  RunPosted();
  source.Feed(SpFrame(true, 2));
  scoped_refptr<TestMediaRecordFile> file = files_.Get(context->PathFor("bob"));
  EXPECT_EQ(file->opened(), 1);
  EXPECT_EQ(file->frame_count(), 0u);
  hold.recorder()->SetMediaStream(nullptr);
  context.reset();
  EXPECT_EQ(file->closed(), 1);
}

TEST_F(SinglePointRecordTest, TheProgramsFilesAreRecordingFilesWithoutAWriter) {
  std::unique_ptr<SinglePointRecordContext> context =
      SinglePointRecordContext::Create(path_, params_, SpFormat(),
                                       SinglePointRecordContext::RecordFiles());
  ASSERT_TRUE(context);
  RecordUserHandle hold = context->AcquireUser("ann");
  ASSERT_TRUE(hold);
  auto* file =
      dynamic_cast<vv::MediaRecordFileInterface*>(context->FileOf("ann"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetParams().no_writer, 0);
  EXPECT_EQ(file->GetParams().encoded_video, 1);
  EXPECT_EQ(file->GetParams().path, context->PathFor("ann"));
  EXPECT_EQ(file->GetParams().kind, 1);
  // It starts with the first key frame, takes the frames, and makes no
  // file of its own: it reports the one refused start.
  SpTestPacketSource camera;
  hold.recorder()->SetMediaStream(&camera);
  camera.Feed(SpFrame(true, 1));
  RunPosted();
  camera.Feed(SpFrame(false, 2));
  RunPosted();
  ASSERT_EQ(file->GetFiles().size(), 1u);
  EXPECT_EQ(file->GetFiles()[0].result, 1);
  EXPECT_FALSE(base::PathExists(base::FilePath(context->PathFor("ann"))));
  hold.recorder()->SetMediaStream(nullptr);
  hold.Reset();
  EXPECT_EQ(context->FileOf("ann"), nullptr);
}

TEST(SinglePointRecorderTest, OnlyValidFormatsStartAndStartsRepeatNothing) {
  base::MessageLoop loop;
  std::unique_ptr<vv::SinglePointMediaRecordInterface> recorder =
      vv::CreateSinglePointMediaRecorder();
  struct Case {
    const char* what;
    int sample_rate, channels, frame_rate, width, height;
  } kBad[] = {
      {"rate 11025", 11025, 1, 15, 320, 240},
      {"three channels", 48000, 3, 15, 320, 240},
      {"frame rate 0", 48000, 2, 0, 320, 240},
      {"frame rate 31", 48000, 2, 31, 320, 240},
      {"width 3", 48000, 2, 15, 3, 240},
      {"height 3", 48000, 2, 15, 320, 3},
  };
  for (const Case& c : kBad) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(recorder->Start(
                  {c.sample_rate, c.channels, c.frame_rate, c.width, c.height}),
              -1);
    EXPECT_EQ(recorder->GetFormat().width, 0) << "nothing changes";
  }
  EXPECT_EQ(recorder->Stop(), 0) << "Stop without Start";
  EXPECT_EQ(recorder->Start({16000, 1, 30, 7, 4}), 0);
  EXPECT_EQ(recorder->GetFormat().width, 4);
  EXPECT_EQ(recorder->Start(SpFormat()), -1) << "started twice";
  EXPECT_EQ(recorder->GetFormat().width, 4);
  EXPECT_EQ(recorder->Stop(), 0);
  EXPECT_EQ(recorder->Start(SpFormat()), 0) << "again after Stop";
  EXPECT_EQ(recorder->GetFormat().width, 640);
}

TEST(SinglePointRecorderTest, SinksGetVideoFromAKeyFrameOnWithItsRecords) {
  base::MessageLoop loop;
  const vv::MediaRecordFileParams params;
  auto file = base::MakeRefCounted<TestMediaRecordFile>(params);
  auto late = base::MakeRefCounted<TestMediaRecordFile>(params);
  std::unique_ptr<vv::SinglePointMediaRecordInterface> recorder =
      vv::CreateSinglePointMediaRecorder();
  auto* impl = static_cast<vv::SinglePointMediaRecorder*>(recorder.get());
  recorder->AddSink(file.get());
  recorder->AddSink(file.get());
  SpTestPacketSource first, second;
  recorder->SetMediaStream(&first);
  EXPECT_EQ(recorder->Start(SpFormat()), 0) << "waits for a key frame";

  // Delta frames before the first key frame go nowhere; the key frame's
  // notice must run before the sink starts.
  first.Feed(SpFrame(false, 1));
  first.Feed(SpFrame(true, 2), {0x1122334455667788u, 7});
  first.Feed(SpFrame(false, 3));
  EXPECT_EQ(file->opened(), 0);
  RunPosted();
  EXPECT_EQ(file->opened(), 1) << "one sink, added twice";
  EXPECT_TRUE(impl->recording());
  EXPECT_EQ(file->frame_count(), 0u) << "delivered with the next frame";
  first.Feed(SpFrame(false, 4), {9});
  EXPECT_EQ(file->sequences(), (std::vector<uint16_t>{2, 3, 4}));
  ASSERT_EQ(file->frame_count(), 3u);
  EXPECT_TRUE(file->frames()[0].key_frame);
  EXPECT_EQ(file->frames()[0].bytes, std::string("\x02\x01\x02", 3));
  EXPECT_EQ(file->frames()[0].records,
            (std::vector<uint64_t>{0x1122334455667788u, 7}));
  EXPECT_EQ(file->frames()[2].records, (std::vector<uint64_t>{9}));
  EXPECT_EQ(file->picture_frames(), 0) << "never decoded pictures";

  // A sink added while recording starts at once with the frames since the
  // last key frame, then takes the next ones.
  recorder->AddSink(late.get());
  EXPECT_EQ(late->opened(), 1);
  EXPECT_EQ(late->sequences(), (std::vector<uint16_t>{2, 3, 4}));
  first.Feed(SpFrame(false, 5));
  EXPECT_EQ(late->sequences(), (std::vector<uint16_t>{2, 3, 4, 5}));

  // Another stream while one is attached is ignored.
  recorder->SetMediaStream(&second);
  EXPECT_EQ(second.receiver_count(), 0u);
  EXPECT_EQ(impl->media_stream(), &first);
  // Replacing the stream keeps the recording; the new stream's frames are
  // taken from its first key frame on.
  recorder->SetMediaStream(nullptr);
  EXPECT_EQ(first.receiver_count(), 0u);
  first.Feed(SpFrame(true, 6));
  recorder->SetMediaStream(&second);
  second.Feed(SpFrame(false, 90));
  second.Feed(SpFrame(true, 91));
  second.Feed(SpFrame(false, 92));
  EXPECT_TRUE(impl->recording());
  EXPECT_EQ(file->sequences(), (std::vector<uint16_t>{2, 3, 4, 5, 91, 92}));

  // Stop ends every sink once; a new Start begins again with the kept key
  // frame at the next frame.
  EXPECT_EQ(recorder->Stop(), 0);
  EXPECT_EQ(recorder->Stop(), 0);
  EXPECT_EQ(file->closed(), 1);
  EXPECT_EQ(late->closed(), 1);
  second.Feed(SpFrame(false, 93));
  EXPECT_EQ(file->frame_count(), 6u) << "nothing while stopped";
  EXPECT_EQ(recorder->Start(SpFormat()), 0);
  EXPECT_EQ(file->opened(), 2) << "the key frame was seen: at once";
  second.Feed(SpFrame(false, 94));
  EXPECT_EQ(file->sequences(),
            (std::vector<uint16_t>{2, 3, 4, 5, 91, 92, 91, 92, 93, 94}));

  // A removed sink hears its end at once and nothing after.
  recorder->RemoveSink(late.get());
  EXPECT_EQ(late->closed(), 2);
  const size_t late_frames = late->frame_count();
  second.Feed(SpFrame(true, 95));
  EXPECT_EQ(late->frame_count(), late_frames);
  recorder->SetMediaStream(nullptr);
}

TEST(SinglePointRecorderTest, APausedSinkResumesAtTheNextKeyFrame) {
  base::MessageLoop loop;
  const vv::MediaRecordFileParams params;
  auto paused = base::MakeRefCounted<TestMediaRecordFile>(params);
  auto other = base::MakeRefCounted<TestMediaRecordFile>(params);
  std::unique_ptr<vv::SinglePointMediaRecordInterface> recorder =
      vv::CreateSinglePointMediaRecorder();
  SpTestPacketSource camera;
  recorder->AddSink(paused.get());
  recorder->AddSink(other.get());
  recorder->SetMediaStream(&camera);
  camera.Feed(SpFrame(true, 1));
  RunPosted();
  ASSERT_EQ(recorder->Start(SpFormat()), 0);
  ASSERT_TRUE(paused->source());
  camera.Feed(SpFrame(false, 2));
  paused->source()->PauseSink(paused.get());
  camera.Feed(SpFrame(false, 3));
  camera.Feed(SpFrame(true, 4));
  paused->source()->ResumeSink(paused.get());
  camera.Feed(SpFrame(false, 5));
  camera.Feed(SpFrame(true, 6));
  camera.Feed(SpFrame(false, 7));
  EXPECT_EQ(other->sequences(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(paused->sequences(), (std::vector<uint16_t>{1, 2, 6, 7}));
  // Pausing or resuming a sink that is not listed changes nothing.
  auto stranger = base::MakeRefCounted<TestMediaRecordFile>(params);
  paused->source()->PauseSink(stranger.get());
  paused->source()->ResumeSink(stranger.get());
  camera.Feed(SpFrame(false, 8));
  EXPECT_EQ(other->frame_count(), 8u);
  EXPECT_EQ(stranger->frame_count(), 0u);
  recorder->SetMediaStream(nullptr);
}

TEST(SinglePointRecorderTest, SinksHearTheMixOfTheSourcesAfterTheirFirstFrame) {
  ASSERT_TRUE(vv::CreateThreadPools());
  {
    base::MessageLoop loop;
    const vv::MediaRecordFileParams params;
    auto file = base::MakeRefCounted<TestMediaRecordFile>(params);
    auto paused = base::MakeRefCounted<TestMediaRecordFile>(params);
    SpTestAudioSource a, b;
    SpTestPacketSource camera;
    {
      std::unique_ptr<vv::SinglePointMediaRecordInterface> recorder =
          vv::CreateSinglePointMediaRecorder();
      auto* impl = static_cast<vv::SinglePointMediaRecorder*>(recorder.get());
      recorder->AddSink(file.get());
      recorder->AddSink(paused.get());
      recorder->AddAudioSource(&a);
      recorder->AddAudioSource(&a);
      recorder->AddAudioSource(&b);
      EXPECT_EQ(a.sink_count(), 1u);
      recorder->SetMediaStream(&camera);
      ASSERT_EQ(recorder->Start(SpFormat()), 0);
      camera.Feed(SpFrame(true, 1));
      RunPosted();
      ASSERT_TRUE(impl->recording());
      paused->source()->PauseSink(paused.get());
      camera.Feed(SpFrame(false, 2));
      // Two sources at 8000 each mix to about 0.49 of full scale.
      a.Push(30, 8000);
      b.Push(30, 8000);
      EXPECT_TRUE(
          file->WaitForAudioAbove(0.4f, base::TimeDelta::FromSeconds(10)));
      EXPECT_EQ(file->audio_before_video(), 0);
      EXPECT_EQ(file->audio_rate(), 48000) << "480 frames per 10 ms buffer";
      EXPECT_EQ(file->audio_channels(), 2);
      EXPECT_EQ(paused->audio_buffers(), 0) << "paused";

      // Resumed, it waits for a key frame, and hears nothing until then.
      paused->source()->ResumeSink(paused.get());
      file->ClearAudio();
      a.Push(30, 8000);
      b.Push(30, 8000);
      EXPECT_TRUE(
          file->WaitForAudioAbove(0.4f, base::TimeDelta::FromSeconds(10)));
      EXPECT_EQ(paused->audio_buffers(), 0) << "no key frame yet";
      camera.Feed(SpFrame(true, 3));
      a.Push(30, 8000);
      b.Push(30, 8000);
      EXPECT_TRUE(
          paused->WaitForAudioAbove(0.4f, base::TimeDelta::FromSeconds(10)));
      EXPECT_EQ(paused->audio_before_video(), 0);

      // A removed source stops contributing: one source alone stays below
      // the two's mix.
      recorder->RemoveAudioSource(&b);
      EXPECT_EQ(b.sink_count(), 0u);
      EXPECT_FALSE(impl->HasAudioSource(&b));
      EXPECT_TRUE(impl->HasAudioSource(&a));
      recorder->Stop();
      file->ClearAudio();
      ASSERT_EQ(recorder->Start(SpFormat()), 0);
      camera.Feed(SpFrame(false, 4));
      a.Push(30, 8000);
      b.Push(30, 8000);
      EXPECT_TRUE(
          file->WaitForAudioAbove(0.2f, base::TimeDelta::FromSeconds(10)));
      EXPECT_LT(file->audio_peak(), 0.3f);
      recorder->Stop();
      const int buffers = file->audio_buffers();
      a.Push(10, 8000);
      EXPECT_EQ(file->audio_buffers(), buffers) << "nothing after Stop";
      recorder->SetMediaStream(nullptr);
    }
    EXPECT_EQ(a.sink_count(), 0u) << "the recorder lets go of its sources";
  }
  vv::DestroyThreadPools();
}

}  // namespace
}  // namespace conf
