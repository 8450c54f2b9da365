// The camera search over the real "onvif" plug-in beside this program, on an
// "IPCameraSearcher" thread, against the project's test camera on loopback.
#include "core/vv/ipcamera/ip_camera_serarcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "plugins/onvif/tests/support/loopback_multicast.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace vv {
namespace {

using onvif::test::CameraDescription;
using onvif::test::CameraLogin;

// The result starts at -99, which is neither 0 nor -1, so an answer that never came cannot pass
// for a success or a reported failure.
struct SearchAnswer {
  int32_t result = -99;
  std::vector<IPCameraAddress> addresses;
};

struct InfoAnswer {
  int32_t result = -99;
  IPCameraInfo info;
};

// Callbacks that only note that they ran.
IPCameraSerachInterface::SearchCallback MarkSearch(bool* called) {
  // The lambda captures nothing and takes the flag as a bound pointer, so the flag must outlive
  // the callback.
  return base::BindOnce(
      [](bool* called, int32_t, const std::vector<IPCameraAddress>&) {
        *called = true;
      },
      called);
}

IPCameraSerachInterface::InfoCallback MarkInfo(bool* called) {
  return base::BindOnce(
      [](bool* called, int32_t, const IPCameraInfo&) { *called = true; },
      called);
}

// The searcher lives on the test's own thread and the plug-in calls run on worker_. Replies come
// back as tasks for loop_, so no callback runs until a test runs a loop.
class IPCameraSearcherTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(worker_.Start()); }

  // Runs the loop until the callback has set `done`, or 30 s.
  template <typename T>
  void WaitFor(const std::optional<T>& done) {
    // With the answer already there, nothing would be left to quit the loop early and the wait
    // would last the full 30 s.
    if (!done) {
      base::RunLoop run_loop;
      // The callbacks were bound earlier with the address of quit_, not its value, so they find
      // the closure stored here when they run.
      quit_ = run_loop.QuitClosure();
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, run_loop.QuitClosure(), base::TimeDelta::FromSeconds(30));
      run_loop.Run();
    }
    // A fatal assertion leaves only this helper, not the test that called it; that is why the
    // callers use value_or instead of reading the answer directly.
    ASSERT_TRUE(done) << "no answer within 30 s";
  }

  // Turns the asynchronous search into a blocking call: post, run the loop until the reply has
  // filled the answer, then return a copy. A refused post is recorded as a failure by the
  // EXPECT_EQ, and the wait still follows.
  SearchAnswer Search(const std::string& target) {
    std::optional<SearchAnswer> answer;
    EXPECT_EQ(searcher_->SearchLAN(
                  worker_.task_runner(),
                  base::BindOnce(
                      [](std::optional<SearchAnswer>* answer,
                         base::RepeatingClosure* quit, int32_t result,
                         const std::vector<IPCameraAddress>& addresses) {
                        *answer = SearchAnswer{result, addresses};
                        quit->Run();
                      },
                      &answer, &quit_),
                  target),
              0);
    WaitFor(answer);
    return answer.value_or(SearchAnswer());
  }

  // Works as Search does, for the description of one camera.
  InfoAnswer Describe(const IPCameraAddress& address,
                      const IPCameraAuth& auth) {
    std::optional<InfoAnswer> answer;
    EXPECT_EQ(
        searcher_->GetInfo(worker_.task_runner(),
                           base::BindOnce(
                               [](std::optional<InfoAnswer>* answer,
                                  base::RepeatingClosure* quit, int32_t result,
                                  const IPCameraInfo& info) {
                                 *answer = InfoAnswer{result, info};
                                 quit->Run();
                               },
                               &answer, &quit_),
                           address, auth),
        0);
    WaitFor(answer);
    return answer.value_or(InfoAnswer());
  }

  // Lets every task posted to the worker so far run.
  void FlushWorker() {
    // The worker runs its tasks in order on one thread, so the signal comes after everything
    // posted before it. The test's thread is blocked meanwhile, so replies stay queued until a
    // loop runs.
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
    worker_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }

  // The order of members matters: the loop must exist before the searcher, which needs a task
  // runner on its sequence. Destruction goes the other way, so the searcher goes first, then the
  // worker, and the loop last.
  base::MessageLoop loop_;
  base::Thread worker_{"IPCameraSearcher"};
  base::RepeatingClosure quit_;
  // Held by pointer so that a test can destroy the searcher while its work is still under way.
  std::unique_ptr<IPCameraSearcher> searcher_ =
      std::make_unique<IPCameraSearcher>();
};

TEST_F(IPCameraSearcherTest, AUnicastTargetFindsTheTestCamera) {
  auto camera = onvif::test::StartCamera(onvif::test::CameraWithProfiles(1));
  ASSERT_TRUE(camera);
  const SearchAnswer answer = Search(camera->DiscoveryTarget());
  EXPECT_EQ(answer.result, 0);
  ASSERT_EQ(answer.addresses.size(), 1u);
  EXPECT_EQ(answer.addresses[0].host, "127.0.0.1");
  // The port expected is that of the camera's HTTP service, the one GetInfo connects to, and not a
  // port taken from the probe target.
  EXPECT_EQ(answer.addresses[0].port, camera->http_port());
  EXPECT_EQ(answer.addresses[0].ToString(),
            "127.0.0.1:" + std::to_string(camera->http_port()));
}

TEST_F(IPCameraSearcherTest, SeventyMatchesGiveSixtyFourAndNoneGivesMinusOne) {
  CameraDescription description = onvif::test::CameraWithProfiles(1);
  // One camera sends 70 matches, six above the limit of 64. The surplus is cut and the result
  // stays 0, so reaching the limit is not a failure.
  description.probe_matches = 70;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);
  SearchAnswer answer = Search(camera->DiscoveryTarget());
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.addresses.size(), 64u);

  description.probe_matches = 0;
  // The first camera is still running, but the unicast target asks only the silent one, so its
  // matches cannot leak into this answer.
  auto silent = onvif::test::StartCamera(description);
  ASSERT_TRUE(silent);
  answer = Search(silent->DiscoveryTarget());
  EXPECT_EQ(answer.result, -1);
  EXPECT_TRUE(answer.addresses.empty());
}

TEST_F(IPCameraSearcherTest, TheDescriptionKeepsWhatWasAsked) {
  // Five profiles are one more than a description holds, so the size check below shows the cut to
  // four.
  CameraDescription description = onvif::test::CameraWithProfiles(5);
  description.login = CameraLogin::kUsernameToken;
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);
  const IPCameraAddress address{"127.0.0.1", camera->http_port()};
  const IPCameraAuth auth{onvif::test::kCameraUser,
                          onvif::test::kCameraPassword};
  const InfoAnswer answer = Describe(address, auth);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(answer.info.name, "Brivantel TestCam");
  EXPECT_TRUE(answer.info.ptz_supported);
  // The address and login in the description are those passed to GetInfo, which lets a caller open
  // a stream later from the description alone.
  EXPECT_EQ(answer.info.address.ToString(), address.ToString());
  EXPECT_EQ(answer.info.auth.user, auth.user);
  EXPECT_EQ(answer.info.auth.password, auth.password);
  ASSERT_EQ(answer.info.profiles.size(), 4u);
  // The sub stream of profile i has the main values of i + 1. For i = 2 that is 642x482 at 23
  // frames and stream2 for main, 643x483 at 22 frames and stream3 for sub. For i = 3 the sub
  // stream is stream4, though no fifth profile is returned.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const IPCameraProfile& profile = answer.info.profiles[i];
    EXPECT_EQ(profile.index, i);
    EXPECT_EQ(profile.main_width, 640 + i);
    EXPECT_EQ(profile.main_height, 480 + i);
    EXPECT_EQ(profile.sub_width, 641 + i);
    EXPECT_EQ(profile.sub_height, 481 + i);
    EXPECT_EQ(profile.main_frame_rate, 25 - i);
    EXPECT_EQ(profile.sub_frame_rate, 24 - i);
    EXPECT_EQ(profile.main_stream_uri,
              "rtsp://127.0.0.1:8554/stream" + std::to_string(i));
    EXPECT_EQ(profile.sub_stream_uri,
              "rtsp://127.0.0.1:8554/stream" + std::to_string(i + 1));
  }
  // Fatal on purpose, since the next line dereferences the pointer.
  ASSERT_TRUE(searcher_->latest_info());
  EXPECT_EQ(searcher_->latest_info()->name, "Brivantel TestCam");

  // A wrong login: -1, an empty description, and the latest one is gone.
  const InfoAnswer refused = Describe(address, {auth.user, "wrong"});
  EXPECT_EQ(refused.result, -1);
  EXPECT_TRUE(refused.info.name.empty());
  EXPECT_TRUE(refused.info.profiles.empty());
  EXPECT_EQ(searcher_->latest_info(), nullptr);
  // And none at all, when the camera wants one.
  EXPECT_EQ(Describe(address, {}).result, -1);
  // Comes last so that it covers the requests of all three calls above, the accepted one and both
  // refused ones.
  EXPECT_FALSE(onvif::test::AnyRequestHolds(*camera, "p@ss:w"));
}

TEST_F(IPCameraSearcherTest, HttpsOnlyAndMisbehavingCamerasGiveMinusOne) {
  // Each case changes one thing in a camera that is otherwise the same: the first has no reply
  // fault, so only its https services can cause the failure.
  struct Case {
    const char* name;
    bool https;
    onvif::test::ReplyFault fault;
  } kCases[] = {
      {"https services only", true, onvif::test::ReplyFault::kNone},
      {"a 2 MiB reply", false, onvif::test::ReplyFault::kHugeChunked},
      {"a reply with a DTD", false, onvif::test::ReplyFault::kDtd},
  };
  // Each case starts its own camera but shares the searcher, so a failed call must also leave the
  // searcher able to make the next one.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CameraDescription description = onvif::test::CameraWithProfiles(2);
    description.https_services = c.https;
    description.fault = c.fault;
    auto camera = onvif::test::StartCamera(description);
    ASSERT_TRUE(camera);
    const InfoAnswer answer =
        Describe({"127.0.0.1", camera->http_port()}, IPCameraAuth());
    // A -1 shows that the failure was reported through the callback; a call that hung would leave
    // -99.
    EXPECT_EQ(answer.result, -1);
    EXPECT_TRUE(answer.info.profiles.empty());
  }
}

// A searcher destroyed before its reply never calls back; the plug-in work
// still ends on the worker.
TEST_F(IPCameraSearcherTest, RepliesToAGoneSearcherAreDropped) {
  auto camera = onvif::test::StartCamera(onvif::test::CameraWithProfiles(1));
  ASSERT_TRUE(camera);
  bool called = false;
  ASSERT_EQ(searcher_->SearchLAN(worker_.task_runner(), MarkSearch(&called),
                                 camera->DiscoveryTarget()),
            0);
  ASSERT_EQ(searcher_->GetInfo(worker_.task_runner(), MarkInfo(&called),
                               {"127.0.0.1", camera->http_port()}, {}),
            0);
  // No loop has run since the two posts, so even a reply the worker has already sent is still
  // undelivered when the searcher goes.
  searcher_.reset();
  // The order matters: the flush waits until both plug-in calls have ended, and only then does the
  // loop run whatever replies they queued. Without the flush, the flag could be false merely
  // because nothing had come back yet.
  FlushWorker();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(called);
  // Both reached the camera.
  EXPECT_EQ(camera->RequestsOf("Probe").size(), 1u);
  // Together with the probe count, this shows that destroying the searcher dropped only the
  // replies and did not cancel the posted work.
  EXPECT_EQ(camera->RequestsOf("GetDeviceInformation").size(), 1u);
}

TEST_F(IPCameraSearcherTest, ARefusingRunnerGivesMinusOneAndNoCallback) {
  base::Thread stopped("Stopped");
  ASSERT_TRUE(stopped.Start());
  // The reference is taken while the thread runs and outlives Stop, leaving a valid runner object
  // that accepts no more tasks.
  scoped_refptr<base::SingleThreadTaskRunner> runner = stopped.task_runner();
  stopped.Stop();
  bool called = false;
  EXPECT_EQ(searcher_->SearchLAN(runner, MarkSearch(&called), "127.0.0.1:3702"),
            -1);
  EXPECT_EQ(
      searcher_->GetInfo(runner, MarkInfo(&called), {"127.0.0.1", 80}, {}), -1);
  // A null runner gets the same answer as one that refuses the task.
  EXPECT_EQ(
      searcher_->SearchLAN(nullptr, MarkSearch(&called), "127.0.0.1:3702"), -1);
  // Gives a wrongly queued callback the chance to run before the flag is checked.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(called);
}

// The dialog's default target, in a private network where the camera joined
// the group on loopback.
class IPCameraMulticastSearchTest : public IPCameraSearcherTest {};

TEST_F(IPCameraMulticastSearchTest, TheDefaultTargetFindsTheCamera) {
  // Outside such a network the test returns here and passes without checking anything.
  if (!onvif::test::InLoopbackMulticastNetwork())
    return;
  // Built directly, unlike in the other tests, because the camera must listen on the given
  // multicast group and port, the ones WS-Discovery uses.
  onvif::test::OnvifTestCamera camera(onvif::test::CameraWithProfiles(1));
  std::string error;
  ASSERT_TRUE(camera.Start("239.255.255.250", 3702, &error)) << error;
  const SearchAnswer answer = Search("239.255.255.250:3702");
  EXPECT_EQ(answer.result, 0);
  ASSERT_EQ(answer.addresses.size(), 1u);
  EXPECT_EQ(answer.addresses[0].ToString(),
            "127.0.0.1:" + std::to_string(camera.http_port()));
}

}  // namespace
}  // namespace vv
