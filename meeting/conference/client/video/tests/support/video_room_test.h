// The fixture of the video module tests: the real video pipeline (the
// kit's fake camera, jrtc's codecs, a message loop on the test thread), the
// loopback conference servers with "ann" and "bob" entered, and a client
// network engine on which each attendee's video module runs as a service
// of its own.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_VIDEO_ROOM_TEST_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_VIDEO_ROOM_TEST_H_

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "core/vv/video/tests/support/pattern_camera.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace conf {

class VideoRoomTest : public ::testing::Test {
 protected:
  static constexpr char kTestIv[] = "0123456789abcdef";
  // The shower id the tests' room gives ann's camera.
  static constexpr uint32_t kAnnShower = 7;

  VideoRoomTest();
  // The environment's camera paints every picture in `tint`.
  explicit VideoRoomTest(vv::pipeline_testing::PictureTint tint);
  ~VideoRoomTest() override;

  void SetUp() override;
  void TearDown() override;

  // `account`'s video module on the client engine (its channel handler
  // exists when this returns), its shared data holding the room's entry
  // answer and start-up options; `clock` null for the real one, `engine`
  // null for the environment's.
  VideoModuleImpl* AddModule(const std::string& account,
                             const base::TickClock* clock = nullptr,
                             vv::VideoEngineInterface* engine = nullptr);
  // Starts work and waits until all four channels are authenticated.
  bool StartAndWait(VideoModuleImpl* module, const std::string& account);
  // Both modules started, ann's camera open with its smaller layers asked
  // for and named by the room for both (ann sends once registered; bob
  // receives once something wants it).
  bool StartAnnSendingToBob(VideoModuleImpl** ann, VideoModuleImpl** bob);

  uint32_t CameraId();
  LocalVideoParam CameraParam() const;
  // ann's camera record as the room names it.
  ConfVideoShower AnnShower();
  std::string Token(const std::string& account);
  // Sets or clears `account`'s speaking flag in `module`'s shared data and
  // tells the module, as the business logic does.
  static void SetSpeaking(VideoModuleImpl* module,
                          const std::string& account,
                          bool speaking);

  // Messages `command` the video server received from `account`.
  size_t VideoReceived(uint16_t command, const std::string& account) const;
  bool WaitVideoReceived(uint16_t command,
                         const std::string& account,
                         size_t count);
  // The video data server's index in the room description.
  static constexpr size_t kVideoServerIndex = 1;

  bool RunUntil(const std::function<bool()>& done,
                base::TimeDelta timeout = base::TimeDelta::FromSeconds(30)) {
    return env_.RunUntil(done, timeout);
  }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
  // For modules that run on the tests' clock; outlives them.
  base::SimpleTestTickClock clock_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::vector<std::unique_ptr<testserver::WireClient>> business_;
  std::map<std::string, testserver::EntryAnswer> answers_;
  std::unique_ptr<IoESharedData> engine_;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::vector<std::unique_ptr<RoomSharedData>> shared_data_;
  std::vector<std::unique_ptr<VideoModuleImpl>> modules_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_VIDEO_ROOM_TEST_H_
