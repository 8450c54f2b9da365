// Single-point recording of voice: the record-user mode picks whose
// streams hold their participant's recorder, a stream's audio reaches the
// participant's file through the recorder's mix, Stop and the manager's end
// take every source out, and the voice module reports a start without a
// context as a failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/voice/audio_sink_source.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "meeting/conference/client/common/single_point_media_recorder.h"
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/tests/support/voice_record_log.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"
#include "meeting/conference/client/voice/voice_singlepoint_record_manager.h"

namespace conf {
namespace {

class VoiceSinglePointTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // Carl speaks (flag bit 1); ann only applies (bit 0).
    QConfAttendee carl = *data_.FindAttendee("carl");
    carl.Mutable()->set_flags(2);
    data_.UpdateAttendee(carl);
    QConfAttendee ann = *data_.FindAttendee("ann");
    ann.Mutable()->set_flags(1);
    data_.UpdateAttendee(ann);
  }
  std::unique_ptr<SinglePointRecordContext> MakeContext(
      const std::string& name) {
    return SinglePointRecordContext::Create(
        temp_.GetPath().Append(name).value(), vv::MediaRecordFileParams(),
        TestFormat(), files_.Factory());
  }
  static vv::SinglePointMediaRecorder* Recorder(
      const SinglePointRecordContext& context,
      const std::string& account) {
    return static_cast<vv::SinglePointMediaRecorder*>(
        context.RecorderOf(account));
  }
  // `blocks` 10 ms blocks of 48 kHz stereo at `level`.
  static void Speak(vv::AudioSinkSource* source, int blocks, int16_t level) {
    const std::vector<int16_t> block(960, level);
    for (int i = 0; i < blocks; ++i)
      source->OnData(block.data(), 480, 48000, 2, i * 10);
  }

  base::ScopedTempDir temp_;
  TestMediaRecordFiles files_;
  VoiceSharedData data_{"bob", {"ann", "carl"}, 3, "token"};
  VoiceRecordLog log_;
};

TEST_F(VoiceSinglePointTest, TheRecordUserModeSelectsTheParticipants) {
  struct Case {
    const char* name;
    int32_t mode;
    std::vector<std::string> accounts;
    std::vector<std::string> recorded;
  } kCases[] = {
      {"all users", kRecordAllUsers, {}, {"+bob", "+ann", "+carl"}},
      {"speakers", kRecordAllSpeakers, {}, {"+carl"}},
      {"any other mode filters like speakers", 7, {}, {"+carl"}},
      {"custom list", kRecordCustomSelection, {"ann", "dan"}, {"+ann"}},
      {"custom, empty list",
       kRecordCustomSelection,
       {},
       {"+bob", "+ann", "+carl"}},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    vv::AudioSinkSource bob, ann, carl;
    VoiceSinglePointRecordManager manager(&data_);
    manager.AddObserver(&log_);
    manager.Add("bob", &bob);
    manager.Add("ann", &ann);
    manager.Add("carl", &carl);
    std::unique_ptr<SinglePointRecordContext> context =
        MakeContext("case" + std::to_string(index++));
    ASSERT_TRUE(context);
    manager.Start(context.get(), c.mode, c.accounts);
    EXPECT_TRUE(log_.events.empty()) << "told after the operation";
    EXPECT_EQ(log_.Take(), c.recorded);
    EXPECT_EQ(context->entry_count(), c.recorded.size());
    for (const std::string& event : c.recorded) {
      const std::string account = event.substr(1);
      ASSERT_TRUE(Recorder(*context, account));
      EXPECT_EQ(files_.Get(context->PathFor(account))->params().no_writer, 0);
      EXPECT_EQ(files_.Get(context->PathFor(account))->params().encoded_video,
                1);
    }
    if (Recorder(*context, "ann")) {
      EXPECT_TRUE(Recorder(*context, "ann")->HasAudioSource(&ann));
    }
    manager.Stop();
    EXPECT_EQ(log_.Take().size(), c.recorded.size());
    EXPECT_EQ(context->entry_count(), 0u) << "Stop releases every hold";
    EXPECT_FALSE(manager.running());
  }
}

TEST_F(VoiceSinglePointTest, AStreamsAudioReachesItsParticipantsFile) {
  vv::AudioSinkSource carl;
  VoiceSinglePointRecordManager manager(&data_);
  manager.Add("carl", &carl);
  manager.Add("carl", &carl);  // same source: ignored
  std::unique_ptr<SinglePointRecordContext> context = MakeContext("audio");
  manager.Start(context.get(), kRecordAllSpeakers, {});
  EXPECT_EQ(context->UseCount("carl"), 1);
  scoped_refptr<TestMediaRecordFile> file =
      files_.Get(context->PathFor("carl"));
  ASSERT_TRUE(file);
  // The file starts with carl's first key frame and hears sound after it.
  TestPacketSource video;
  Recorder(*context, "carl")->SetMediaStream(&video);
  video.Feed(TestEncodedFrame(true, 1));
  base::RunLoop().RunUntilIdle();
  video.Feed(TestEncodedFrame(false, 2));
  EXPECT_EQ(file->frame_count(), 2u);
  Speak(&carl, 30, 16000);
  EXPECT_TRUE(file->WaitForAudioAbove(0.3f, base::TimeDelta::FromSeconds(10)));

  // carl stops speaking: his stream leaves the mix, his file stays open.
  QConfAttendee attendee = *data_.FindAttendee("carl");
  attendee.Mutable()->set_flags(0);
  data_.UpdateAttendee(attendee);
  manager.OnApplySpeak("carl");
  EXPECT_FALSE(manager.IsRecording("carl", &carl));
  EXPECT_FALSE(Recorder(*context, "carl")->HasAudioSource(&carl));
  EXPECT_EQ(context->UseCount("carl"), 1);
  EXPECT_EQ(file->closed(), 0);
  Recorder(*context, "carl")->SetMediaStream(nullptr);
  manager.Stop();
  EXPECT_EQ(file->closed(), 1);
}

TEST_F(VoiceSinglePointTest, DestroyingTheManagerTakesItsSourcesOut) {
  vv::AudioSinkSource ann;
  auto manager = std::make_unique<VoiceSinglePointRecordManager>(&data_);
  manager->AddObserver(&log_);
  manager->Add("ann", &ann);
  std::unique_ptr<SinglePointRecordContext> context = MakeContext("end");
  manager->Start(context.get(), kRecordAllUsers, {});
  // The video side holds ann's entry too.
  RecordUserHandle video_hold = context->AcquireUser("ann");
  vv::SinglePointMediaRecorder* recorder = Recorder(*context, "ann");
  ASSERT_TRUE(recorder->HasAudioSource(&ann));
  manager.reset();
  EXPECT_FALSE(recorder->HasAudioSource(&ann));
  EXPECT_EQ(context->UseCount("ann"), 1);
  EXPECT_TRUE(log_.Take().empty()) << "reports of a dead manager are dropped";
}

TEST_F(VoiceSinglePointTest, TheVoiceModuleRecordsItsStreams) {
  VoiceSharedData bob_data{"bob", {"ann"}, 3, "token"};
  vv::test::VoiceTestEngine library;
  {
    VoiceModuleProbe bob(&bob_data, vv::CreateVoiceEngine(&library));
    EXPECT_EQ(-1, bob.StartSinglePointRecording(nullptr, kRecordAllUsers, {}));
    bob.OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 5));
    std::unique_ptr<SinglePointRecordContext> context = MakeContext("module");
    ASSERT_EQ(0, bob.StartSinglePointRecording(
                     context.get(), kRecordCustomSelection, {"ann"}));
    std::unique_ptr<SinglePointRecordContext> other = MakeContext("other");
    EXPECT_EQ(-2000,
              bob.StartSinglePointRecording(other.get(), kRecordAllUsers, {}));
    EXPECT_EQ(context->entry_count(), 1u);
    ASSERT_TRUE(Recorder(*context, "ann"));
    // The speaker leaves: the remote voice's source leaves the recorder and
    // ann's file is finished.
    scoped_refptr<TestMediaRecordFile> file =
        files_.Get(context->PathFor("ann"));
    TestPacketSource video;
    Recorder(*context, "ann")->SetMediaStream(&video);
    video.Feed(TestEncodedFrame(true, 1));
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(file->opened(), 1);
    bob.OnVoiceSpeakerRemoved("ann", MakeVoiceSpeaker("ann", 5));
    EXPECT_EQ(context->entry_count(), 0u);
    EXPECT_EQ(file->closed(), 1);
    bob.StopSinglePointRecording();
    base::RunLoop().RunUntilIdle();
  }
}

}  // namespace
}  // namespace conf
