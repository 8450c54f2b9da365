/*
 * Checks the shared play object: its registration as the single instance, and the making, binding,
 * replacing and destroying of its five track managers. A factory hands out managers that write
 * their making, binding and destruction into one list, which the fixture publishes through a
 * global pointer. The tests then compare that list with the expected order. The factory is given
 * one name that decides which manager refuses its controller or is not made, so a test can break
 * the sequence at a chosen step.
 */
#include "meeting/conference/play/conf_play_shared.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/play/download/conf_play_local_download_center.h"

namespace play {
namespace {

// The list of the running test. It is written without a null check, so managers may exist only
// between SetUp and TearDown.
std::vector<std::string>* g_made = nullptr;

// A manager that notes when it is made, destroyed and bound, and refuses a
// controller when told to.
template <typename Face>
class NotingManager : public Face {
 public:
  NotingManager(std::string name, bool refuse)
      : name_(std::move(name)), refuse_(refuse) {
    g_made->push_back("make " + name_);
  }
  ~NotingManager() override { g_made->push_back("destroy " + name_); }
  // The call is noted before the decision, so a refused binding still shows in the list. A refusal
  // returns early and leaves `bound` null and the base class without the controller.
  bool SetPlayController(IPlayController* controller) override {
    g_made->push_back("bind " + name_);
    if (refuse_)
      return false;
    bound = controller;
    return ITrackManager::SetPlayController(controller);
  }
  int OnSessionBegin(uint32_t,
                     int32_t,
                     int32_t,
                     const std::string&,
                     const std::string&) override {
    return 0;
  }
  void OnSessionEnd(uint32_t, int32_t, int32_t) override {}
  void ResetSession(int32_t) override {}
  void Reset() override {}
  void OnSessionData(uint32_t,
                     int32_t,
                     int32_t,
                     const uint8_t*,
                     uint32_t,
                     uint8_t) override {}
  // Set only by an accepted binding. A test reads it to see which controller arrived.
  IPlayController* bound = nullptr;

 private:
  const std::string name_;
  const bool refuse_;
};

class Video : public NotingManager<IVideoTrackManager> {
 public:
  using NotingManager::NotingManager;
  void Subscribe(uint32_t, conf::VideoRenderSubscription** out) override {
    *out = nullptr;
  }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};
class Voice : public NotingManager<IVoiceTrackManager> {
 public:
  using NotingManager::NotingManager;
  int StartAudioMonitor(vv::AudioMonitorInterface::Client*,
                        const base::TimeDelta&) override {
    return 0;
  }
  int StopAudioMonitor() override { return 0; }
  int SetVolume(double) override { return 0; }
  int GetVolume(double*) override { return 0; }
  int SetSessionFlag(uint32_t, bool) override { return 0; }
  int SetNamedSessionFlag(const std::string&, bool) override { return 0; }
  int SetAllSessionsFlag(bool) override { return 0; }
  int GetSessionFlag(uint32_t, bool*) override { return 0; }
  int GetNamedSessionFlag(const std::string&, bool*) override { return 0; }
  int GetAllSessionsFlag(bool*) override { return 0; }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};
class Board : public NotingManager<IWhiteboardTrackManager> {
 public:
  using NotingManager::NotingManager;
  wb::IWBClientEngine* GetWhiteboard() override { return nullptr; }
};
class Desktop : public NotingManager<IDesktopSharedTrackManager> {
 public:
  using NotingManager::NotingManager;
  bool Attach(int32_t, ss::DecoderObserver*) override { return false; }
  void Detach(int32_t) override {}
};
class Business : public NotingManager<IBusinessTrackManager> {
 public:
  using NotingManager::NotingManager;
  int AddBusinessObserver(IBusinessObserver*) override { return 0; }
  int RemoveBusinessObserver(IBusinessObserver*) override { return 0; }
};

// A manager's name makes that manager refuse its controller, "no-board" leaves the whiteboard
// manager out, and an empty string matches none, so the five are made and accept.
class Factory : public ITrackManagerFactory {
 public:
  explicit Factory(std::string refusing) : refusing_(std::move(refusing)) {}
  void CreateBusinessTrackManager(
      std::unique_ptr<IBusinessTrackManager>* m) override {
    *m = std::make_unique<Business>("business", refusing_ == "business");
  }
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<IDesktopSharedTrackManager>* m) override {
    *m = std::make_unique<Desktop>("desktop", refusing_ == "desktop");
  }
  void CreateWhiteboardTrackManager(
      std::unique_ptr<IWhiteboardTrackManager>* m) override {
    // With "no-board" the caller's pointer is left untouched, which is how a manager that could
    // not be made looks to it. A refusing board is made and fails one step later.
    if (refusing_ != "no-board")
      *m = std::make_unique<Board>("board", refusing_ == "board");
  }
  void CreateVideoTrackManager(
      std::unique_ptr<IVideoTrackManager>* m) override {
    *m = std::make_unique<Video>("video", refusing_ == "video");
  }
  void CreateVoiceTrackManager(
      std::unique_ptr<IVoiceTrackManager>* m) override {
    *m = std::make_unique<Voice>("voice", refusing_ == "voice");
  }

 private:
  const std::string refusing_;
};

class Controller : public IPlayController {
 public:
  int NeedMoreData(int32_t, int32_t, int64_t) override { return 0; }
};

// The list belongs to the fixture, so it outlives the PlayShared objects local to a test body and
// can still take the notes of their destruction.
class PlaySharedTest : public ::testing::Test {
 protected:
  void SetUp() override { g_made = &made_; }
  void TearDown() override { g_made = nullptr; }
  std::vector<std::string> made_;
};

TEST_F(PlaySharedTest, OneInstanceIsRegisteredForItsLifetime) {
  EXPECT_EQ(PlayShared::GetInstance(), nullptr);
  {
    // The inner scope ends the object's life before the last check, which expects the registration
    // to be gone with it.
    PlayShared shared;
    EXPECT_EQ(PlayShared::GetInstance(), &shared);
    EXPECT_NE(shared.local_download_center(), nullptr);
    EXPECT_NE(shared.remote_download_center(), nullptr);
    EXPECT_FALSE(shared.initialised());
    EXPECT_EQ(shared.media_engine(), nullptr);
    // The two values differ in size and sign, so storing them in each other's place would show.
    shared.SetOption(3, -9);
    EXPECT_EQ(shared.option_flag(), 3);
    EXPECT_EQ(shared.option_value(), -9);
  }
  EXPECT_EQ(PlayShared::GetInstance(), nullptr);
}

// Each manager is bound right after it is made, before the next is made. The order is business,
// desktop, board, video, voice, and destruction runs exactly the other way.
TEST_F(PlaySharedTest, ManagersAreMadeInOrderBoundAndReplaced) {
  PlayShared shared;
  Controller controller;
  Factory factory("");
  ASSERT_TRUE(shared.CreateTrackManagers(factory, &controller));
  EXPECT_EQ(made_, (std::vector<std::string>{
                       "make business", "bind business", "make desktop",
                       "bind desktop", "make board", "bind board", "make video",
                       "bind video", "make voice", "bind voice"}));
  // The cast down holds because this factory puts nothing but a Video into the video slot.
  EXPECT_EQ(static_cast<Video*>(shared.video_track_manager())->bound,
            &controller);
  made_.clear();
  // Made again: each new one takes the place of (and destroys) the old.
  ASSERT_TRUE(shared.CreateTrackManagers(factory, &controller));
  // The replacement exists before the old manager goes, so "make" comes ahead of "destroy" for the
  // same name.
  EXPECT_EQ(made_[0], "make business");
  EXPECT_EQ(made_[1], "destroy business");
  made_.clear();
  shared.DestroyTrackManagers();
  EXPECT_EQ(made_, (std::vector<std::string>{"destroy voice", "destroy video",
                                             "destroy board", "destroy desktop",
                                             "destroy business"}));
  EXPECT_EQ(shared.business_track_manager(), nullptr);
}

TEST_F(PlaySharedTest, AManagerNotMadeOrRefusingStopsTheBinding) {
  // The cases fail at the first manager, in the middle by refusing, in the middle by not being
  // made, and at the last one. Each pass has its own PlayShared, destroyed before the next
  // registers itself.
  for (const char* refusing : {"business", "board", "no-board", "voice"}) {
    SCOPED_TRACE(refusing);
    PlayShared shared;
    Controller controller;
    Factory factory(refusing);
    EXPECT_FALSE(shared.CreateTrackManagers(factory, &controller));
    // Voice comes last, so a voice manager exists only when voice itself is the one refusing. For
    // example, "board" stops the sequence before video and voice are made.
    EXPECT_EQ(shared.voice_track_manager() != nullptr,
              std::string(refusing) == "voice");
  }
}

}  // namespace
}  // namespace play
