// The IP camera module through the engine facade's conf::IPCamera: its
// searches and descriptions through the real searcher and "onvif" plug-in
// against the project's test camera on loopback (unicast targets only), and
// its cameras as real camera devices over players that play nothing, whose
// events the test raises, with the video and voice slots as recording
// targets.
#include "meeting/conference/client/ipcamera/ip_camera_module.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_enumerator.h"
#include "base/file_path.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "core/vv/ipcamera/ip_camera_with_media_player.h"
#include "core/vv/ipcamera/tests/support/recording_player.h"
#include "meeting/conference/client/ipstream/tests/support/recording_targets.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace conf {
namespace {

using test::RecordingTargets;

using Lines = std::vector<std::string>;

// The observer calls as "connected 5 0" and "error 5 -3".
class RecordingObserver : public IPCameraObserver {
 public:
  explicit RecordingObserver(Lines* calls) : calls_(calls) {}
  void OnConnected(int32_t id, int32_t error) override {
    calls_->push_back("connected " + std::to_string(id) + " " +
                      std::to_string(error));
  }
  void OnOpened(int32_t id, int32_t error) override {
    calls_->push_back("error " + std::to_string(id) + " " +
                      std::to_string(error));
  }

 private:
  Lines* const calls_;
};

// The threads of this process whose kernel name is `name` cut to the
// kernel's 15 bytes.
int ThreadsNamed(const std::string& name) {
  const std::string cut = name.substr(0, 15);
  int count = 0;
  base::FileEnumerator tasks(base::FilePath("/proc/self/task"), false,
                             base::FileEnumerator::DIRECTORIES);
  for (base::FilePath task = tasks.Next(); !task.empty(); task = tasks.Next()) {
    std::ifstream comm(task.AppendASCII("comm").value());
    std::string line;
    if (std::getline(comm, line) && line == cut)
      ++count;
  }
  return count;
}

// A module that goes lets its searcher thread end on a thread of its own;
// waits until no more than `count` of them are left.
bool SearchThreadsDownTo(int count) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ThreadsNamed(IPCameraModule::kSearchThreadName) > count) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    base::PlatformThread::YieldCurrentThread();
  }
  return true;
}

// The program does not exit under a searcher thread still running: the
// last case's threads end before the leak check looks at the heap, or the
// library state they hold reads as leaked.
class SearchThreadsEnd : public testing::Environment {
 public:
  void TearDown() override { EXPECT_TRUE(SearchThreadsDownTo(0)); }
};
testing::Environment* const kSearchThreadsEnd =
    testing::AddGlobalTestEnvironment(new SearchThreadsEnd);

class IPCameraModuleTest : public testing::Test {
 protected:
  IPCameraModuleTest()
      : module_(std::make_unique<RecordingTargets>(&targets_),
                base::BindRepeating(&IPCameraModuleTest::MakeCamera,
                                    base::Unretained(this))) {}

  void SetUp() override {
    onvif::test::CameraDescription description =
        onvif::test::CameraWithProfiles(2);
    description.login = onvif::test::CameraLogin::kHttpDigest;
    description.user = onvif::test::kCameraUser;
    description.password = onvif::test::kCameraPassword;
    camera_ = onvif::test::StartCamera(description);
    ASSERT_TRUE(camera_);
    facade()->AddObserver(&observer_);
  }

 public:
  std::unique_ptr<vv::IPCameraInterface> MakeCamera(bool recording) {
    auto player = std::make_unique<vv::test::RecordingPlayer>(next_id_);
    players_[next_id_] = player.get();
    return std::make_unique<vv::IPCameraWithMediaPlayer>(std::move(player),
                                                         recording);
  }

 protected:
  IPCamera* facade() { return &module_; }

  // A callback that keeps its answers and wakes the waiter.
  IPCameraSearchCallback Keep(std::vector<IPCameraSearchResult>* answers) {
    return base::BindRepeating(
        [](std::vector<IPCameraSearchResult>* answers, LoopWaiter* waiter,
           const IPCameraSearchResult& answer) {
          answers->push_back(answer);
          waiter->Quit();
        },
        answers, &waiter_);
  }

  bool WaitForAnswers(const std::vector<IPCameraSearchResult>& answers,
                      size_t count) {
    return waiter_.WaitFor([&] { return answers.size() >= count; });
  }

  // The test camera's description, read with its login.
  IPCameraInfo Described() {
    std::vector<IPCameraSearchResult> answers;
    EXPECT_EQ(0, facade()->GetCameraInfo("127.0.0.1", camera_->http_port(),
                                         onvif::test::kCameraUser,
                                         onvif::test::kCameraPassword,
                                         Keep(&answers)));
    EXPECT_TRUE(WaitForAnswers(answers, 1));
    EXPECT_FALSE(facade()->IsSearching());
    return answers.empty() ? IPCameraInfo() : answers[0].info;
  }

  uint16_t OpenProfile(const IPCameraInfo& info,
                       uint16_t id,
                       int32_t profile_index,
                       bool main_stream,
                       bool audio_disabled = false) {
    next_id_ = id;
    IPCameraSettings settings;
    settings.info = info;
    settings.profile_index = profile_index;
    settings.main_stream = main_stream;
    settings.delay = base::TimeDelta::FromMilliseconds(300);
    settings.audio_disabled = audio_disabled;
    settings.video_name = "Door camera";
    settings.audio_name = "Door sound";
    return static_cast<uint16_t>(facade()->OpenCamera(settings));
  }

  base::MessageLoop loop_;
  LoopWaiter waiter_;
  std::unique_ptr<onvif::test::OnvifTestCamera> camera_;
  Lines targets_;
  Lines events_;
  RecordingObserver observer_{&events_};
  std::map<uint16_t, vv::test::RecordingPlayer*> players_;
  uint16_t next_id_ = 1;
  IPCameraModule module_;
};

TEST_F(IPCameraModuleTest, AFoundCameraIsDescribedWithItsLoginAndOpened) {
  std::vector<IPCameraSearchResult> found;
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  EXPECT_TRUE(facade()->IsSearching());
  ASSERT_TRUE(WaitForAnswers(found, 1));
  EXPECT_FALSE(facade()->IsSearching());
  ASSERT_EQ(0, found[0].result);
  ASSERT_EQ(1u, found[0].cameras.size());
  const IPCameraEntry entry = found[0].cameras[0];
  EXPECT_EQ("127.0.0.1", entry.address);
  EXPECT_EQ(camera_->http_port(), entry.port);

  // Without the login, or with a wrong one, the camera tells nothing.
  struct Case {
    const char* name;
    const char* user;
    const char* password;
  } const kRefused[] = {
      {"no login", "", ""},
      {"a wrong password", onvif::test::kCameraUser, "wrong"},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(c.name);
    std::vector<IPCameraSearchResult> answers;
    ASSERT_EQ(0, facade()->GetCameraInfo(entry.address, entry.port, c.user,
                                         c.password, Keep(&answers)));
    ASSERT_TRUE(WaitForAnswers(answers, 1));
    EXPECT_EQ(-1, answers[0].result);
    EXPECT_TRUE(answers[0].info.profiles.empty());
  }
  // The overload without a login asks without one.
  std::vector<IPCameraSearchResult> unlogged;
  ASSERT_EQ(
      0, facade()->GetCameraInfo(entry.address, entry.port, Keep(&unlogged)));
  ASSERT_TRUE(WaitForAnswers(unlogged, 1));
  EXPECT_EQ(-1, unlogged[0].result);

  const IPCameraInfo info = Described();
  EXPECT_EQ(entry, info.entry);
  EXPECT_EQ("Brivantel TestCam", info.name);
  EXPECT_TRUE(info.ptz_supported);
  EXPECT_EQ(onvif::test::kCameraUser, info.user_name);
  EXPECT_EQ(onvif::test::kCameraPassword, info.password);
  ASSERT_EQ(2u, info.profiles.size());
  EXPECT_EQ(1, info.profiles[1].index);
  EXPECT_EQ("rtsp://127.0.0.1:8554/stream0", info.profiles[0].main_stream_url);
  EXPECT_EQ("rtsp://127.0.0.1:8554/stream1", info.profiles[0].sub_stream_url);
  // Main width and height, sub width and height, main and sub frame rates.
  const int32_t kFirstValues[6] = {640, 480, 641, 481, 25, 24};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(kFirstValues[i], info.profiles[0].values[i]) << i;
  EXPECT_FALSE(
      onvif::test::AnyRequestHolds(*camera_, onvif::test::kCameraPassword));

  // Profile 0's sub stream opens with the camera's login and the delay.
  ASSERT_EQ(7, OpenProfile(info, 7, 0, false));
  EXPECT_EQ(1u, module_.camera_count());
  const vv::test::OpenCall& call = players_[7]->opens.at(0);
  EXPECT_EQ("rtsp://127.0.0.1:8554/stream1", call.address);
  EXPECT_EQ(onvif::test::kCameraUser, call.user);
  EXPECT_EQ(onvif::test::kCameraPassword, call.password);
  EXPECT_EQ(300, call.buffering.InMilliseconds());
  EXPECT_EQ("Door camera", module_.camera(7)->GetVideoDeviceName().name);

  call.observer->OnOpened(7, 0);
  call.observer->OnVideoAvailable(7);
  call.observer->OnAudioAvailable(7);
  EXPECT_EQ((Lines{"connected 7 0"}), events_);
  EXPECT_EQ((Lines{"video+7", "voice+7"}), targets_);
  EXPECT_EQ(0, facade()->SetCameraVolume(7, 0.5));
  EXPECT_DOUBLE_EQ(0.5, players_[7]->GetVolume());
  EXPECT_EQ(-1, facade()->SetCameraVolume(8, 0.5));
  EXPECT_EQ(0, facade()->CloseCamera(7));
  EXPECT_EQ((Lines{"video+7", "voice+7", "video-7", "voice-7"}), targets_);
  EXPECT_EQ(0u, module_.camera_count());
}

TEST_F(IPCameraModuleTest, ASearchWhileADescriptionIsPendingIsRefused) {
  std::vector<IPCameraSearchResult> described;
  std::vector<IPCameraSearchResult> found;
  ASSERT_EQ(0, facade()->GetCameraInfo(
                   "127.0.0.1", camera_->http_port(), onvif::test::kCameraUser,
                   onvif::test::kCameraPassword, Keep(&described)));
  EXPECT_EQ(-1,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  EXPECT_EQ(-1, facade()->GetCameraInfo("127.0.0.1", camera_->http_port(),
                                        Keep(&found)));
  EXPECT_TRUE(facade()->IsSearching());
  ASSERT_TRUE(WaitForAnswers(described, 1));
  EXPECT_EQ(0, described[0].result) << "the pending request is undisturbed";
  EXPECT_FALSE(facade()->IsSearching());
  // Nothing else answers: a search started now is the next to answer.
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(found, 1));
  EXPECT_EQ(1u, described.size());
  EXPECT_EQ(0, found[0].result);
}

TEST_F(IPCameraModuleTest, OnlyTheSearchAfterACancelAnswers) {
  std::vector<IPCameraSearchResult> cancelled;
  std::vector<IPCameraSearchResult> found;
  ASSERT_EQ(
      0, facade()->SearchCameras(Keep(&cancelled), camera_->DiscoveryTarget()));
  EXPECT_EQ(0, facade()->StopSearch());
  EXPECT_FALSE(facade()->IsSearching());
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  // The search thread runs the two in order: by the second answer the
  // first one's has come back and was dropped.
  ASSERT_TRUE(WaitForAnswers(found, 1));
  EXPECT_EQ(0, found[0].result);
  EXPECT_TRUE(cancelled.empty());
  EXPECT_EQ(0, facade()->StopSearch()) << "nothing to cancel";
}

TEST_F(IPCameraModuleTest, ARequestFromInsideTheCallbackIsRefused) {
  struct Case {
    const char* name;
    bool cancel_first;
    int32_t expected;
  } const kCases[] = {
      {"the answering search still counts", false, -1},
      {"after a cancel a new search starts", true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<IPCameraSearchResult> nested;
    std::optional<int32_t> started;
    bool searching_inside = false;
    IPCameraSearchCallback outer = base::BindRepeating(
        [](IPCamera* cameras, const Case* c, std::optional<int32_t>* started,
           bool* searching, IPCameraSearchCallback next, LoopWaiter* waiter,
           const std::string& target, const IPCameraSearchResult&) {
          *searching = cameras->IsSearching();
          if (c->cancel_first)
            cameras->StopSearch();
          *started = cameras->SearchCameras(next, target);
          waiter->Quit();
        },
        facade(), &c, &started, &searching_inside, Keep(&nested), &waiter_,
        camera_->DiscoveryTarget());
    ASSERT_EQ(0, facade()->SearchCameras(outer, camera_->DiscoveryTarget()));
    ASSERT_TRUE(waiter_.WaitFor([&] { return started.has_value(); }));
    EXPECT_TRUE(searching_inside);
    EXPECT_EQ(c.expected, *started);
    if (c.expected == 0) {
      EXPECT_TRUE(facade()->IsSearching())
          << "the new search outlives the answered one";
      ASSERT_TRUE(WaitForAnswers(nested, 1));
      EXPECT_EQ(0, nested[0].result);
    }
    EXPECT_FALSE(facade()->IsSearching());
  }
}

// A searcher whose runner never takes the work: it answers -1 and never
// runs the callback.
class RefusingSearcher : public vv::IPCameraSerachInterface {
 public:
  int32_t SearchLAN(scoped_refptr<base::TaskRunner>,
                    SearchCallback,
                    const std::string&) override {
    return -1;
  }
  int32_t GetInfo(scoped_refptr<base::TaskRunner>,
                  InfoCallback,
                  const vv::IPCameraAddress&,
                  const vv::IPCameraAuth&) override {
    return -1;
  }
};

TEST_F(IPCameraModuleTest, ARequestThatWasNotPostedLeavesNothingPending) {
  // The first two searchers refuse, the later ones are the real searcher.
  int made = 0;
  IPCameraModule module(
      std::make_unique<RecordingTargets>(&targets_),
      IPCameraModule::CameraFactory(),
      base::BindRepeating(
          [](int* made) -> std::unique_ptr<vv::IPCameraSerachInterface> {
            if ((*made)++ < 2)
              return std::make_unique<RefusingSearcher>();
            return vv::CreateIPCameraSearcher();
          },
          &made));
  std::vector<IPCameraSearchResult> answers;
  EXPECT_EQ(-1,
            module.SearchCameras(Keep(&answers), camera_->DiscoveryTarget()));
  EXPECT_FALSE(module.IsSearching());
  EXPECT_EQ(-1, module.GetCameraInfo("127.0.0.1", camera_->http_port(),
                                     Keep(&answers)));
  EXPECT_FALSE(module.IsSearching());
  // Otherwise no later request could start until a cancel.
  ASSERT_EQ(0,
            module.SearchCameras(Keep(&answers), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(answers, 1));
  EXPECT_EQ(1u, answers.size());
  EXPECT_EQ(0, answers[0].result);
  EXPECT_EQ(3, made);
}

TEST_F(IPCameraModuleTest, AllRequestsRunOnOneSearcherThread) {
  // An earlier case's module lets its searcher thread end on a thread of
  // its own: the count starts once those have ended.
  EXPECT_TRUE(SearchThreadsDownTo(0));
  const int before = ThreadsNamed(IPCameraModule::kSearchThreadName);
  EXPECT_EQ(0, before);
  EXPECT_EQ(nullptr, module_.search_thread());
  std::vector<IPCameraSearchResult> found;
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(found, 1));
  const base::Thread* thread = module_.search_thread();
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ("IPCameraSearcher", thread->thread_name());
  EXPECT_TRUE(thread->IsRunning());
  const base::PlatformThreadId id = thread->GetThreadId();
  EXPECT_EQ(before + 1, ThreadsNamed(IPCameraModule::kSearchThreadName));

  Described();
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(found, 2));
  EXPECT_EQ(thread, module_.search_thread());
  EXPECT_EQ(id, module_.search_thread()->GetThreadId());
  EXPECT_EQ(before + 1, ThreadsNamed(IPCameraModule::kSearchThreadName));
}

TEST_F(IPCameraModuleTest, AProfileTheCameraLacksOpensNothing) {
  const IPCameraInfo info = Described();
  ASSERT_EQ(2u, info.profiles.size());
  struct Case {
    const char* name;
    int32_t profile_index;
    bool main_stream;
  } const kCases[] = {
      {"an index the camera does not have", 5, true},
      {"no index", -1, true},
      {"the last profile has no sub stream", 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0xFFFF, OpenProfile(info, 3, c.profile_index, c.main_stream));
    // The refused device is gone with its player.
    EXPECT_EQ(0u, module_.camera_count());
    EXPECT_EQ(nullptr, module_.camera(3));
  }
  EXPECT_TRUE(targets_.empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(IPCameraModuleTest, ADeviceErrorTakesTheMediaBackAndKeepsTheCamera) {
  const IPCameraInfo info = Described();
  ASSERT_EQ(4, OpenProfile(info, 4, 1, true));
  ASSERT_EQ(5, OpenProfile(info, 5, 0, true, /*audio_disabled=*/true));
  vv::MediaPlayInterface::Observer* device4 = players_[4]->opens.at(0).observer;
  vv::MediaPlayInterface::Observer* device5 = players_[5]->opens.at(0).observer;
  for (auto* device : {device4, device5}) {
    const uint16_t id = device == device4 ? 4 : 5;
    device->OnOpened(id, 0);
    device->OnVideoAvailable(id);
    device->OnAudioAvailable(id);
  }
  EXPECT_EQ((Lines{"video+4", "voice+4", "video+5"}), targets_);
  EXPECT_TRUE(facade()->IsCameraAudioDisabled(5));

  targets_.clear();
  device4->OnError(4, -7);
  EXPECT_EQ((Lines{"video-4", "voice-4"}), targets_);
  EXPECT_EQ((Lines{"connected 4 0", "connected 5 0", "error 4 -7"}), events_);
  EXPECT_EQ(2u, module_.camera_count()) << "the entry stays until closed";
  // A camera has no end: the player's end leaves everything as it is.
  targets_.clear();
  device5->OnEnded(5);
  EXPECT_TRUE(targets_.empty());
  EXPECT_EQ(3u, events_.size());

  // The sound switches of a live camera.
  facade()->SetCameraAudioDisabled(5, false);
  facade()->SetCameraAudioOption(5, true);
  EXPECT_TRUE(facade()->GetCameraAudioOption(5));
  EXPECT_EQ((Lines{"voice+5", "voice-5", "mic+5"}), targets_);

  targets_.clear();
  EXPECT_EQ(0, facade()->CloseCamera(4));
  EXPECT_TRUE(targets_.empty()) << "its media went with the error";
  EXPECT_EQ(1u, module_.camera_count());
}

TEST_F(IPCameraModuleTest, TheModuleGoesWithARequestPending) {
  auto module = std::make_unique<IPCameraModule>(
      std::make_unique<RecordingTargets>(&targets_));
  std::vector<IPCameraSearchResult> found;
  ASSERT_EQ(0, module->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  module.reset();
  // A later search of another module answers; the gone one's never does.
  ASSERT_EQ(0,
            facade()->SearchCameras(Keep(&found), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(found, 1));
  EXPECT_EQ(1u, found.size());
  EXPECT_EQ(0, found[0].result);
}

// A camera that takes the connection and never answers holds the
// description for the plug-in's time-outs; the module goes at once all the
// same, and the abandoned request never answers.
TEST_F(IPCameraModuleTest, TheModuleGoesAtOnceWhileACameraNeverAnswers) {
  // Connections wait in the backlog: taken by the kernel, never answered.
  const int stalled = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(0, bind(stalled, reinterpret_cast<sockaddr*>(&address), length));
  ASSERT_EQ(0, listen(stalled, 8));
  ASSERT_EQ(
      0, getsockname(stalled, reinterpret_cast<sockaddr*>(&address), &length));

  auto module = std::make_unique<IPCameraModule>(
      std::make_unique<RecordingTargets>(&targets_));
  std::vector<IPCameraSearchResult> answers;
  ASSERT_EQ(0, module->GetCameraInfo("127.0.0.1", ntohs(address.sin_port),
                                     Keep(&answers)));
  const auto start = std::chrono::steady_clock::now();
  module.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The camera lets go; the request fails there and answers nobody.
  close(stalled);
  ASSERT_EQ(
      0, facade()->SearchCameras(Keep(&answers), camera_->DiscoveryTarget()));
  ASSERT_TRUE(WaitForAnswers(answers, 1));
  EXPECT_EQ(1u, answers.size());
  EXPECT_EQ(0, answers[0].result);
  EXPECT_FALSE(answers[0].cameras.empty());
  // The abandoned thread ends once the camera has let go; the fixture's
  // own stays.
  EXPECT_TRUE(SearchThreadsDownTo(1));
}

}  // namespace
}  // namespace conf
