// The voice record managers with stand-ins for the conference recorder and
// the mixed media recording: which streams a recording takes, sessions and
// data objects, pause and continue, notifications only after the operation,
// and sources taken out of a recording when its manager goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/vv/voice/audio_sink_source.h"
#include "meeting/conference/client/voice/tests/support/test_record_sink.h"
#include "meeting/conference/client/voice/tests/support/voice_record_log.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"
#include "meeting/conference/client/voice/voice_mixing_record_manager.h"
#include "meeting/conference/client/voice/voice_module_record_manager.h"

namespace conf {
namespace {

using RecordLog = VoiceRecordLog;

class VoiceRecordManagersTest : public testing::Test {
 protected:
  VoiceRecordManagersTest() {
    // Carl speaks (flag bit 1); Ann only applies (bit 0).
    QConfAttendee carl = *data_.FindAttendee("carl");
    carl.Mutable()->set_flags(2);
    data_.UpdateAttendee(carl);
    QConfAttendee ann = *data_.FindAttendee("ann");
    ann.Mutable()->set_flags(1);
    data_.UpdateAttendee(ann);
  }

  base::MessageLoop loop_;
  VoiceSharedData data_{"bob", {"ann", "carl"}, 3, "token"};
  RecordLog log_;
};

TEST_F(VoiceRecordManagersTest, SelectionOfTheRecordedStreams) {
  struct Case {
    const char* name;
    int32_t mode;
    std::vector<std::string> accounts;
    uint32_t media_flags;
    std::vector<std::string> recorded;
  } kCases[] = {
      {"all users", 0, {"ann"}, 1, {"ann", "bob", "carl"}},
      {"speakers", 1, {}, 1, {"carl"}},
      {"another mode filters like speakers", 3, {}, 3, {"carl"}},
      {"negative mode too", -1, {}, 1, {"carl"}},
      {"custom selection", 2, {"ann", "dora"}, 1, {"ann"}},
      {"empty selection is everybody", 2, {}, 1, {"ann", "bob", "carl"}},
      {"no voice in the media flags", 0, {}, 2, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    VoiceModuleRecordManager manager(&data_);
    manager.AddObserver(&log_);
    manager.AddObserver(&log_);  // once only
    for (const char* account : {"ann", "bob", "carl", "ann"})
      manager.Add(account);
    auto recorder = base::MakeRefCounted<TestRecorder>();
    manager.Start(recorder, c.mode, c.accounts, c.media_flags);
    // Nothing is told inside the operation.
    EXPECT_TRUE(log_.events.empty());
    std::vector<std::string> expected;
    for (const std::string& account : c.recorded)
      expected.push_back("+" + account);
    EXPECT_EQ(expected, log_.Take());
    EXPECT_EQ(c.recorded.size(), recorder->sessions().size());
    for (const auto& [id, session] : recorder->sessions()) {
      EXPECT_EQ(rec::kVoice, session.kind);
      EXPECT_EQ(session.first_name + " shown", session.second_name);
    }
    EXPECT_EQ(!c.recorded.empty() || (c.media_flags & 1), manager.recording());
  }
}

TEST_F(VoiceRecordManagersTest, SessionsDataPauseAndContinue) {
  VoiceModuleRecordManager manager(&data_);
  manager.AddObserver(&log_);
  manager.Add("ann");
  auto recorder = base::MakeRefCounted<TestRecorder>();
  // Idle: data goes nowhere.
  auto aggregate = base::MakeRefCounted<base::RefCountedString>(
      std::string("\x01\x00\x02xy", 5));
  manager.RecordData("ann", aggregate, 2, 1);
  manager.Start(recorder, 0, {}, 1);
  EXPECT_EQ((std::vector<std::string>{"+ann"}), log_.Take());
  const int32_t ann = manager.SessionOf("ann");
  ASSERT_NE(-1, ann);

  manager.RecordData("ann", aggregate, 2, 1);
  manager.RecordData("nobody", aggregate, 2, 1);
  ASSERT_EQ(1u, recorder->sessions()[ann].objects.size());
  EXPECT_EQ(std::string("\x00\x01\x00\x02\x01\x00\x02xy", 9),
            recorder->sessions()[ann].objects[0]);

  // Paused: told once, sessions stay, data dropped; a new stream gets its
  // session at once.
  manager.Pause();
  manager.Pause();
  manager.Add("carl");
  manager.RecordData("ann", aggregate, 0, 3);
  EXPECT_EQ((std::vector<std::string>{"-ann", "+carl"}), log_.Take());
  EXPECT_EQ(1u, recorder->sessions()[ann].objects.size());
  EXPECT_TRUE(recorder->sessions()[ann].open);
  manager.Continue();
  manager.Continue();
  EXPECT_EQ((std::vector<std::string>{"+ann", "+carl"}), log_.Take());
  manager.RecordData("ann", aggregate, 0, 3);
  EXPECT_EQ(2u, recorder->sessions()[ann].objects.size());

  // Stop closes every session; a new Start with a selection opens anew.
  manager.Stop();
  EXPECT_EQ((std::vector<std::string>{"-ann", "-carl"}), log_.Take());
  for (const auto& [id, session] : recorder->sessions())
    EXPECT_FALSE(session.open);
  auto second = base::MakeRefCounted<TestRecorder>();
  manager.Start(second, 2, {"carl"}, 1);
  EXPECT_EQ((std::vector<std::string>{"+carl"}), log_.Take());
  EXPECT_FALSE(manager.paused());
  EXPECT_EQ(-1, manager.SessionOf("ann"));
  manager.Remove("carl");
  manager.Remove("carl");
  EXPECT_EQ((std::vector<std::string>{"-carl"}), log_.Take());

  // A notification decided just before the manager goes is never heard.
  {
    VoiceModuleRecordManager short_lived(&data_);
    short_lived.AddObserver(&log_);
    short_lived.Add("ann");
    short_lived.Start(base::MakeRefCounted<TestRecorder>(), 0, {}, 1);
  }
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(VoiceRecordManagersTest, MixingManagerSourcesAndItsEnd) {
  vv::AudioSinkSource ann_source;
  vv::AudioSinkSource ann_second;
  vv::AudioSinkSource carl_source;
  TestMediaRecording recording;
  {
    VoiceMixingRecordManager manager(&data_);
    manager.AddObserver(&log_);
    manager.Add("ann", &ann_source);
    manager.Add("ann", &ann_source);  // same pair: nothing
    manager.Add("ann", &ann_second);  // another source: a second entry
    manager.Start(&recording, 1, {});
    EXPECT_TRUE(recording.sources().empty());  // Ann does not speak
    manager.Add("carl", &carl_source);
    EXPECT_EQ((std::vector<vv::AudioSourceInterface*>{&carl_source}),
              recording.sources());
    EXPECT_EQ((std::vector<std::string>{"+carl"}), log_.Take());
    manager.Stop();
    EXPECT_TRUE(recording.sources().empty());
    EXPECT_EQ((std::vector<std::string>{"-carl"}), log_.Take());
    manager.Start(&recording, 0, {});
    EXPECT_EQ(3u, recording.sources().size());
    EXPECT_TRUE(manager.InMix("ann", &ann_second));
    manager.Remove("ann", &ann_second);
    EXPECT_EQ(2u, recording.sources().size());
    log_.Take();
    // The manager goes while the recording runs.
  }
  EXPECT_TRUE(recording.sources().empty());
  EXPECT_TRUE(log_.Take().empty());
}

}  // namespace
}  // namespace conf
