// Two participants' voice modules in one room on the loopback servers:
// each speaks its own tone into a microphone and hears the other's tone in
// its playout, and the voices follow the speech the host grants.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/timer.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/vv/voice/audio_processing.h"
#include "core/vv/voice/tests/support/voice_decoding.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_room_test_base.h"
#include "meeting/conference/client/voice/voice_receive_counts.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

constexpr double kAnnHz = 440;
constexpr double kBobHz = 660;
constexpr double kNobodyHz = 1000;
// The tone of the wave file Ann sends instead of her microphone.
constexpr double kFileHz = 550;

// Error lines logged while a test listens.
std::mutex g_errors_lock;
std::vector<std::string> g_errors;

bool KeepErrors(logging::LogSeverity severity,
                const char*,
                int,
                size_t message_start,
                const std::string& line) {
  if (severity >= logging::LOG_ERROR) {
    std::lock_guard<std::mutex> hold(g_errors_lock);
    g_errors.push_back(line.substr(message_start));
  }
  return false;
}

struct Participant {
  std::string account;
  double hz = 0;
  std::unique_ptr<vv::test::VoiceTestEngine> library;
  VoiceModuleProbe* module = nullptr;
  bool speaking = false;
  std::vector<int16_t> heard;  // 48 kHz mono playout
};

class VoiceRoomTest : public VoiceRoomTestBase {
 protected:
  void SetUp() override {
    VoiceRoomTestBase::SetUp();
    ann_ = Join("ann", "bob", kAnnHz);
    bob_ = Join("bob", "ann", kBobHz);
  }
  void ReleaseLibraries() override {
    ann_.reset();
    bob_.reset();
  }

  std::unique_ptr<Participant> Join(const std::string& account,
                                    const std::string& other,
                                    double hz) {
    auto participant = std::make_unique<Participant>();
    participant->account = account;
    participant->hz = hz;
    participant->library = std::make_unique<vv::test::VoiceTestEngine>();
    participant->module = JoinVoice(account, other, participant->library.get());
    return participant;
  }

  // The host grants (or takes) speech; the server then assigns (or
  // withdraws) the speaker, which every module hears of.
  void SetSpeech(Participant* who, bool speaking, uint32_t stream_id) {
    QConfVoiceSpeaker speaker;
    speaker.Mutable()->set_account(who->account);
    speaker.Mutable()->set_stream_id(stream_id);
    const size_t asked = who->module->voice_active_requests().size();
    who->module->OnSpeakStateChanged(who->account,
                                     speaking ? kAttendeeSpeakingFlag : 0);
    ASSERT_EQ(asked + 1, who->module->voice_active_requests().size());
    EXPECT_EQ(speaking, who->module->voice_active_requests().back());
    for (Participant* p : {ann_.get(), bob_.get()}) {
      if (speaking)
        p->module->OnVoiceSpeakerAdded(who->account, speaker);
      else
        p->module->OnVoiceSpeakerRemoved(who->account, speaker);
    }
    who->speaking = speaking;
    if (speaking) {
      // The server answered the registration.
      ASSERT_TRUE(who->module->WaitFor(
          [&] { return who->module->IsLocalVoiceActive(); }));
    }
  }

  // Both speak (when allowed) and listen for `ms` milliseconds of real
  // time, at the pace of the sound devices.
  void Talk(int ms) {
    TalkUntil(ms, [] { return false; });
  }

  // Talk, ending early once `done` holds (asked after every 10 ms of
  // sound); false when it never did.
  //
  // The test is the sound card: it hands each microphone and takes each
  // playout 10 ms at a time, and keeps to real time as a card does. A
  // timer tick that comes late (a loaded machine runs the timer behind)
  // catches up the blocks that fell due meanwhile. Without that the
  // playouts are taken slower than the wave file's device (which keeps
  // real time itself) sends, and the receiver, overrun, shortens what it
  // plays.
  bool TalkUntil(int ms, const std::function<bool()>& done) {
    for (Participant* p : {ann_.get(), bob_.get()})
      p->heard.clear();
    const int wanted = ms / static_cast<int>(kBlock.InMilliseconds());
    int blocks = 0;
    bool held = false;
    // The time the next block falls due.
    base::TimeTicks due = base::TimeTicks::Now();
    base::RunLoop run_loop;
    base::RepeatingTimer timer;
    timer.Start(FROM_HERE, kBlock, base::BindRepeating([&] {
                  const base::TimeTicks now = base::TimeTicks::Now();
                  // After a longer stall the card starts again from now,
                  // the time in between lost.
                  if (now - due > kBlock * kMostCatchUpBlocks)
                    due = now;
                  while (!held && blocks < wanted && due <= now) {
                    PlayBlock();
                    due += kBlock;
                    ++blocks;
                    held = done();
                  }
                  if (held || blocks == wanted)
                    run_loop.Quit();
                }));
    run_loop.Run();
    timer.Stop();
    // The start-up second is left out.
    for (Participant* p : {ann_.get(), bob_.get()}) {
      const size_t skip = std::min<size_t>(p->heard.size(), 48000);
      p->heard.erase(p->heard.begin(),
                     p->heard.begin() + static_cast<std::ptrdiff_t>(skip));
    }
    return held;
  }

  // 10 ms of sound: each speaker's tone into his microphone, each playout
  // into what he heard.
  void PlayBlock() {
    for (Participant* p : {ann_.get(), bob_.get()}) {
      if (p->speaking)
        p->library->PushMicrophoneTone(p->hz, -20);
      const std::vector<int16_t> pcm = p->library->PullPlayout();
      for (size_t f = 0; f < pcm.size() / 2; ++f)
        p->heard.push_back(pcm[2 * f]);
    }
  }

  static constexpr base::TimeDelta kBlock =
      base::TimeDelta::FromMilliseconds(10);
  static constexpr int kMostCatchUpBlocks = 5;

  // Talks until `listener` hears `hz` after the start-up second (looked
  // for twice a second), however slowly the first voice comes through;
  // false when it never does within the bound.
  bool TalkUntilHeard(const Participant& listener, double hz) {
    int tick = 0;
    return TalkUntil(kMostTalkMs, [&] {
      if (++tick % 50 != 0 || listener.heard.size() <= 48000)
        return false;
      const std::vector<int16_t> after_start(listener.heard.begin() + 48000,
                                             listener.heard.end());
      return vv::test::ToneStandsOut(after_start, hz, kNobodyHz);
    });
  }

  // How long a test talks at most while it waits for a voice.
  static constexpr int kMostTalkMs = 30000;

  static bool Hears(const Participant& listener, double hz) {
    return vv::test::ToneStandsOut(listener.heard, hz, kNobodyHz);
  }

  // Every voice server of the room (the client picks one) drops `share`.
  void DropVoice(double share) {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == testserver::kVoiceServer) {
        ASSERT_TRUE(server_->SetVoiceDropShare(i, share));
      }
    }
  }
  testserver::VoiceRelayStats VoiceStats() {
    testserver::VoiceRelayStats all;
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind != testserver::kVoiceServer)
        continue;
      const std::optional<testserver::VoiceRelayStats> stats =
          server_->VoiceStats(i);
      EXPECT_TRUE(stats);
      if (!stats)
        continue;
      all.relayed += stats->relayed;
      all.dropped += stats->dropped;
      all.reports.insert(all.reports.end(), stats->reports.begin(),
                         stats->reports.end());
    }
    return all;
  }

  std::unique_ptr<Participant> ann_;
  std::unique_ptr<Participant> bob_;
};

TEST_F(VoiceRoomTest, EachHearsTheOtherAndTheSpeakerFollowsTheGrant) {
  SetSpeech(ann_.get(), true, 101);
  SetSpeech(bob_.get(), true, 102);
  EXPECT_EQ((std::vector<std::string>{"bob"}),
            ann_->module->GetRemoteVoiceAccounts());
  Talk(3000);
  EXPECT_TRUE(Hears(*ann_, kBobHz));
  EXPECT_TRUE(Hears(*bob_, kAnnHz));
  // Nobody hears himself through the room.
  EXPECT_FALSE(Hears(*ann_, kAnnHz));
  EXPECT_FALSE(Hears(*bob_, kBobHz));
  EXPECT_GT(ann_->module->GetCounters().units_decoded, 10);
  // On a channel, frames reach the service thread.
  EXPECT_EQ(0, ann_->module->SendPacket(
                   0, 0, vv::test::MakeMediaPacket(std::vector<uint8_t>(3))));

  // The host takes Ann's speech: only Bob is heard now.
  SetSpeech(ann_.get(), false, 101);
  EXPECT_FALSE(ann_->module->IsLocalSpeakerRegistered());
  EXPECT_FALSE(bob_->module->HasRemoteVoice("ann"));
  Talk(3000);
  EXPECT_TRUE(Hears(*ann_, kBobHz));
  EXPECT_FALSE(Hears(*bob_, kAnnHz));
}

TEST_F(VoiceRoomTest, WithoutTheCipherVectorTheStreamIsRefusedAndSaysWhy) {
  const auto received = [&](uint16_t command) {
    return server_->events().Count([&](const testserver::ServerEvent& event) {
      return event.type == testserver::ServerEvent::kReceived &&
             event.role == testserver::kVoiceServer &&
             event.command == command && event.account == "ann";
    });
  };
  ClearStreamCipherIv();
  const logging::LogMessageHandlerFunction previous =
      logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&KeepErrors);
  QConfVoiceSpeaker speaker;
  speaker.Mutable()->set_account("ann");
  speaker.Mutable()->set_stream_id(101);
  ann_->module->OnSpeakStateChanged("ann", kAttendeeSpeakingFlag);
  ann_->module->OnVoiceSpeakerAdded("ann", speaker);
  // What the module sends afterwards on the same channel arrives after a
  // registration would have.
  ann_->module->MuteSpeaker(true);
  EXPECT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kReceived &&
               event.role == testserver::kVoiceServer &&
               event.command == kVoiceStateCommand && event.account == "ann";
      },
      1, base::TimeDelta::FromSeconds(10)));
  logging::SetLogMessageHandler(previous);
  EXPECT_EQ(0u, received(kRegSpeakerRequest));
  EXPECT_FALSE(ann_->module->IsLocalVoiceActive());
  QConfRemoteMonitor monitor;
  ann_->module->FillRemoteMonitor(&monitor);
  EXPECT_FALSE(monitor.Get().local_voice().sending());
  {
    std::lock_guard<std::mutex> hold(g_errors_lock);
    ASSERT_EQ(1u, g_errors.size());
    EXPECT_NE(std::string::npos, g_errors[0].find("media.stream_cipher_iv"))
        << g_errors[0];
    g_errors.clear();
  }
  // Withdrawn, the refused stream is not unregistered either.
  ann_->module->OnVoiceSpeakerRemoved("ann", speaker);
  EXPECT_FALSE(ann_->module->IsLocalSpeakerRegistered());

  // With the vector set, the next speaker is registered and sends.
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  ann_->module->MuteSpeaker(false);
  speaker.Mutable()->set_stream_id(102);
  ann_->module->OnVoiceSpeakerAdded("ann", speaker);
  ASSERT_TRUE(ann_->module->WaitFor(
      [&] { return ann_->module->IsLocalVoiceActive(); }));
  EXPECT_EQ(1u, received(kRegSpeakerRequest));
  EXPECT_EQ(0u, received(kUnregSpeakerRequest));
  QConfRemoteMonitor sending;
  ann_->module->FillRemoteMonitor(&sending);
  EXPECT_TRUE(sending.Get().local_voice().sending());
}

TEST_F(VoiceRoomTest, WithoutTheCipherVectorNoSpeakerIsReceivedAndWhySaid) {
  QConfVoiceSpeaker speaker;
  speaker.Mutable()->set_account("ann");
  speaker.Mutable()->set_stream_id(101);
  ClearStreamCipherIv();
  const logging::LogMessageHandlerFunction previous =
      logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&KeepErrors);
  bob_->module->OnVoiceSpeakerAdded("ann", speaker);
  logging::SetLogMessageHandler(previous);
  EXPECT_FALSE(bob_->module->HasRemoteVoice("ann"));
  {
    std::lock_guard<std::mutex> hold(g_errors_lock);
    ASSERT_EQ(1u, g_errors.size());
    EXPECT_NE(std::string::npos, g_errors[0].find("media.stream_cipher_iv"))
        << g_errors[0];
    EXPECT_NE(std::string::npos, g_errors[0].find("ann")) << g_errors[0];
    g_errors.clear();
  }
  // With the vector set, the speaker named again is received.
  bob_->module->OnVoiceSpeakerRemoved("ann", speaker);
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  bob_->module->OnVoiceSpeakerAdded("ann", speaker);
  EXPECT_TRUE(bob_->module->HasRemoteVoice("ann"));
}

TEST_F(VoiceRoomTest, MutedLoudspeakerHearsNothingAndTellsTheServer) {
  SetSpeech(ann_.get(), true, 101);
  bob_->module->MuteSpeaker(true);
  EXPECT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kReceived &&
               event.role == testserver::kVoiceServer &&
               event.command == kVoiceStateCommand;
      },
      1, base::TimeDelta::FromSeconds(10)));
  Talk(2000);
  EXPECT_FALSE(Hears(*bob_, kAnnHz));
  EXPECT_EQ(0, bob_->module->GetCounters().units_received);
  // Unmuted, Ann's voice comes through again, however slowly a loaded
  // machine lets the first units through.
  bob_->module->MuteSpeaker(false);
  EXPECT_TRUE(TalkUntilHeard(*bob_, kAnnHz));
  EXPECT_GT(bob_->module->GetCounters().units_received, 0);
}

TEST_F(VoiceRoomTest, ReceiveQualityReportFollowsTheServersLoss) {
  SetSpeech(ann_.get(), true, 101);
  EXPECT_EQ(0, bob_->module->SetAudioIoMode(1));
  // Nothing lost: after five evaluations the quality is good.
  Talk(1500);
  for (uint32_t tick = 1; tick <= 25; ++tick)
    bob_->module->OnTimer(tick);
  EXPECT_TRUE(bob_->module->IsReceiveQualityGood());
  EXPECT_DOUBLE_EQ(0, bob_->module->GetLastLossAverage());

  // The server drops every tenth unit; the next evaluation is bad. It
  // comes once every unit the server let through has reached Bob: a
  // loaded machine may still hold some on their way.
  DropVoice(0.1);
  Talk(8000);
  ASSERT_TRUE(bob_->module->WaitFor([&] {
    const std::vector<RemoteVoiceReceiveStats> received =
        bob_->module->GetRemoteVoiceReceiveStats();
    return received.size() == 1 &&
           received[0].counts.units == VoiceStats().relayed;
  })) << VoiceStats().relayed
      << " relayed";
  bob_->module->OnTimer(30);
  EXPECT_FALSE(bob_->module->IsReceiveQualityGood());
  EXPECT_TRUE(Hears(*bob_, kAnnHz));
  const testserver::VoiceRelayStats stats = VoiceStats();
  ASSERT_GT(stats.dropped, 4);
  // Ann's units that left the server before the evaluation, all in one
  // loss window; the last one may still be under way.
  const double injected = static_cast<double>(stats.dropped) /
                          static_cast<double>(stats.dropped + stats.relayed);
  EXPECT_NEAR(injected, bob_->module->GetLastLossAverage(), 0.02);
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kReceived &&
               event.command == kVoiceQualityReport;
      },
      2, base::TimeDelta::FromSeconds(10)));
  const std::vector<testserver::VoiceQualityReport> reports =
      VoiceStats().reports;
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ("bob", reports[0].account);
  EXPECT_TRUE(reports[0].good);
  EXPECT_FALSE(reports[1].good);
}

TEST_F(VoiceRoomTest, AWaveFileSentAsTheMicrophoneIsHeardInstead) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const std::string path = temp.GetPath().Append("greeting.wav").value();
  ASSERT_TRUE(vv::test::WriteToneWave(path, kFileHz, -20, 16000, 1, 1.0));
  ASSERT_EQ(0, ann_->module->UseAudioFileAsMicrophone(path, 1, 1.0f));
  EXPECT_EQ(-2000, ann_->module->UseAudioFileAsMicrophone(path, 1, 1.0f));
  SetSpeech(ann_.get(), true, 101);
  // Once the file comes through, it goes on coming and nothing else does
  // (each listening starts over, however slowly a loaded machine plays).
  ASSERT_TRUE(TalkUntilHeard(*bob_, kFileHz));
  EXPECT_FALSE(Hears(*bob_, kAnnHz));
  EXPECT_TRUE(TalkUntilHeard(*bob_, kFileHz));
  EXPECT_FALSE(Hears(*bob_, kAnnHz));

  // Back to the microphone: once Ann's voice comes through, the file's is
  // gone.
  ASSERT_EQ(0, ann_->module->StopAudioFileMicrophone());
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(TalkUntilHeard(*bob_, kAnnHz));
  EXPECT_TRUE(TalkUntilHeard(*bob_, kAnnHz));
  EXPECT_FALSE(Hears(*bob_, kFileHz));
}

TEST_F(VoiceRoomTest, AShortBurstWithVoiceActivityDetectionIsHeardAtOnce) {
  ASSERT_TRUE(ann_->module->IsVoiceActivityDetectionEnabled());
  ASSERT_EQ(120, ann_->module->GetPacketTime());
  SetSpeech(ann_.get(), true, 101);
  // One second of silence, 60 ms of Ann's tone (fewer frames than a unit
  // holds), then silence again: nobody speaks after the burst, so nothing
  // but the timer can send its end.
  constexpr int kSilentTicks = 100;
  constexpr int kBurstTicks = 6;
  const std::vector<int16_t> silence(480, 0);
  base::RunLoop run_loop;
  int ticks = 0;
  std::vector<int16_t> heard;
  base::RepeatingTimer timer;
  timer.Start(FROM_HERE, base::TimeDelta::FromMilliseconds(10),
              base::BindRepeating(
                  [](Participant* ann, Participant* bob, int* ticks,
                     const std::vector<int16_t>* silence,
                     std::vector<int16_t>* heard, base::RepeatingClosure quit) {
                    const bool burst = *ticks >= kSilentTicks &&
                                       *ticks < kSilentTicks + kBurstTicks;
                    if (burst) {
                      ann->library->PushMicrophoneTone(ann->hz, -20);
                    } else {
                      ann->library->jrtc_engine()->PushMicrophone(
                          silence->data(), silence->size(), 48000, 1);
                    }
                    ann->library->PullPlayout();
                    const std::vector<int16_t> pcm =
                        bob->library->PullPlayout();
                    if (*ticks >= kSilentTicks) {
                      for (size_t f = 0; f < pcm.size() / 2; ++f)
                        heard->push_back(pcm[2 * f]);
                    }
                    if (++*ticks == 2 * kSilentTicks)
                      quit.Run();
                  },
                  ann_.get(), bob_.get(), &ticks, &silence, &heard,
                  run_loop.QuitClosure()));
  run_loop.Run();
  timer.Stop();
  // Silence goes on until Bob has decoded every unit Ann sent and heard
  // the burst, however late the machine lets it through.
  const std::function<bool()> all_heard = [&] {
    const int64_t sent = ann_->module->GetCounters().units_sent;
    return sent >= 1 && sent == bob_->module->GetCounters().units_decoded &&
           vv::test::ToneStandsOut(heard, kAnnHz, kNobodyHz);
  };
  base::RunLoop drain_loop;
  int drain_ticks = 0;
  timer.Start(
      FROM_HERE, base::TimeDelta::FromMilliseconds(10),
      base::BindRepeating(
          [](Participant* ann, Participant* bob, int* ticks,
             const std::vector<int16_t>* silence, std::vector<int16_t>* heard,
             const std::function<bool()>* done, base::RepeatingClosure quit) {
            ann->library->jrtc_engine()->PushMicrophone(
                silence->data(), silence->size(), 48000, 1);
            ann->library->PullPlayout();
            const std::vector<int16_t> pcm = bob->library->PullPlayout();
            for (size_t f = 0; f < pcm.size() / 2; ++f)
              heard->push_back(pcm[2 * f]);
            if (++*ticks % 10 == 0 && ((*done)() || *ticks == 3000))
              quit.Run();
          },
          ann_.get(), bob_.get(), &drain_ticks, &silence, &heard, &all_heard,
          drain_loop.QuitClosure()));
  drain_loop.Run();
  timer.Stop();
  EXPECT_TRUE(vv::test::ToneStandsOut(heard, kAnnHz, kNobodyHz));
  // The burst's three or four encoder frames left in part-filled units
  // (one, unless the service thread was held up between its frames), and
  // the silence around it in none.
  const int64_t sent = ann_->module->GetCounters().units_sent;
  EXPECT_GE(sent, 1);
  EXPECT_LE(sent, 4);
  EXPECT_EQ(sent, bob_->module->GetCounters().units_decoded);
}

}  // namespace
}  // namespace conf
