// The camera search over a stand-in plug-in beside this program: counts
// beyond the blocks, refused instances and failing calls, which the real
// plug-in never gives, with every plug-in call recorded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/ipcamera/ip_camera_serarcher.h"
#include "gtest/gtest.h"
#include "plugins/onvif/tests/support/fake_onvif_control.h"

namespace vv {
namespace {

using onvif::test::FakeInfo;
using onvif::test::FakeSearch;
using onvif::test::TakeFakeLog;

class SearcherFakePluginTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(worker_.Start());
    onvif::test::FakeAllowInstances(true);
    TakeFakeLog();
  }

  using SearchAnswer = std::pair<int32_t, std::vector<IPCameraAddress>>;
  using InfoAnswer = std::pair<int32_t, IPCameraInfo>;

  // Runs the loop until the callback has run (or 30 s).
  void Wait(base::RunLoop* run_loop) {
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop->QuitClosure(), base::TimeDelta::FromSeconds(30));
    run_loop->Run();
  }

  std::optional<SearchAnswer> Search() {
    std::optional<SearchAnswer> answer;
    base::RunLoop run_loop;
    EXPECT_EQ(
        searcher_.SearchLAN(worker_.task_runner(),
                            base::BindOnce(
                                [](std::optional<SearchAnswer>* answer,
                                   base::RepeatingClosure quit, int32_t result,
                                   const std::vector<IPCameraAddress>& found) {
                                  answer->emplace(result, found);
                                  quit.Run();
                                },
                                &answer, run_loop.QuitClosure()),
                            "239.255.255.250:3702"),
        0);
    Wait(&run_loop);
    return answer;
  }

  std::optional<InfoAnswer> Describe(const IPCameraAddress& address,
                                     const IPCameraAuth& auth) {
    std::optional<InfoAnswer> answer;
    base::RunLoop run_loop;
    EXPECT_EQ(
        searcher_.GetInfo(worker_.task_runner(),
                          base::BindOnce(
                              [](std::optional<InfoAnswer>* answer,
                                 base::RepeatingClosure quit, int32_t result,
                                 const IPCameraInfo& info) {
                                answer->emplace(result, info);
                                quit.Run();
                              },
                              &answer, run_loop.QuitClosure()),
                          address, auth),
        0);
    Wait(&run_loop);
    return answer;
  }

  base::MessageLoop loop_;
  base::Thread worker_{"IPCameraSearcher"};
  // Registers the stand-in: no engine runs here.
  IPCameraSearcher searcher_;
};

TEST_F(SearcherFakePluginTest, SearchCountsAreBoundedAndRepeatsKept) {
  std::string seventy;
  for (int i = 0; i < 70; ++i)
    seventy += (i ? " 10.0.0." : "10.0.0.") + std::to_string(i);
  struct Case {
    const char* name;
    int32_t reported;
    std::string hosts;
    int32_t result;
    std::vector<std::string> found;
  } kCases[] = {
      {"a count above 64", 100, seventy, 0, {}},
      {"the same host twice",
       2,
       "10.0.0.5 10.0.0.5",
       0,
       {"10.0.0.5", "10.0.0.5"}},
      {"fewer reported than written", 1, "a b", 0, {"a"}},
      {"a count of 0", 0, "10.0.0.5", -1, {}},
      {"a count below 0", -4, "10.0.0.5", -1, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeSearch(c.reported, c.hosts);
    const auto answer = Search();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, c.result);
    if (c.reported > 64) {
      ASSERT_EQ(answer->second.size(), 64u);
      EXPECT_EQ(answer->second[63].host, "10.0.0.63");
      EXPECT_EQ(answer->second[63].port, 80 + 63);
    } else {
      std::vector<std::string> hosts;
      for (const IPCameraAddress& address : answer->second)
        hosts.push_back(address.host);
      EXPECT_EQ(hosts, c.found);
    }
    // One instance for the search, released at its end.
    EXPECT_EQ(TakeFakeLog(),
              "CreateInstance\nSearchDevices 239.255.255.250:3702 64\n"
              "DestroyInstance\n");
  }
}

TEST_F(SearcherFakePluginTest, DescriptionsKeepFourProfilesInOrder) {
  FakeInfo(0, 7, "Lobby camera");
  const auto answer = Describe({"10.0.0.5", 8080}, {"admin", "secret"});
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->first, 0);
  const IPCameraInfo& info = answer->second;
  EXPECT_EQ(info.name, "Lobby camera");
  EXPECT_TRUE(info.ptz_supported);
  EXPECT_EQ(info.address.ToString(), "10.0.0.5:8080");
  EXPECT_EQ(info.auth.user, "admin");
  ASSERT_EQ(info.profiles.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const IPCameraProfile& profile = info.profiles[i];
    EXPECT_EQ(profile.index, i);
    EXPECT_EQ(profile.main_width, 1000 + i);
    EXPECT_EQ(profile.main_height, 2000 + i);
    EXPECT_EQ(profile.sub_width, 3000 + i);
    EXPECT_EQ(profile.sub_height, 4000 + i);
    EXPECT_EQ(profile.main_frame_rate, 50 + i);
    EXPECT_EQ(profile.sub_frame_rate, 60 + i);
    // An empty main stream stays beside its sub stream.
    EXPECT_EQ(profile.main_stream_uri,
              i == 1 ? "" : "rtsp://cam/" + std::to_string(i) + "/main");
    EXPECT_EQ(profile.sub_stream_uri,
              "rtsp://cam/" + std::to_string(i) + "/sub");
  }
  EXPECT_EQ(TakeFakeLog(),
            "CreateInstance\nGetDeviceInfo host of 8 8080 user of 5 password "
            "of 6\nDestroyInstance\n");
}

TEST_F(SearcherFakePluginTest, TextsReachThePluginCutToTheirFields) {
  FakeInfo(0, 1, "");
  const auto answer = Describe({std::string(300, 'h'), 80},
                               {std::string(100, 'u'), std::string(64, 'p')});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first, 0);
  // The description keeps what the caller asked with.
  EXPECT_EQ(answer->second.address.host, std::string(300, 'h'));
  EXPECT_EQ(TakeFakeLog(),
            "CreateInstance\nGetDeviceInfo host of 255 80 user of 63 password "
            "of 63\nDestroyInstance\n");
}

TEST_F(SearcherFakePluginTest, FailedDescriptionsAreEmpty) {
  struct Case {
    const char* name;
    int32_t result;
    int32_t reported;
  } kCases[] = {
      {"the call fails", -5, 2},
      {"no profile", 0, 0},
      {"a negative count", 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeInfo(c.result, c.reported, "Camera");
    const auto answer = Describe({"10.0.0.5", 80}, {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, -1);
    EXPECT_TRUE(answer->second.name.empty());
    EXPECT_TRUE(answer->second.profiles.empty());
    EXPECT_EQ(searcher_.latest_info(), nullptr);
  }
}

TEST_F(SearcherFakePluginTest, NoInstanceGivesMinusOne) {
  onvif::test::FakeAllowInstances(false);
  FakeSearch(2, "a b");
  FakeInfo(0, 2, "Camera");
  const auto found = Search();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first, -1);
  EXPECT_TRUE(found->second.empty());
  const auto described = Describe({"10.0.0.5", 80}, {});
  ASSERT_TRUE(described);
  EXPECT_EQ(described->first, -1);
  EXPECT_EQ(TakeFakeLog(), "CreateInstance refused\nCreateInstance refused\n");
}

}  // namespace
}  // namespace vv
