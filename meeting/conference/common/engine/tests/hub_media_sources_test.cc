// The hub's media sources over recording modules and a recording media
// engine: the loopback audio wish and the source it hands the voice module,
// audio sources of other modules, and files played as cameras, in every
// state of the hub.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"
#include "meeting/conference/common/engine/tests/support/voice_source_stub.h"

namespace conf {
namespace {

using Lines = std::vector<std::string>;

class HubMediaSourcesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gateway_.Start()); }

  // Every slot, or only the given ones, over the recording media engine.
  std::unique_ptr<SharedData> MakeHub(
      const std::set<HubModuleKind>& kinds = {}) {
    return std::make_unique<SharedData>(
        RecordingHubModuleFactories(&log_, kinds),
        RecordingHubMediaEngineFactory(&log_, true));
  }

  // The log from Init without the hub's own lines (module creation,
  // services, observers, the media engine's start).
  Lines SourceLines() {
    Lines kept;
    for (const std::string& line : log_.Take()) {
      if (line.starts_with("create ") || line.starts_with("start ") ||
          line.starts_with("observe ") || line.starts_with("unobserve ") ||
          line.starts_with("stop ") || line.starts_with("delete ") ||
          line == "media start") {
        continue;
      }
      kept.push_back(line);
    }
    return kept;
  }

  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  HubEventLog log_;
};

TEST_F(HubMediaSourcesTest, TheLoopbackWishReachesTheVoiceModuleWhileStarted) {
  std::unique_ptr<SharedData> hub = MakeHub();
  // Before the start only the wish is kept.
  hub->SetLoopbackAudio(true, "System sound");
  EXPECT_TRUE(hub->IsLoopbackAudioEnabled());
  EXPECT_EQ("System sound", hub->loopback_name());
  EXPECT_FALSE(hub->HasLoopbackSource());
  EXPECT_EQ(Lines(), log_.Take());

  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(Lines({"loopback acquire System sound",
                   "voice: add source System sound"}),
            SourceLines());
  EXPECT_TRUE(hub->HasLoopbackSource());

  // The same wish under another name changes nothing, not even the name.
  hub->SetLoopbackAudio(true, "Other");
  EXPECT_EQ("System sound", hub->loopback_name());
  EXPECT_EQ(Lines(), log_.Take());

  hub->SetLoopbackAudio(false, "");
  EXPECT_EQ(Lines({"voice: remove source System sound", "loopback release"}),
            log_.Take());
  EXPECT_FALSE(hub->HasLoopbackSource());
  // Without a name the source keeps its own.
  hub->SetLoopbackAudio(true, "");
  EXPECT_EQ(Lines({"loopback acquire ", "voice: add source Loopback"}),
            log_.Take());

  // The voice module lets it go before it is deleted; the source goes once
  // the modules are gone, before the media engine stops.
  hub->Shutdown();
  const Lines shutdown = log_.Take();
  const auto at = [&shutdown](const std::string& line) {
    return std::find(shutdown.begin(), shutdown.end(), line) - shutdown.begin();
  };
  ASSERT_LT(at("voice: remove source Loopback"),
            static_cast<long>(shutdown.size()));
  EXPECT_LT(at("voice: remove source Loopback"), at("delete voice"));
  EXPECT_LT(at("delete record"), at("loopback release"));
  EXPECT_EQ(static_cast<long>(shutdown.size()) - 1, at("media stop"));
  EXPECT_EQ(at("media stop") - 1, at("loopback release"));
  EXPECT_FALSE(hub->HasLoopbackSource());
  // The wish outlives the start, and a new start takes it up again.
  EXPECT_TRUE(hub->IsLoopbackAudioEnabled());
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(Lines({"loopback acquire ", "voice: add source Loopback"}),
            SourceLines());
  // The destructor of a started hub takes it back out too.
  hub.reset();
  const Lines destroyed = log_.Take();
  EXPECT_NE(destroyed.end(), std::find(destroyed.begin(), destroyed.end(),
                                       "voice: remove source Loopback"));
}

TEST_F(HubMediaSourcesTest, WithoutAVoiceModuleNoLoopbackIsTaken) {
  std::unique_ptr<SharedData> hub = MakeHub({HubModuleKind::kBusiness});
  hub->SetLoopbackAudio(true, "System sound");
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(Lines(), SourceLines());
  EXPECT_FALSE(hub->HasLoopbackSource());
  hub->SetLoopbackAudio(false, "");
  hub->SetLoopbackAudio(true, "Again");
  EXPECT_EQ(Lines(), SourceLines());
}

TEST_F(HubMediaSourcesTest, VoiceSourcesReachTheVoiceModuleOnlyWhileStarted) {
  std::unique_ptr<SharedData> hub = MakeHub();
  VoiceSourceStub camera_sound("Camera sound");
  ConfSharedDataInterface* shared = hub.get();
  shared->AddVoiceSource(&camera_sound);
  EXPECT_EQ(Lines(), log_.Take());

  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  log_.Take();
  shared->AddVoiceSource(&camera_sound);
  shared->RemoveVoiceSource(&camera_sound);
  shared->AddVoiceSource(nullptr);
  EXPECT_EQ(Lines({"voice: add source Camera sound",
                   "voice: remove source Camera sound"}),
            log_.Take());

  hub->Shutdown();
  log_.Take();
  shared->RemoveVoiceSource(&camera_sound);
  EXPECT_EQ(Lines(), log_.Take());
}

TEST_F(HubMediaSourcesTest, FileCamerasFollowTheStartsOfTheHub) {
  std::unique_ptr<SharedData> hub = MakeHub();
  // Before the start files are only listed, each path once; one that
  // cannot play is listed too.
  EXPECT_TRUE(hub->AddFileVideoSource("/tmp/a.mjpeg", "A"));
  EXPECT_FALSE(hub->AddFileVideoSource("/tmp/a.mjpeg", "Again"));
  EXPECT_TRUE(hub->AddFileVideoSource("/tmp/b.bad", "B"));
  EXPECT_EQ(Lines(), log_.Take());
  EXPECT_EQ(0, hub->FileCameraCount());

  // The start gives each its camera in the video module; the one that
  // cannot play stays listed without.
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(Lines({"file camera /tmp/a.mjpeg as 1", "video: add camera 1",
                   "file camera /tmp/b.bad refused"}),
            SourceLines());
  EXPECT_EQ(1, hub->FileCameraCount());
  EXPECT_EQ(std::vector<std::string>({"/tmp/a.mjpeg", "/tmp/b.bad"}),
            hub->FileVideoSourcePaths());

  // While started a file plays at once, or is refused and not listed.
  EXPECT_TRUE(hub->AddFileVideoSource("/tmp/c.png", "C"));
  EXPECT_FALSE(hub->AddFileVideoSource("/tmp/d.bad", "D"));
  EXPECT_EQ(Lines({"file camera /tmp/c.png as 2", "video: add camera 2",
                   "file camera /tmp/d.bad refused"}),
            log_.Take());
  EXPECT_EQ(2, hub->FileCameraCount());

  // Removing takes the camera out of the video module first; an unknown
  // path changes nothing.
  hub->RemoveFileVideoSource("/tmp/a.mjpeg");
  hub->RemoveFileVideoSource("/tmp/none.png");
  EXPECT_EQ(
      Lines({"video: remove camera 1", "file camera /tmp/a.mjpeg closed"}),
      log_.Take());
  EXPECT_EQ(std::vector<std::string>({"/tmp/b.bad", "/tmp/c.png"}),
            hub->FileVideoSourcePaths());

  // The shutdown takes the cameras out before the video module goes, then
  // forgets the files.
  hub->Shutdown();
  const Lines shutdown = log_.Take();
  const auto at = [&shutdown](const std::string& line) {
    return std::find(shutdown.begin(), shutdown.end(), line) - shutdown.begin();
  };
  ASSERT_LT(at("video: remove camera 2"), static_cast<long>(shutdown.size()));
  EXPECT_LT(at("video: remove camera 2"), at("delete video"));
  EXPECT_LT(at("delete video"), at("file camera /tmp/c.png closed"));
  EXPECT_LT(at("file camera /tmp/c.png closed"), at("media stop"));
  EXPECT_TRUE(hub->FileVideoSourcePaths().empty());
  EXPECT_EQ(0, hub->FileCameraCount());
}

TEST_F(HubMediaSourcesTest, WithoutAVideoModuleAStartedHubTakesNoFile) {
  std::unique_ptr<SharedData> hub = MakeHub({HubModuleKind::kBusiness});
  EXPECT_TRUE(hub->AddFileVideoSource("/tmp/a.mjpeg", "A"));
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(0, hub->FileCameraCount());
  EXPECT_FALSE(hub->AddFileVideoSource("/tmp/b.mjpeg", "B"));
  EXPECT_EQ(std::vector<std::string>({"/tmp/a.mjpeg"}),
            hub->FileVideoSourcePaths());
  hub->RemoveFileVideoSource("/tmp/a.mjpeg");
  EXPECT_TRUE(hub->FileVideoSourcePaths().empty());
}

}  // namespace
}  // namespace conf
