// The voice module's 904 units without a server: the units one module
// sends are handed to another as the channel would deliver them, with
// units dropped on purpose, cut, refused or foreign.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/voice/tests/support/test_record_sink.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/common/media_data/voice_packet.h"

namespace conf {
namespace {

constexpr uint32_t kUnitsConference = 7;
constexpr char kUnitsToken[] = "room-token";

bool IsParity(const std::string& unit) {
  return (ReadVoiceWord(reinterpret_cast<const uint8_t*>(unit.data()) + 4) &
          kVoiceRedundancyBit) != 0;
}

uint32_t SequenceOf(const std::string& unit) {
  return ReadVoiceWord(reinterpret_cast<const uint8_t*>(unit.data()));
}

std::string AsString(const VoiceEncodedPacket& packet) {
  return std::string(reinterpret_cast<const char*>(packet.data->front()),
                     packet.data->size());
}

class VoiceUnitsTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    ann_ = std::make_unique<VoiceModuleProbe>(
        &ann_data_, vv::CreateVoiceEngine(&ann_library_));
    bob_ = std::make_unique<VoiceModuleProbe>(
        &bob_data_, vv::CreateVoiceEngine(&bob_library_));
    ann_->set_send_units(false);
    // Frames follow each other in no time unless a test moves the clock.
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    ann_->SetTickClockForTesting(&clock_);
    ann_->AddLocalEncodedCallback(&sent_callbacks_);
    sent_callbacks_.local = base::BindRepeating(
        [](std::vector<std::string>* out, std::vector<int32_t>* times,
           const VoiceEncodedPacket& p) {
          out->push_back(AsString(p));
          times->push_back(p.packet_time);
        },
        &sent_, &sent_ms_);
  }
  void TearDown() override {
    ann_->RemoveLocalEncodedCallback(&sent_callbacks_);
    ann_.reset();
    bob_.reset();
    VoiceModuleTestBase::TearDown();
  }

  // Ann speaks on stream 5; Bob hears stream 5 and records what reaches
  // his encoded callbacks.
  void Connect(bool udp) {
    ann_->OnChannelAuthCompleted(0, udp);
    ann_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 5));
    bob_->OnChannelAuthCompleted(0, udp);
    bob_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 5));
    heard_callbacks_.remote = base::BindRepeating(
        [](std::vector<std::string>* out, std::vector<int32_t>* codes,
           const std::string& account, const VoiceEncodedPacket& p) {
          EXPECT_EQ("ann", account);
          out->push_back(AsString(p));
          codes->push_back(p.packet_time);
        },
        &heard_, &heard_codes_);
    ASSERT_EQ(0, bob_->AddRemoteEncodedCallback("ann", &heard_callbacks_));
  }
  void Disconnect() {
    EXPECT_EQ(0, bob_->RemoveRemoteEncodedCallback("ann", &heard_callbacks_));
  }

  // The clock on by two frame lengths, and the flush timer's task: the
  // queued part is overdue.
  void Overdue() {
    clock_.Advance(
        base::TimeDelta::FromMilliseconds(2 * ann_->GetFrameLength()));
    ann_->FlushLateAggregateNow();
  }
  void SpeakFrames(size_t count) {
    for (const auto& bytes : ann_library_.EncodeTone(440, count))
      ann_->SendFrameNow(0, vv::test::MakeMediaPacket(bytes));
  }
  void Deliver(const std::string& unit,
               uint32_t conference = kUnitsConference,
               uint32_t stream = 5) {
    const std::string body = VoiceMediaBody(conference, stream, unit);
    bob_->OnReceiveMessage(0, 904,
                           reinterpret_cast<const uint8_t*>(body.data()),
                           static_cast<uint32_t>(body.size()));
  }

  base::SimpleTestTickClock clock_;
  VoiceSharedData ann_data_{"ann", {"bob"}, kUnitsConference, kUnitsToken};
  VoiceSharedData bob_data_{"bob", {"ann"}, kUnitsConference, kUnitsToken};
  vv::test::VoiceTestEngine ann_library_;
  vv::test::VoiceTestEngine bob_library_;
  std::unique_ptr<VoiceModuleProbe> ann_;
  std::unique_ptr<VoiceModuleProbe> bob_;
  VoiceEncodedCallbacks sent_callbacks_;
  VoiceEncodedCallbacks heard_callbacks_;
  std::vector<std::string> sent_;
  // The duration each sent aggregate was given (ms).
  std::vector<int32_t> sent_ms_;
  std::vector<std::string> heard_;
  // The packet time code each heard unit carried.
  std::vector<int32_t> heard_codes_;
};

TEST_F(VoiceUnitsTest, ParityRepairsDroppedUnitsAndLossIsMeasured) {
  Connect(true);
  bob_->SetAudioIoMode(1);
  const int32_t frames_per_unit = 120 / ann_->GetFrameLength();
  // 120 units: one loss window of 128 sequence numbers holds them all.
  for (int i = 0; i < 2; ++i)
    SpeakFrames(60 * static_cast<size_t>(frames_per_unit));
  const std::vector<std::string> units = ann_->units();
  // The encoder's frames, each aggregate sent as one data unit.
  const size_t kDataUnits = sent_.size();
  ASSERT_EQ(120u, kDataUnits);
  // Data, then data and its parity unit with the same sequence number.
  ASSERT_EQ(2 * kDataUnits - 1, units.size());
  EXPECT_FALSE(IsParity(units[0]));
  EXPECT_EQ(0u, SequenceOf(units[0]));
  for (size_t i = 1; i < units.size(); i += 2) {
    EXPECT_FALSE(IsParity(units[i]));
    EXPECT_TRUE(IsParity(units[i + 1]));
    EXPECT_EQ(SequenceOf(units[i]), SequenceOf(units[i + 1]));
  }

  // One in ten data units and one in ten parity units is lost on the way,
  // at places that never line up.
  std::vector<bool> data_lost;
  for (const std::string& unit : units) {
    const uint32_t sequence = SequenceOf(unit);
    const bool drop = IsParity(unit) ? sequence % 10 == 7 : sequence % 10 == 3;
    if (!IsParity(unit))
      data_lost.push_back(drop);
    if (!drop)
      Deliver(unit);
  }
  const std::set<std::string> heard(heard_.begin(), heard_.end());
  int with_neighbours = 0;
  int repaired = 0;
  int lost_data = 0;
  for (size_t i = 0; i < data_lost.size(); ++i) {
    lost_data += data_lost[i];
    if (!data_lost[i] || i == 0 || i + 1 == data_lost.size() ||
        data_lost[i - 1] || data_lost[i + 1]) {
      continue;
    }
    ++with_neighbours;
    repaired += heard.count(sent_[i]) > 0;
  }
  ASSERT_GT(with_neighbours, 5);
  EXPECT_GE(repaired * 100, with_neighbours * 95)
      << repaired << " of " << with_neighbours;

  // The loss is weighed on every fifth tick only, unless the period is set.
  bob_->OnTimer(4);
  EXPECT_DOUBLE_EQ(-1, bob_->GetLastLossAverage());
  EXPECT_EQ(-1, bob_->SetLossEvaluationPeriod(0));
  ASSERT_EQ(0, bob_->SetLossEvaluationPeriod(2));
  bob_->OnTimer(3);
  EXPECT_DOUBLE_EQ(-1, bob_->GetLastLossAverage());
  bob_->OnTimer(4);
  EXPECT_LE(0, bob_->GetLastLossAverage());
  ASSERT_EQ(0, bob_->SetLossEvaluationPeriod(kDefaultLossEvaluationPeriod));

  // The report's average is the share of data units that did not arrive.
  bob_->OnTimer(5);
  const double injected = static_cast<double>(lost_data) / kDataUnits;
  EXPECT_DOUBLE_EQ(0.10, injected);
  EXPECT_NEAR(injected, bob_->GetLastLossAverage(), 0.02);
  // Not good to start with, and bad: nothing to report.
  EXPECT_FALSE(bob_->IsReceiveQualityGood());
  EXPECT_EQ(0, bob_->GetCounters().quality_reports);

  // Per remote voice: what arrived, what the parity units rebuilt (every
  // lost unit that was heard all the same) and the window the average
  // weighed.
  int64_t data_delivered = 0;
  int64_t parity_delivered = 0;
  for (const std::string& unit : units) {
    const uint32_t sequence = SequenceOf(unit);
    if (IsParity(unit))
      parity_delivered += sequence % 10 != 7;
    else
      data_delivered += sequence % 10 != 3;
  }
  int64_t rebuilt = 0;
  for (size_t i = 0; i < data_lost.size(); ++i)
    rebuilt += data_lost[i] && heard.count(sent_[i]) > 0;
  const std::vector<RemoteVoiceReceiveStats> received =
      bob_->GetRemoteVoiceReceiveStats();
  ASSERT_EQ(1u, received.size());
  const RemoteVoiceReceiveStats& from_ann = received[0];
  EXPECT_EQ("ann", from_ann.account);
  EXPECT_EQ(5, from_ann.stream_id);
  EXPECT_EQ(data_delivered, from_ann.counts.units);
  EXPECT_EQ(parity_delivered, from_ann.counts.parity_units);
  EXPECT_EQ(rebuilt, from_ann.counts.recovered());
  EXPECT_GE(rebuilt, with_neighbours * 95 / 100);
  EXPECT_EQ(data_delivered + rebuilt, from_ann.counts.delivered);
  EXPECT_TRUE(from_ann.window_started);
  EXPECT_EQ(0, from_ann.window_base);
  EXPECT_EQ(119, from_ann.window_highest);
  EXPECT_DOUBLE_EQ(bob_->GetLastLossAverage(), from_ann.loss);
  // Ann hears nobody.
  EXPECT_TRUE(ann_->GetRemoteVoiceReceiveStats().empty());
  Disconnect();
}

TEST_F(VoiceUnitsTest, UnitsOverTcpCarryNoParityAndSequencesRestart) {
  Connect(false);
  const int32_t frames_per_unit = 120 / ann_->GetFrameLength();
  SpeakFrames(3 * static_cast<size_t>(frames_per_unit));
  ann_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 6));
  SpeakFrames(static_cast<size_t>(frames_per_unit));
  const std::vector<std::string> units = ann_->units();
  ASSERT_EQ(4u, units.size());
  const uint32_t kSequences[] = {0, 1, 2, 0};
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_FALSE(IsParity(units[i]));
    EXPECT_EQ(kSequences[i], SequenceOf(units[i]));
  }
  // Bob decodes the three units of stream 5 and not the one of stream 6,
  // whose key differs.
  for (size_t i = 0; i < 3; ++i)
    Deliver(units[i]);
  Deliver(units[3], kUnitsConference, 6);
  EXPECT_EQ(3u, heard_.size());
  EXPECT_EQ(3, bob_->GetCounters().units_decoded);
  Disconnect();
}

TEST_F(VoiceUnitsTest, AFrameThatCannotReachTheChannelIsReportedLost) {
  // No service thread: the encoder hears that the frame went nowhere.
  EXPECT_EQ(-1, ann_->SendPacket(0, 0, vv::test::MakeMediaPacket({1, 2, 3})));
}

TEST_F(VoiceUnitsTest, AggregatesFrom1264BytesAreRefused) {
  Connect(false);
  const int32_t frames_per_unit = 120 / ann_->GetFrameLength();
  ASSERT_EQ(6, frames_per_unit);
  // 1 count byte and six frames with 2 length bytes each: 1263, then 1264.
  const size_t kLast[] = {210, 211, 210};
  const uint32_t kUnits[] = {1, 1, 2};
  for (size_t c = 0; c < 3; ++c) {
    for (int i = 0; i < 5; ++i)
      ann_->SendFrameNow(
          0, vv::test::MakeMediaPacket(std::vector<uint8_t>(208, 1)));
    ann_->SendFrameNow(
        0, vv::test::MakeMediaPacket(std::vector<uint8_t>(kLast[c], 2)));
    EXPECT_EQ(kUnits[c], ann_->units().size()) << c;
  }
  EXPECT_EQ(1, ann_->GetCounters().aggregates_refused);
  // The refused aggregate took no sequence number.
  EXPECT_EQ(1u, SequenceOf(ann_->units().back()));
  Disconnect();
}

TEST_F(VoiceUnitsTest, BadUnitsReachNobody) {
  Connect(false);
  LocalVoice forger;
  forger.SetSpeaker(MakeVoiceSpeaker("ann", 5), kUnitsToken);
  const auto unit_of = [&forger](const std::string& aggregate) {
    std::string ciphertext;
    EXPECT_TRUE(forger.Encrypt(aggregate, &ciphertext));
    std::string unit;
    EXPECT_TRUE(forger.BuildDataUnit(0, 3, ciphertext, &unit));
    return unit;
  };
  struct Case {
    const char* name;
    std::string unit;
    uint32_t conference;
    int64_t malformed;
    int64_t foreign;
    size_t heard;
  } kCases[] = {
      // Two frames announced, the first one runs past the end.
      {"malformed aggregate",
       unit_of(std::string("\x02\x00\x05"
                           "abc",
                           6)),
       kUnitsConference, 1, 0, 0},
      {"no frames", unit_of(std::string("\x00", 1)), kUnitsConference, 2, 0, 0},
      {"foreign conference",
       unit_of(std::string("\x01\x00\x01"
                           "a",
                           4)),
       8, 2, 1, 0},
      {"not enciphered", std::string(8, '\0') + "plain text, 16 b",
       kUnitsConference, 2, 1, 0},
      {"a good one after all",
       unit_of(std::string("\x01\x00\x01"
                           "a",
                           4)),
       kUnitsConference, 2, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Deliver(c.unit, c.conference);
    const VoiceModuleImpl::Counters counters = bob_->GetCounters();
    EXPECT_EQ(c.malformed, counters.aggregates_malformed);
    EXPECT_EQ(c.foreign, counters.foreign_conference);
    EXPECT_EQ(c.heard, heard_.size());
  }
  Disconnect();
}

TEST_F(VoiceUnitsTest, RecordedStreamsReachTheRecordFileAndBadOnesDoNot) {
  Connect(false);
  auto ann_file = base::MakeRefCounted<TestRecorder>();
  auto bob_file = base::MakeRefCounted<TestRecorder>();
  ann_->StartModuleRecording(ann_file, kRecordAllUsers, {}, 1);
  bob_->StartModuleRecording(bob_file, kRecordCustomSelection, {"ann"}, 1);
  // The managers' word arrives after the operation.
  EXPECT_FALSE(bob_->IsRemoteVoiceRecorded("ann", false));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(ann_->IsLocalVoiceRecorded());
  EXPECT_TRUE(bob_->IsRemoteVoiceRecorded("ann", false));

  const int32_t frames_per_unit = 120 / ann_->GetFrameLength();
  SpeakFrames(2 * static_cast<size_t>(frames_per_unit));
  for (const std::string& unit : ann_->units())
    Deliver(unit);
  // A unit that deciphers to a malformed aggregate is recorded nowhere.
  LocalVoice forger;
  forger.SetSpeaker(MakeVoiceSpeaker("ann", 5), kUnitsToken);
  std::string ciphertext;
  ASSERT_TRUE(forger.Encrypt(std::string("\x03\x00\x09", 3), &ciphertext));
  std::string unit;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(forger.BuildDataUnit(0, 3, ciphertext, &unit));
  Deliver(unit);

  // Both files hold the two aggregates as Ann sent them, after the head
  // word: sub-stream 0, packet time code 3.
  const int32_t own = ann_file->SessionOf("ann");
  const int32_t remote = bob_file->SessionOf("ann");
  ASSERT_NE(-1, own);
  ASSERT_NE(-1, remote);
  const std::vector<std::string> own_objects =
      ann_file->sessions()[own].objects;
  const std::vector<std::string> remote_objects =
      bob_file->sessions()[remote].objects;
  ASSERT_EQ(2u, own_objects.size());
  ASSERT_EQ(2u, remote_objects.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(std::string("\x00\x03\x00\x00", 4) + sent_[i], own_objects[i]);
    EXPECT_EQ(own_objects[i], remote_objects[i]);
  }
  EXPECT_EQ(1, bob_->GetCounters().aggregates_malformed);

  // The speaker leaves: the session closes.
  bob_->OnVoiceSpeakerRemoved("ann", MakeVoiceSpeaker("ann", 5));
  EXPECT_EQ(-1, bob_file->SessionOf("ann"));
  ann_->StopModuleRecording();
  EXPECT_EQ(-1, ann_file->SessionOf("ann"));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ann_->IsLocalVoiceRecorded());
}

TEST_F(VoiceUnitsTest, SpeakerEventsKeepOneRemoteVoicePerAccount) {
  bob_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 5));
  EXPECT_TRUE(bob_->HasRemoteVoice("ann"));
  EXPECT_EQ(-2020, bob_->AddRemoteEncodedCallback("carl", &heard_callbacks_));
  bob_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 5));
  EXPECT_EQ((std::vector<std::string>{"ann"}), bob_->GetRemoteVoiceAccounts());
  bob_->OnVoiceSpeakerList({});
  EXPECT_FALSE(bob_->HasRemoteVoice("ann"));
  bob_->OnVoiceSpeakerList(
      {MakeVoiceSpeaker("ann", 9), MakeVoiceSpeaker("bob", 3)});
  EXPECT_EQ((std::vector<std::string>{"ann"}), bob_->GetRemoteVoiceAccounts());
  // Unknown attendees get no voice.
  bob_->OnVoiceSpeakerAdded("carl", MakeVoiceSpeaker("carl", 4));
  EXPECT_FALSE(bob_->HasRemoteVoice("carl"));
  bob_->OnAttendeeLeft("ann");
  EXPECT_FALSE(bob_->HasRemoteVoice("ann"));

  // The own speaker: granted speech asks for voice activity, the speaker
  // makes the stream, withdrawn speech releases it.
  bob_->OnSpeakStateChanged("bob", kAttendeeSpeakingFlag);
  EXPECT_EQ((std::vector<bool>{true}), bob_->voice_active_requests());
  bob_->OnVoiceSpeakerAdded("bob", MakeVoiceSpeaker("bob", 3));
  EXPECT_TRUE(bob_->IsLocalSpeakerRegistered());
  EXPECT_NE(nullptr, bob_->GetMicrophoneSource());
  bob_->OnSpeakStateChanged("bob", 0);
  EXPECT_EQ((std::vector<bool>{true, false}), bob_->voice_active_requests());
  EXPECT_FALSE(bob_->IsLocalSpeakerRegistered());
  EXPECT_EQ(nullptr, bob_->GetMicrophoneSource());
}

TEST(VoiceFramesWithACodeTest, ThePartACodeSays) {
  // Codes 0 to 3 say 30, 60, 90 and 120 ms.
  struct Case {
    size_t count;
    int32_t frame_length;
    size_t expected;
  } kCases[] = {
      {6, 20, 6},  {5, 20, 3}, {4, 20, 3}, {3, 20, 3}, {2, 20, 0}, {1, 20, 0},
      {7, 20, 6},  {0, 20, 0}, {1, 60, 1}, {2, 60, 2}, {3, 60, 2}, {12, 10, 12},
      {11, 10, 9}, {4, 30, 4}, {3, 40, 3}, {2, 40, 0}, {5, 0, 0},  {5, -20, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.frame_length);
    EXPECT_EQ(c.expected, VoiceFramesWithACode(c.count, c.frame_length));
  }
}

TEST_F(VoiceUnitsTest, APartFilledAggregateLeavesWhenItsNextFrameIsOverdue) {
  const int32_t frame = ann_->GetFrameLength();
  ASSERT_EQ(20, frame) << "the cases count 20 ms frames";
  const auto ms = [](int64_t n) {
    return base::TimeDelta::FromMilliseconds(n);
  };
  // Three frames (60 ms) are queued, then the clock moves by `gap` and
  // either the timer's task runs or the next frame comes. `rest`: the
  // frames still queued after that; `rest_sent`: those of them that leave
  // when they are overdue in turn (what a code says; the others stay
  // queued, and half a second later they are stale and dropped, so the
  // next case starts with none).
  struct Case {
    const char* name;
    int64_t gap_ms;
    bool by_next_frame;
    bool leaves;
    int rest;
    int rest_sent;
  } kCases[] = {
      {"timer, at once", 0, false, false, 3, 3},
      {"timer, one frame length", 20, false, false, 3, 3},
      {"timer, a millisecond short", 39, false, false, 3, 3},
      {"timer, two frame lengths", 40, false, true, 0, 0},
      {"next frame in time", 39, true, false, 4, 3},
      {"next frame late", 40, true, true, 1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    clock_.Advance(ms(500));
    sent_.clear();
    sent_ms_.clear();
    SpeakFrames(3);
    clock_.Advance(ms(c.gap_ms));
    if (c.by_next_frame)
      SpeakFrames(1);
    else
      ann_->FlushLateAggregateNow();
    if (c.leaves) {
      // The three frames alone, ahead of any frame that came later, said
      // to be 60 ms long.
      ASSERT_EQ(1u, sent_.size());
      EXPECT_EQ(3, sent_[0][0]);
      EXPECT_EQ(60, sent_ms_[0]);
    } else {
      EXPECT_TRUE(sent_.empty());
    }
    // What is still queued leaves two frame lengths after its last frame,
    // and not a millisecond earlier.
    const size_t before = sent_.size();
    const int64_t held = ann_->GetCounters().frames_held;
    const int64_t wait = c.by_next_frame ? 40 : 40 - c.gap_ms;
    if (c.rest > 0) {
      clock_.Advance(ms(wait - 1));
      ann_->FlushLateAggregateNow();
      EXPECT_EQ(before, sent_.size());
    }
    clock_.Advance(ms(c.rest > 0 ? 1 : 40));
    ann_->FlushLateAggregateNow();
    EXPECT_EQ(held + c.rest - c.rest_sent, ann_->GetCounters().frames_held);
    if (c.rest_sent == 0) {
      EXPECT_EQ(before, sent_.size());
      continue;
    }
    ASSERT_EQ(before + 1, sent_.size());
    EXPECT_EQ(c.rest_sent, sent_.back()[0]);
    EXPECT_EQ(20 * c.rest_sent, sent_ms_.back());
  }
}

TEST_F(VoiceUnitsTest, EveryUnitsCodeSaysWhatItHolds) {
  Connect(true);
  const int32_t frame = ann_->GetFrameLength();
  ASSERT_EQ(20, frame) << "the cases count 20 ms frames";
  // Talk spurts of 1 to 7 frames, each ended by half a second of silence
  // (what a spurt holds back is stale by its next one).
  for (size_t frames = 1; frames <= 7; ++frames) {
    SpeakFrames(frames);
    Overdue();
    clock_.Advance(base::TimeDelta::FromMilliseconds(500));
  }
  const std::vector<std::string> units = ann_->units();
  std::vector<std::string> data;
  for (const std::string& unit : units) {
    if (!IsParity(unit))
      data.push_back(unit);
  }
  // 3, 3, 3, 6 and 6 frames left (1 and 2 frames say no code; of 4 and 5
  // what is beyond 60 ms waits, of 7 what is beyond 120 ms).
  ASSERT_EQ(5u, data.size());
  ASSERT_EQ(5u, sent_.size());
  EXPECT_GE(ann_->GetCounters().frames_held, 1 + 2 + 1 + 2 + 1);
  for (size_t i = 0; i < data.size(); ++i) {
    SCOPED_TRACE(i);
    const uint32_t header =
        ReadVoiceWord(reinterpret_cast<const uint8_t*>(data[i].data()) + 4);
    const auto code = static_cast<int32_t>((header >> 21) & 3);
    const int count = sent_[i][0];
    EXPECT_EQ(i < 3 ? 3 : 6, count);
    // The receiver's rule: each frame lasts the code's time over the count.
    EXPECT_EQ(frame, VoicePacketTimeMs(code) / count);
    EXPECT_EQ(frame * count, sent_ms_[i]);
  }
  // Every unit but the first has its parity unit, the 120 ms one after the
  // 60 ms ones too.
  EXPECT_EQ(4u, units.size() - data.size());
  EXPECT_EQ(0, ann_->GetCounters().parity_units_skipped);
  for (const std::string& unit : units)
    Deliver(unit);
  EXPECT_EQ(sent_, heard_);
  ASSERT_EQ(5u, heard_codes_.size());
  for (size_t i = 0; i < heard_codes_.size(); ++i)
    EXPECT_EQ(frame, VoicePacketTimeMs(heard_codes_[i]) / sent_[i][0]) << i;
  Disconnect();
}

TEST_F(VoiceUnitsTest, UnitsAfterAFlushedPartKeepTheirSequenceAndParity) {
  Connect(true);
  const int32_t frame = ann_->GetFrameLength();
  ASSERT_EQ(20, frame) << "the cases count 20 ms frames";
  SpeakFrames(6);  // 0, full: 120 ms
  SpeakFrames(3);  // 1, the end of a talk spurt: 60 ms
  Overdue();
  // A part too large for a unit is refused and takes no sequence number.
  for (int i = 0; i < 3; ++i) {
    ann_->SendFrameNow(0,
                       vv::test::MakeMediaPacket(std::vector<uint8_t>(450, 1)));
  }
  Overdue();
  EXPECT_EQ(1, ann_->GetCounters().aggregates_refused);
  SpeakFrames(6);  // 2, full
  SpeakFrames(4);  // 3: 60 ms leave, the last frame waits
  Overdue();
  SpeakFrames(3);  // 4: that frame and two new ones; the third new one waits
  Overdue();
  ASSERT_EQ(5u, sent_.size());
  const int kFrames[] = {6, 3, 6, 3, 3};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(kFrames[i], sent_[i][0]) << i;

  // Each data unit but the first, followed by the parity unit of it and
  // the one before, whatever their codes.
  const std::vector<std::string> units = ann_->units();
  ASSERT_EQ(9u, units.size());
  const struct {
    uint32_t sequence;
    bool parity;
  } kUnits[] = {{0, false}, {1, false}, {1, true},  {2, false}, {2, true},
                {3, false}, {3, true},  {4, false}, {4, true}};
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(kUnits[i].sequence, SequenceOf(units[i])) << i;
    EXPECT_EQ(kUnits[i].parity, IsParity(units[i])) << i;
  }
  // The last part, lost on the way, is rebuilt from the one before and the
  // parity unit, with its own code.
  for (size_t i = 0; i < units.size(); ++i) {
    if (i != 7)
      Deliver(units[i]);
  }
  EXPECT_EQ(sent_, heard_);
  EXPECT_EQ((std::vector<int32_t>{3, 1, 3, 1, 1}), heard_codes_);
  EXPECT_EQ(0, ann_->GetCounters().parity_units_skipped);
  Disconnect();
}

// A reader of the wire: every data unit after the first is followed by the
// parity unit of it and the unit before, byte for byte, while full and
// part-filled aggregates of other packet time codes take turns; a unit lost
// between two that came is rebuilt with its own code.
TEST_F(VoiceUnitsTest, EveryDataUnitAfterTheFirstHasItsParityUnit) {
  Connect(true);
  ASSERT_EQ(20, ann_->GetFrameLength()) << "the spurts count 20 ms frames";
  // 6 frames leave full at once (120 ms), 3 when they are overdue (60 ms).
  const size_t kSpurts[] = {6, 3, 6, 3, 3, 6, 6, 3, 6, 3};
  for (size_t frames : kSpurts) {
    SpeakFrames(frames);
    if (frames < 6)
      Overdue();
  }
  ASSERT_EQ(std::size(kSpurts), sent_.size());

  struct Unit {
    uint32_t header;
    std::string payload;
  };
  auto unit_of = [](const std::string& bytes) {
    return Unit{
        ReadVoiceWord(reinterpret_cast<const uint8_t*>(bytes.data()) + 4),
        bytes.substr(kVoicePacketHeaderSize)};
  };
  std::vector<Unit> data;
  const std::vector<std::string> units = ann_->units();
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    const Unit unit = unit_of(units[i]);
    if (!IsParity(units[i])) {
      EXPECT_EQ(data.size(), SequenceOf(units[i]));
      data.push_back(unit);
      continue;
    }
    // A parity unit follows the data unit it is numbered after.
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(i > 0 && !IsParity(units[i - 1]));
    ASSERT_EQ(data.size() - 1, SequenceOf(units[i]));
    ASSERT_GE(data.size(), 2u) << "the first unit has no parity unit";
    const Unit& newer = data.back();
    const Unit& older = data[data.size() - 2];
    EXPECT_EQ(newer.payload.size(), unit.header & 0x3FF);
    EXPECT_EQ(older.payload.size(), (unit.header >> 10) & 0x3FF);
    EXPECT_EQ((newer.header >> 21) & 3, (unit.header >> 21) & 3);
    EXPECT_EQ((newer.header >> 24) & 0xF, (unit.header >> 24) & 0xF);
    EXPECT_EQ((older.header >> 24) & 0xF, (unit.header >> 28) & 0xF);
    std::string expected = newer.payload.size() >= older.payload.size()
                               ? newer.payload
                               : older.payload;
    const std::string& shorter = newer.payload.size() >= older.payload.size()
                                     ? older.payload
                                     : newer.payload;
    for (size_t b = 0; b < shorter.size(); ++b)
      expected[b] = static_cast<char>(expected[b] ^ shorter[b]);
    EXPECT_EQ(expected, unit.payload);
  }
  ASSERT_EQ(std::size(kSpurts), data.size());
  EXPECT_EQ(2 * data.size() - 1, units.size()) << "a data unit lacks parity";
  EXPECT_EQ(0, ann_->GetCounters().parity_units_skipped);
  EXPECT_EQ(static_cast<int64_t>(data.size() - 1),
            ann_->GetCounters().parity_units_sent);

  // Every third data unit lost, each between two that came: all are heard,
  // each with the code of what it holds.
  for (const std::string& unit : units) {
    if (IsParity(unit) || SequenceOf(unit) % 3 != 1)
      Deliver(unit);
  }
  EXPECT_EQ(sent_, heard_);
  ASSERT_EQ(sent_.size(), heard_codes_.size());
  for (size_t i = 0; i < sent_.size(); ++i)
    EXPECT_EQ(sent_ms_[i], VoicePacketTimeMs(heard_codes_[i])) << i;
  Disconnect();
}

}  // namespace
}  // namespace conf
