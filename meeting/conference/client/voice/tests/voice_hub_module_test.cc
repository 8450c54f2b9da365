// The voice module in the hub: made after the business module with the
// voice engine of its factory, registered as network service 12 on a
// thread of its own, and gone again with the hub's shutdown.
#include "meeting/conference/client/voice/voice_hub_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "core/aio/aio_engine.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/business_hub_module.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

constexpr uint8_t kVoiceServiceId = 12;

// Does nothing by itself; it is a second handler with which a test finds out whether a service id
// is taken.
class IdleHandler : public aio::Handler {
 public:
  void OnInitialize(aio::IoEService*, aio::ServiceCallbacks*) override {}
  void OnUninitialize() override {}
};

// Holds what a hub needs around it, while each test makes and shuts down its own hub. A hub has to
// be shut down within the test body, before TearDown destroys the thread pools.
class VoiceHubTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vv::CreateThreadPools());
    ASSERT_TRUE(gateway_.Start());
  }
  void TearDown() override { vv::DestroyThreadPools(); }

  // Fills the business and voice slots. Without an engine the voice slot still has its factory,
  // but the engine maker inside returns null. `made` may stay empty when a test does not care
  // which modules are made.
  HubModuleFactories Factories(
      bool with_engine,
      VoiceModuleMadeCallback made = VoiceModuleMadeCallback()) {
    HubModuleFactories factories;
    factories[static_cast<int>(HubModuleKind::kBusiness)] =
        base::BindRepeating(&CreateBusinessHubModule);
    factories[static_cast<int>(HubModuleKind::kVoice)] = VoiceHubModuleFactory(
        base::BindRepeating(
            [](vv::test::VoiceTestEngine* library,
               bool with_engine) -> std::unique_ptr<vv::VoiceEngineInterface> {
              // The lambda captures nothing, as BindRepeating requires; the library and the switch
              // are bound as arguments, so the factory stays usable after Factories() has
              // returned.
              return with_engine ? vv::CreateVoiceEngine(library) : nullptr;
            },
            &library_, with_engine),
        std::move(made));
    return factories;
  }

  // Declared first and so destroyed last, after the gateway and the library.
  base::MessageLoop loop_;
  vv::test::VoiceTestEngine library_;
  common::ClientNetGateway gateway_;
};

// Whether id 12 is taken is learned by trying to register another handler under it: refused while
// the hub runs, accepted after its shutdown.
TEST_F(VoiceHubTest, RegisteredAsServiceTwelveAndGoneWithTheHub) {
  SharedData hub(Factories(true), HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  auto* voice = static_cast<VoiceHubModule*>(hub.module(HubModuleKind::kVoice));
  ASSERT_NE(nullptr, voice);
  EXPECT_TRUE(voice->voice()->HasAioHandler());
  IdleHandler other;
  EXPECT_FALSE(gateway_.GetAioEngine()->main()->RegisterHandler(
      &other, kVoiceServiceId, true, 64));

  // As a business observer, the own speaking state opens the microphone
  // and closes it again: the business module tells 1 or 0, not a flag word.
  const std::string own = hub.GetOwnAttendee().Get().base().account();
  voice->OnSpeakStateChanged(own, 1);
  EXPECT_NE(nullptr, voice->voice()->GetMicrophoneSource());
  voice->OnSpeakStateChanged(own, 0);
  EXPECT_EQ(nullptr, voice->voice()->GetMicrophoneSource());

  // `voice` must not be used after this, as the hub no longer has the module.
  hub.Shutdown();
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kVoice));
  EXPECT_TRUE(gateway_.GetAioEngine()->main()->RegisterHandler(
      &other, kVoiceServiceId, true, 64));
  // Takes the handler off again before the local `other` goes out of scope, since the gateway
  // lives longer than the test body.
  EXPECT_TRUE(
      gateway_.GetAioEngine()->main()->DeRegisterHandler(kVoiceServiceId));
}

// Runs a whole hub once with an engine and once without, with a fresh list for each pass.
TEST_F(VoiceHubTest, TellsOfEveryModuleItMakes) {
  for (bool with_engine : {true, false}) {
    SCOPED_TRACE(with_engine);
    // The callback writes here through a bound pointer, so the list is declared before the hub and
    // outlives it.
    std::vector<VoiceModuleImpl*> made;
    SharedData hub(
        Factories(with_engine,
                  base::BindRepeating(
                      [](std::vector<VoiceModuleImpl*>* made,
                         VoiceModuleImpl* module) { made->push_back(module); },
                      &made)),
        HubMediaEngineFactory());
    ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
    auto* voice =
        static_cast<VoiceHubModule*>(hub.module(HubModuleKind::kVoice));
    // Without an engine the slot stays empty and nothing is told.
    ASSERT_EQ(with_engine, voice != nullptr);
    if (with_engine) {
      // Compares the whole list, so a module told twice would fail as well as one not told.
      EXPECT_EQ(std::vector<VoiceModuleImpl*>{voice->voice()}, made);
    } else {
      EXPECT_TRUE(made.empty());
    }
    hub.Shutdown();
  }
}

TEST_F(VoiceHubTest, IsTheSlotsDataModuleAndHearsTheSpeakersVoiceActivity) {
  // The fixture does not set the vector, so this test, which gives voices stream ids, sets it
  // itself.
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  SharedData hub(Factories(true), HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  auto* voice = static_cast<VoiceHubModule*>(hub.module(HubModuleKind::kVoice));
  ASSERT_NE(nullptr, voice);
  EXPECT_EQ(voice->voice(), hub.data_module(HubModuleKind::kVoice));
  // The cast gives the address of the Voice part of the module, which may differ from the address
  // of the module object.
  EXPECT_EQ(static_cast<Voice*>(voice->voice()), voice->voice_interface());
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kBusiness)->voice_interface());

  const std::string own = hub.GetOwnAttendee().Get().base().account();
  QConfAttendee ann;
  ann.Mutable()->mutable_base()->set_account("ann");
  // "ann" has to be an attendee of the room before she is made a speaker below.
  hub.AddAttendee(ann);
  // The rows run on one hub, each from the state the row before left. Own stream 5 stays through
  // both of ann's rows, and only the last row takes it back to -1, meaning no own stream.
  struct Case {
    std::string account;
    uint32_t stream_id;
    bool active;
    int32_t own_stream;  // afterwards
    bool remote;         // "ann" has a remote voice afterwards
  } kCases[] = {
      {own, 5, true, 5, false},
      {"ann", 6, true, 5, true},
      {"ann", 6, false, 5, false},
      {own, 5, false, -1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.account << " " << c.active);
    QConfVoiceSpeaker speaker;
    speaker.Mutable()->set_account(c.account);
    speaker.Mutable()->set_stream_id(c.stream_id);
    // Called through the BusinessObserver base, so the test also shows that the hub module can be
    // told of speakers as such an observer.
    BusinessObserver* observer = voice;
    if (c.active)
      observer->OnVoiceSpeakerActive(c.account, speaker);
    else
      observer->OnVoiceSpeakerInactive(c.account, speaker);
    EXPECT_EQ(c.own_stream, voice->voice()->GetLocalStreamId());
    EXPECT_EQ(c.remote, voice->voice()->HasRemoteVoice("ann"));
  }
  // The hub and its voices go first; the vector is cleared when nothing is left to use it.
  hub.Shutdown();
  ClearStreamCipherIv();
}

// A missing voice engine is no failure of the hub: Init still succeeds and the business module is
// there.
TEST_F(VoiceHubTest, NoEngineLeavesTheSlotEmpty) {
  SharedData hub(Factories(false), HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kVoice));
  EXPECT_NE(nullptr, hub.module(HubModuleKind::kBusiness));
  hub.Shutdown();
}

}  // namespace
}  // namespace conf
