// The video module's part of the monitoring report and the statistics
// texts of its one-second tick, with ann sending her camera to bob over the
// loopback servers.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

using vv::pipeline_testing::RecordingVideoSink;

// Checks the report that FillRemoteMonitor fills and the statistics texts that OnTimer writes,
// first on idle modules and then with ann's camera shown by bob. ShowAnnToBob brings both modules
// to the point where pictures flow, and TickUntilCounted ticks one module until its report holds
// measured values. Order matters throughout: a tick ends a period, so reports with rates and all
// texts are read after OnTimer. The sink is a local of the test that the module draws to by
// pointer, so each test removes its renderer before it returns.
class VideoMonitorTest : public VideoRoomTest {
 protected:
  // ann sends her camera, registered, and bob's small `sink` shows it.
  void ShowAnnToBob(VideoModuleImpl** ann,
                    VideoModuleImpl** bob,
                    RecordingVideoSink* sink) {
    // A failed ASSERT returns only from this helper. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with modules that may still be null.
    ASSERT_TRUE(StartAnnSendingToBob(ann, bob));
    const uint32_t camera = CameraId();
    ASSERT_GE((*bob)->remote()->AddRenderer("ann", camera, sink, 320, 240), 0);
    ASSERT_TRUE(RunUntil([&] {
      return sink->frames() >= 5 &&
             (*ann)->local()->GetState(camera).registered;
    }));
  }
  // Ticks `module` until a report taken right after the tick satisfies
  // `counted` (the encoders of an instrumented build start slowly, so the
  // first periods may carry no full-size frame).
  bool TickUntilCounted(
      VideoModuleImpl* module,
      QConfRemoteMonitor* report,
      const std::function<bool(const ConfRemoteMonitor&)>& counted) {
    // The tick is part of the condition, so every round of the wait ends another period, as many
    // as it takes.
    return RunUntil([&] {
      module->OnTimer();
      *report = QConfRemoteMonitor();
      // The report was replaced by an empty one just before, so `counted` judges this tick alone
      // and the caller is left with the report of the last round.
      module->FillRemoteMonitor(report);
      return counted(report->Get());
    });
  }
};

TEST_F(VideoMonitorTest, ABareModuleReportsFourClosedChannels) {
  VideoModuleImpl* ann = AddModule("ann");
  QConfRemoteMonitor report;
  ann->FillRemoteMonitor(&report);
  // The channels are listed even though the module was never started; what the start changes is
  // connected().
  ASSERT_EQ(4, report.Get().video_channels_size());
  for (const auto& channel : report.Get().video_channels()) {
    EXPECT_FALSE(channel.connected());
    EXPECT_EQ("TCP", channel.connect_type());
  }
  EXPECT_EQ(0, report.Get().local_videos_size());
  EXPECT_EQ(0, report.Get().remote_videos_size());
  // A null report is ignored.
  ann->FillRemoteMonitor(nullptr);
}

// The camera is opened but never announced through OnVideoShowerAdded, and no bob joins. So ann
// has one video she does not send, still reported but with zero rates, and one she waits for in
// vain, which is left out.
TEST_F(VideoMonitorTest, UnsentAndUnnamedVideosReportThemselvesIdle) {
  VideoModuleImpl* ann = AddModule("ann");
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  const uint32_t camera = CameraId();
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  // A video the room has not named is not reported.
  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(ann->remote()->AddRenderer("bob", camera, &sink, 320, 240), 0);
  // The capture size is known once the camera has delivered a picture.
  RecordingVideoSink preview(env_.wake());
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  ASSERT_TRUE(RunUntil([&] { return preview.frames() >= 1; }));
  // Debug information on, and -1 for no clock text. The options must be set before the tick, which
  // is what writes the text.
  ann->set_text_options({true, -1});
  ann->OnTimer();
  // regex_match must cover the whole text, so the arrow and the R: field that a sent video shows
  // have to be absent here.
  EXPECT_TRUE(std::regex_match(ann->local()->GetStatisticsText(camera),
                               std::regex(R"(640\*480 F:30 T:\d\d:\d\d:\d\d)")))
      << ann->local()->GetStatisticsText(camera);
  EXPECT_EQ("", ann->remote()->GetStatisticsText("bob", camera));

  QConfRemoteMonitor report;
  ann->FillRemoteMonitor(&report);
  const ConfRemoteMonitor& r = report.Get();
  for (const auto& channel : r.video_channels())
    EXPECT_TRUE(channel.connected());
  ASSERT_EQ(1, r.local_videos_size());
  // False although ann's own preview is attached, so this field does not tell of local previews.
  // The next test expects it true, with bob showing the camera.
  EXPECT_FALSE(r.local_videos(0).previewed());
  EXPECT_FALSE(r.local_videos(0).sending());
  EXPECT_EQ(0u, r.local_videos(0).send().fps());
  EXPECT_EQ(0.0, r.total_send_rate());
  EXPECT_EQ(0, r.remote_videos_size());
  ASSERT_EQ(0, ann->remote()->RemoveRenderer("bob", camera, &sink));
  ASSERT_EQ(0, ann->local()->RemovePreview(camera, &preview));
}

TEST_F(VideoMonitorTest, SenderAndReceiverReportTheirVideos) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  RecordingVideoSink sink(env_.wake());
  ASSERT_NO_FATAL_FAILURE(ShowAnnToBob(&ann, &bob, &sink));
  const uint32_t camera = CameraId();
  // The room's servers as the business module keeps them.
  QAccessServerRunState servers;
  *servers.Mutable() = answers_["ann"].access_state;
  // Must come before the ticks below: the report's server list is compared with one built from
  // these same servers.
  shared_data_[0]->SetAccessServerRunState(servers);
  std::string video_servers;
  for (const auto& server : servers.Get().data_servers()) {
    // Only servers of type 1 count. The separator goes before each address but the first, so a and
    // b give "a;b".
    if (server.server_attribute().type() == 1)
      video_servers +=
          (video_servers.empty() ? "" : ";") + server.server_state().address();
  }
  // An empty string would also equal a report field that was never filled, and the comparison
  // below would prove nothing.
  ASSERT_FALSE(video_servers.empty());
  // A tick ends a period; wait for one that carried full-size frames.
  QConfRemoteMonitor sent;
  // The size is tested first, because local_videos(0) may be read only when there is an entry.
  ASSERT_TRUE(TickUntilCounted(ann, &sent, [](const ConfRemoteMonitor& r) {
    return r.local_videos_size() == 1 && r.local_videos(0).send().fps() > 0;
  }));
  const ConfRemoteMonitor& a = sent.Get();
  ASSERT_EQ(4, a.video_channels_size());
  for (const auto& channel : a.video_channels())
    EXPECT_TRUE(channel.connected());
  EXPECT_EQ(video_servers, a.video_server_address());
  EXPECT_TRUE(std::regex_match(a.cur_video_server_address(),
                               std::regex(R"(.+:[1-9][0-9]*)")))
      << a.cur_video_server_address();
  // rfind cuts at the last colon, so a host that itself contains colons stays whole.
  const std::string host = a.cur_video_server_address().substr(
      0, a.cur_video_server_address().rfind(':'));
  EXPECT_NE(std::string::npos, video_servers.find(host));
  ASSERT_EQ(1, a.local_videos_size());
  const auto& local = a.local_videos(0);
  const vv::DeviceIdentity identity{camera};
  // Name, kind and index joined by dashes: a camera "cam" of kind 1 and index 0 is expected as
  // "cam-1-0".
  EXPECT_EQ(env_.CameraName().name + "-" + std::to_string(identity.GetKind()) +
                "-" + std::to_string(identity.GetIndex()),
            local.dev_name());
  EXPECT_TRUE(local.previewed());
  EXPECT_TRUE(local.sending());
  EXPECT_EQ(640u, local.encode_width());
  EXPECT_EQ(480u, local.encode_height());
  EXPECT_EQ(30u, local.encode_fps());
  EXPECT_EQ(80u, local.encode_quality());
  EXPECT_EQ(static_cast<uint32_t>(ann->local()->GetState(camera).channel),
            local.send_channel());
  // Measured over the period and dependent on the machine's speed, so these need only be above
  // zero, unlike the exact encode values above.
  EXPECT_GT(local.send().fps(), 0u);
  EXPECT_GT(local.send().rate(), 0.0);
  // With a single video sent, the total is that video's rate.
  EXPECT_DOUBLE_EQ(local.send().rate(), a.total_send_rate());
  EXPECT_EQ(0, a.remote_videos_size());

  QConfRemoteMonitor received;
  ASSERT_TRUE(TickUntilCounted(bob, &received, [](const ConfRemoteMonitor& r) {
    return r.remote_videos_size() == 1 &&
           r.remote_videos(0).receive().fps() > 0;
  }));
  const ConfRemoteMonitor& b = received.Get();
  EXPECT_EQ(0, b.local_videos_size());
  ASSERT_EQ(1, b.remote_videos_size());
  const auto& remote = b.remote_videos(0);
  // Any non-empty text may lead, but the end must be the same kind and index that ann's report
  // gives the device.
  EXPECT_TRUE(std::regex_match(
      remote.account(), std::regex(".+-" + std::to_string(identity.GetKind()) +
                                   "-" + std::to_string(identity.GetIndex()))))
      << remote.account();
  EXPECT_TRUE(remote.receiving());
  EXPECT_EQ(
      static_cast<uint32_t>(bob->remote()->GetState("ann", camera).channel),
      remote.receive_channel());
  EXPECT_GT(remote.receive().fps(), 0u);
  EXPECT_DOUBLE_EQ(remote.receive().rate(), b.total_receive_rate());
  EXPECT_GT(b.total_receive_rate(), 0.0);
  // With delayed release off, the video goes at once with its last renderer and does not linger
  // after the sink.
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

TEST_F(VideoMonitorTest, TheTickWritesStatisticsAndClockTexts) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  RecordingVideoSink sink(env_.wake());
  ASSERT_NO_FATAL_FAILURE(ShowAnnToBob(&ann, &bob, &sink));
  const uint32_t camera = CameraId();

  const std::string time = R"(T:\d\d:\d\d:\d\d)";
  const std::string date = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";
  // In the patterns the arrows are UTF-8 bytes, up for what is sent and down for what is received.
  // The literal is split after them because a hex escape swallows every hex digit that follows,
  // and the F of "F:" is one.
  struct Case {
    VideoTextOptions options;
    std::string local;   // pattern of ann's camera text
    std::string remote;  // pattern of bob's text for it
  } kCases[] = {
      // Nothing to show yet: the texts stay empty.
      {{false, -1}, "", ""},
      {{true, -1},
       "640\\*480\xE2\x86\x91"
       "F:\\d\\d R: *\\d+\\.\\d " +
           time,
       "320\\*240\xE2\x86\x93"
       "F:\\d\\d R: *\\d+\\.\\d " +
           time},
      {{false, 2}, date, date},
      {{false, 3}, ".* " + date, ".* " + date},
      // Other types leave the last text as it was.
      {{false, 1}, ".* " + date, ".* " + date},
  };
  // The cases share the two modules and must keep their order: the first relies on no text having
  // been written yet, the last on the text the case before it left.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.local);
    ann->set_text_options(c.options);
    bob->set_text_options(c.options);
    EXPECT_EQ(c.options.show_debug_info, ann->text_options().show_debug_info);
    EXPECT_EQ(c.options.text_type, bob->text_options().text_type);
    // The receive size is known once bob's decoder has shown a frame.
    const int shown = sink.frames();
    ASSERT_TRUE(RunUntil([&] { return sink.frames() > shown; }));
    ann->OnTimer();
    bob->OnTimer();
    const std::string local = ann->local()->GetStatisticsText(camera);
    const std::string remote = bob->remote()->GetStatisticsText("ann", camera);
    // The whole text must match, so an empty pattern accepts only an empty text.
    EXPECT_TRUE(std::regex_match(local, std::regex(c.local))) << local;
    EXPECT_TRUE(std::regex_match(remote, std::regex(c.remote))) << remote;
  }
  // An unknown camera or account gives an empty text, even now that the known video has one.
  EXPECT_EQ("", ann->local()->GetStatisticsText(camera + 1));
  EXPECT_EQ("", bob->remote()->GetStatisticsText("carl", camera));
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

}  // namespace
}  // namespace conf
