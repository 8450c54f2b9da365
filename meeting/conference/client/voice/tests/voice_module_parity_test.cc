// Two participants' voice modules whose voice channels run over reliable
// UDP to the loopback voice server: the units go as datagrams, each followed
// by its parity unit, and when the server drops every tenth audio unit on
// purpose the listener rebuilds the lost ones from their neighbours, hears
// the tone throughout and measures the loss the server injected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/timer.h"
#include "core/vv/voice/audio_processing.h"
#include "core/vv/voice/tests/support/voice_decoding.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_room_test_base.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

constexpr double kParitySpeakerHz = 550;
constexpr double kParityQuietHz = 1200;
constexpr uint32_t kParityStreamId = 301;

struct ParityListener {
  std::unique_ptr<vv::test::VoiceTestEngine> library;
  VoiceModuleProbe* module = nullptr;
  std::vector<int16_t> heard;  // 48 kHz mono playout
};

class VoiceParityTest : public VoiceRoomTestBase {
 protected:
  VoiceParityTest() {
    voice_reliable_udp_ = true;
    one_voice_server_ = true;
  }

  void SetUp() override {
    VoiceRoomTestBase::SetUp();
    ann_ = Join("ann", "bob");
    bob_ = Join("bob", "ann");
  }

  void ReleaseLibraries() override {
    ann_.reset();
    bob_.reset();
  }

  std::unique_ptr<ParityListener> Join(const std::string& account,
                                       const std::string& other) {
    auto participant = std::make_unique<ParityListener>();
    participant->library = std::make_unique<vv::test::VoiceTestEngine>();
    participant->module = JoinVoice(account, other, participant->library.get());
    return participant;
  }

  // The host grants or takes Ann's speech; the server assigns or withdraws
  // her speaker, which `told` hear of.
  void SetAnnSpeaking(bool speaking, const std::vector<ParityListener*>& told) {
    QConfVoiceSpeaker speaker;
    speaker.Mutable()->set_account("ann");
    speaker.Mutable()->set_stream_id(kParityStreamId);
    ann_->module->OnSpeakStateChanged("ann",
                                      speaking ? kAttendeeSpeakingFlag : 0);
    for (ParityListener* p : told) {
      if (speaking)
        p->module->OnVoiceSpeakerAdded("ann", speaker);
      else
        p->module->OnVoiceSpeakerRemoved("ann", speaker);
    }
  }

  // Ann speaks her tone and both play out for `ms` milliseconds of real
  // time, at the pace of the sound devices.
  void AnnTalks(int ms) {
    base::RunLoop run_loop;
    int ticks = 0;
    base::RepeatingTimer timer;
    timer.Start(
        FROM_HERE, base::TimeDelta::FromMilliseconds(10),
        base::BindRepeating(
            [](VoiceParityTest* test, int* ticks, int wanted,
               base::RepeatingClosure quit) {
              test->ann_->library->PushMicrophoneTone(kParitySpeakerHz, -20);
              for (ParityListener* p : {test->ann_.get(), test->bob_.get()}) {
                const std::vector<int16_t> pcm = p->library->PullPlayout();
                for (size_t f = 0; f < pcm.size() / 2; ++f)
                  p->heard.push_back(pcm[2 * f]);
              }
              if (++*ticks == wanted)
                quit.Run();
            },
            this, &ticks, ms / 10, run_loop.QuitClosure()));
    run_loop.Run();
    timer.Stop();
  }

  // The voice server the two chose (the room has two): the one that
  // relayed anything.
  testserver::VoiceRelayStats VoiceStats() {
    testserver::VoiceRelayStats chosen;
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind != testserver::kVoiceServer)
        continue;
      const std::optional<testserver::VoiceRelayStats> stats =
          server_->VoiceStats(i);
      EXPECT_TRUE(stats);
      if (stats && stats->relayed + stats->parity_relayed > 0)
        chosen = *stats;
    }
    return chosen;
  }

  // Every voice server drops `share` of the audio units.
  void DropVoice(double share) {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == testserver::kVoiceServer) {
        ASSERT_TRUE(server_->SetVoiceDropShare(i, share));
      }
    }
  }

  std::unique_ptr<ParityListener> ann_;
  std::unique_ptr<ParityListener> bob_;
};

TEST_F(VoiceParityTest, LostUnitsAreRebuiltFromTheirNeighbours) {
  for (ParityListener* p : {ann_.get(), bob_.get()})
    EXPECT_TRUE(p->module->channel_is_udp());
  EXPECT_EQ(0, bob_->module->SetAudioIoMode(1));
  ASSERT_NO_FATAL_FAILURE(DropVoice(0.1));
  SetAnnSpeaking(true, {ann_.get(), bob_.get()});
  ASSERT_TRUE(ann_->module->WaitFor([&] {
    return ann_->module->IsLocalVoiceActive();
  })) << "the server never answered Ann's registration";
  AnnTalks(8000);

  // Once the server has answered the unregistration it counts nothing more
  // of Ann's stream, so its numbers are final; Bob, who still listens to
  // her, then waits for every unit it relayed.
  SetAnnSpeaking(false, {ann_.get()});
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kAnswered &&
               event.command == kUnregSpeakerRequest + 1 &&
               event.account == "ann";
      },
      1, base::TimeDelta::FromSeconds(30)));
  const testserver::VoiceRelayStats stats = VoiceStats();
  const VoiceModuleImpl::Counters sent = ann_->module->GetCounters();
  EXPECT_GT(sent.parity_units_sent, 0);
  EXPECT_GE(sent.units_sent, stats.relayed + stats.dropped);
  ASSERT_GE(stats.dropped_with_neighbours, 4)
      << "relayed " << stats.relayed << ", dropped " << stats.dropped;
  // Every unit but the first has its parity unit, also after a part-filled
  // unit of another packet time code (a talk spurt's end, or a frame late
  // on a loaded machine).
  EXPECT_EQ(0, sent.parity_units_skipped);
  EXPECT_GT(stats.parity_relayed, stats.relayed);
  ASSERT_TRUE(bob_->module->WaitFor([&] {
    return bob_->module->GetCounters().units_received ==
           stats.relayed + stats.parity_relayed;
  })) << "Bob received "
      << bob_->module->GetCounters().units_received << " of "
      << stats.relayed + stats.parity_relayed << " units";

  // Every audio unit Bob decoded beyond those that reached him was rebuilt.
  const VoiceModuleImpl::Counters got = bob_->module->GetCounters();
  const int64_t rebuilt = got.units_decoded - stats.relayed;
  EXPECT_LE(rebuilt, stats.dropped);
  EXPECT_GE(static_cast<double>(rebuilt),
            0.95 * static_cast<double>(stats.dropped_with_neighbours))
      << "rebuilt " << rebuilt << " of " << stats.dropped_with_neighbours;

  // The loss Bob measures is the loss the server injected: rebuilt units
  // do not count as arrived.
  bob_->module->OnTimer(5);
  const double injected = static_cast<double>(stats.dropped) /
                          static_cast<double>(stats.dropped + stats.relayed);
  EXPECT_NEAR(injected, bob_->module->GetLastLossAverage(), 0.02);

  // Bob's own figures of Ann's stream tell the same: every unit the server
  // relayed arrived, those he rebuilt are counted as recovered, and the
  // loss is that of the window he weighed.
  const std::vector<RemoteVoiceReceiveStats> received =
      bob_->module->GetRemoteVoiceReceiveStats();
  ASSERT_EQ(1u, received.size());
  ASSERT_EQ(1u, stats.streams.count(kParityStreamId));
  const testserver::VoiceStreamRelayStats& relayed =
      stats.streams.at(kParityStreamId);
  EXPECT_EQ(stats.relayed, relayed.relayed);
  EXPECT_EQ(stats.dropped_with_neighbours, relayed.dropped_with_neighbours);
  EXPECT_EQ(relayed.relayed, received[0].counts.units);
  EXPECT_EQ(stats.parity_relayed, received[0].counts.parity_units);
  EXPECT_EQ(rebuilt, received[0].counts.recovered());
  EXPECT_DOUBLE_EQ(bob_->module->GetLastLossAverage(), received[0].loss);
  SetAnnSpeaking(false, {bob_.get()});
  EXPECT_FALSE(bob_->module->HasRemoteVoice("ann"));

  // And the tone came through; nobody else's did.
  const size_t skip = std::min<size_t>(bob_->heard.size(), 48000);
  const std::vector<int16_t> heard(
      bob_->heard.begin() + static_cast<std::ptrdiff_t>(skip),
      bob_->heard.end());
  EXPECT_TRUE(vv::test::ToneStandsOut(heard, kParitySpeakerHz, kParityQuietHz));
}

}  // namespace
}  // namespace conf
