// The video data module's stream value commands against the loopback video
// server: they go on the stream's channel, and a channel the handler does
// not have sends nothing and says so.
#include "meeting/conference/common/data_module_video/data_module_video.h"

#include <gtest/gtest.h>

#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"

namespace conf {
namespace {

using DataModuleVideoTest = DataModuleRoomTest;
using VideoModule = RecordingModule<DataModuleVideo>;

TEST_F(DataModuleVideoTest, StreamValuesGoOnTheStreamsChannel) {
  VideoModule* video = Register(
      std::make_unique<VideoModule>(kDataServerVideo, SharedDataFor("ann")));
  video->OnStartwork(Info("ann"));
  ASSERT_TRUE(video->WaitFor([&] { return video->logged_in() == 4; }));
  QConfVideoShower shower;
  shower.Mutable()->set_account("ann");
  shower.Mutable()->set_stream_id(5);
  struct Case {
    uint16_t command;
    int32_t channel;
  } kCases[] = {{kLocalStreamValueCommand, 3}, {kRemoteStreamValueCommand, 1}};
  for (const Case& c : kCases) {
    EXPECT_TRUE(c.command == kLocalStreamValueCommand
                    ? video->SendVideoCommand973(shower, 640, c.channel)
                    : video->SendVideoCommand974(shower, 320, c.channel));
    EXPECT_TRUE(server_->events().WaitFor(
        [&](const testserver::ServerEvent& event) {
          return event.type == testserver::ServerEvent::kReceived &&
                 event.role == testserver::kVideoServer &&
                 event.command == c.command;
        },
        1, base::TimeDelta::FromSeconds(10)));
  }
  EXPECT_EQ(0, video->dropped());
  // Channel 4 does not exist.
  EXPECT_TRUE(video->SendVideoCommand973(shower, 1, 4));
  ASSERT_TRUE(video->WaitFor([&] { return video->dropped() == 1; }));
}

}  // namespace
}  // namespace conf
