// The control center's media play, file share and chat: the playlist and
// its signals, the player's remembered settings, the room's file-share
// limits, who may play, removing a shared file and sending text.
#include <QStringList>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"

namespace conf {
namespace {

// The signals of the media player and the file share, one line each.
class SignalLog {
 public:
  explicit SignalLog(ConfControlCenter* control) {
    QObject::connect(control, &ConfControlCenter::sig_AddMediaPlaylistInfo,
                     &receiver_, [this](tag_MediaPlaylistInfo info) {
                       lines.push_back("add " + std::to_string(info.id) + " " +
                                       std::to_string(info.type) + " " +
                                       info.path);
                     });
    QObject::connect(control, &ConfControlCenter::sig_MediaStartPlay,
                     &receiver_, [this] { lines.push_back("start play"); });
    QObject::connect(
        control, &ConfControlCenter::sig_PopupMediaPlaylist, &receiver_,
        [this](bool popup) { lines.push_back(popup ? "popup" : "popup off"); });
    QObject::connect(control, &ConfControlCenter::sig_MediaStop, &receiver_,
                     [this] { lines.push_back("stop"); });
    QObject::connect(
        control, &ConfControlCenter::sig_CleanUpMediaPlaylist, &receiver_,
        [this](bool all) { lines.push_back(all ? "clean all" : "clean"); });
    QObject::connect(control, &ConfControlCenter::sig_ApplyMediaPlay,
                     &receiver_, [this](int index) {
                       lines.push_back("apply " + std::to_string(index));
                     });
    QObject::connect(control, &ConfControlCenter::sig_RemoveFileShare,
                     &receiver_, [this](QFileStore file) {
                       lines.push_back("remove " + file.Get().filename());
                     });
  }
  // Swapping empties the log, so each check sees only what was emitted since the previous Take.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }

  std::vector<std::string> lines;

 private:
  // Declared after lines and so destroyed before it. Its destruction drops the connections, so no
  // signal can write to a log that is gone.
  QObject receiver_;
};

class ControlCenterMediaTest : public ControlCenterRoomTest {
 protected:
  // Gives the live list inside the settings, not a copy; clearing it changes what the control
  // center sees.
  std::vector<tag_MediaPlaylistInfo>& playlist() {
    return center()->settings()->media_playlist;
  }
};

TEST_F(ControlCenterMediaTest, ThePlaylistTakesNewPathsOnce) {
  SignalLog log(control());
  // A listener sees the entry in the playlist already.
  size_t listed_when_told = 0;
  QObject::connect(control(), &ConfControlCenter::sig_AddMediaPlaylistInfo,
                   control(), [&](tag_MediaPlaylistInfo info) {
                     // Adds one for each listed entry with the announced id. A signal sent ahead
                     // of its entry would leave the sum short, and a repeated id would raise it.
                     for (const tag_MediaPlaylistInfo& entry : playlist())
                       listed_when_told += entry.id == info.id ? 1 : 0;
                   });
  // The rows build on one list and must keep their order: ids run on from 0 to 5 across them.
  // Additions to an empty list end with "start play". Once the list has entries the call ends with
  // "popup", even when every path was there already.
  const struct {
    const char* name;
    QStringList paths;
    // Path and type together decide whether an entry is new. /media/a.mp4 is listed as id 0 with
    // type 1 and again as id 3 with type 0.
    uint8_t type;
    int added;
    std::vector<std::string> emitted;
  } kCases[] = {
      {"nothing to add", {}, 1, 0, {}},
      {"an empty path is skipped", {""}, 1, 0, {}},
      {"two new files into the empty list",
       {"/media/a.mp4", "/media/b.mp4"},
       1,
       2,
       {"add 0 1 /media/a.mp4", "add 1 1 /media/b.mp4", "start play"}},
      {"one new file into a list",
       {"/media/c.mp4"},
       1,
       1,
       {"add 2 1 /media/c.mp4", "popup"}},
      {"the same path as an address is another entry",
       {"/media/a.mp4"},
       0,
       1,
       {"add 3 0 /media/a.mp4", "popup"}},
      {"a path twice in one call",
       {"rtsp://camera/1", "rtsp://camera/1"},
       0,
       1,
       {"add 4 0 rtsp://camera/1", "popup"}},
      {"only paths listed already",
       {"/media/a.mp4", "/media/b.mp4"},
       1,
       0,
       {"popup"}},
      {"a name outside ASCII",
       {QString::fromUtf8("/media/\xc3\xa9t\xc3\xa9.mp4")},
       1,
       1,
       {"add 5 1 /media/\xc3\xa9t\xc3\xa9.mp4", "popup"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(control()->AddMediaPlaylistInfo(c.paths, c.type), c.added);
    EXPECT_EQ(log.Take(), c.emitted);
  }
  // The rows add 2 + 1 + 1 + 1 + 1 entries, and each was found exactly once when it was announced.
  EXPECT_EQ(listed_when_told, 6u);
  ASSERT_EQ(playlist().size(), 6u);
  // 1 is both the id and the position of /media/b.mp4 here, so /media/c.mp4 moves up to position
  // 1. 99 matches nothing and removes nothing.
  control()->RemovePlaylistItem(1);
  control()->RemovePlaylistItem(99);
  ASSERT_EQ(playlist().size(), 5u);
  EXPECT_EQ(playlist()[1].path, "/media/c.mp4");
  // A new conference counts from 0 again.
  center()->ResetConferenceState();
  // With the list empty, the next addition is announced with "start play" rather than "popup".
  playlist().clear();
  EXPECT_EQ(control()->AddMediaPlaylistInfo({"/media/a.mp4"}, 1), 1);
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"add 0 1 /media/a.mp4", "start play"}));
}

TEST_F(ControlCenterMediaTest, StoppingCleansTheListByThePlayersState) {
  SignalLog log(control());
  std::vector<int> seen_states;
  QObject::connect(control(), &ConfControlCenter::sig_ChangeMediaPlayState,
                   control(), [&](MediaPlayState) {
                     // Reads the stored state instead of the signal's argument, which proves that
                     // the state is stored before the signal goes out.
                     seen_states.push_back(center()->media_play_state());
                   });
  // MediaStop acts on the state set just before it. In states 1 and 2 it emits the stop signal and
  // cleans with true; in states 3 to 5 it skips the stop and cleans with false.
  const struct {
    int32_t state;
    std::vector<std::string> emitted;
  } kCases[] = {
      {1, {"stop", "clean all"}},
      {2, {"stop", "clean all"}},
      {3, {"clean"}},
      {4, {"clean"}},
      {5, {"clean"}},
  };
  for (const auto& c : kCases) {
    control()->ChangeMediaPlayState(static_cast<MediaPlayState>(c.state));
    control()->MediaStop();
    EXPECT_EQ(log.Take(), c.emitted) << c.state;
  }
  // One signal for each of the five changes: MediaStop itself announces no change of state.
  EXPECT_EQ(seen_states, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A changed player setting is stored and saved before its signal; the same
// value again leaves the settings file as it is and still tells the
// windows.
TEST_F(ControlCenterMediaTest, PlayerSettingsAreSavedOnlyWhenTheyChange) {
  ConfSettingData* settings = center()->settings();
  const base::FilePath file = settings->user_file();
  ASSERT_FALSE(file.empty());
  std::vector<std::string> heard;
  // Looks at the setting and the file from inside the signal, since a check after the call could
  // not show that both were written first.
  QObject::connect(
      control(), &ConfControlCenter::sig_ChangeMediaPlaybackMode, control(),
      [&](int mode) {
        std::string text;
        base::ReadFileToString(file, &text);
        // " saved" is added only if the file holds the key, a colon, one space and the number, so
        // the spacing the settings are written with matters here.
        heard.push_back(
            std::to_string(mode) + " stored " +
            std::to_string(settings->media_player.play.mode) +
            (text.find("\"mode\": " + std::to_string(mode)) != std::string::npos
                 ? " saved"
                 : ""));
      });
  QObject::connect(
      control(), &ConfControlCenter::sig_ChangeMediaPlayRemoteResolution,
      control(), [&](MediaPlaybackResolution resolution) {
        heard.push_back(
            "resolution " + std::to_string(resolution) + " stored " +
            std::to_string(settings->media_player.remote_resolution));
      });
  QObject::connect(
      control(), &ConfControlCenter::sig_ChangeMediaPlayRemoteQuality,
      control(), [&](MediaPlaybackQuality quality) {
        heard.push_back("quality " + std::to_string(quality) + " stored " +
                        std::to_string(settings->media_player.remote_quality));
      });
  // One more than the current mode is a change whatever mode the settings began with.
  const int mode = settings->media_player.play.mode + 1;
  control()->ChangeMediaPlaybackMode(mode);
  // A marker in place of the file shows whether it is written again.
  ASSERT_TRUE(base::WriteFile(file, "marker"));
  control()->ChangeMediaPlaybackMode(mode);
  // Handing the current value back makes this call, and the quality call below, a repeat that must
  // not write the file.
  const int resolution = settings->media_player.remote_resolution;
  control()->ChangeMediaPlayRemoteResolution(
      static_cast<MediaPlaybackResolution>(resolution));
  const int quality = settings->media_player.remote_quality;
  control()->ChangeMediaPlayRemoteQuality(
      static_cast<MediaPlaybackQuality>(quality));
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(file, &text));
  EXPECT_EQ(text, "marker");
  const std::string m = std::to_string(mode);
  // If the mode began at 0, the first call gives "1 stored 1 saved" and the repeat "1 stored 1",
  // because by then the file holds only the marker. The resolution and quality repeats are
  // announced too.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       m + " stored " + m + " saved", m + " stored " + m,
                       "resolution " + std::to_string(resolution) + " stored " +
                           std::to_string(resolution),
                       "quality " + std::to_string(quality) + " stored " +
                           std::to_string(quality)}));
  // A real change writes the settings again, and the marker is gone.
  control()->ChangeMediaPlayRemoteQuality(
      static_cast<MediaPlaybackQuality>(quality + 1));
  ASSERT_TRUE(base::ReadFileToString(file, &text));
  EXPECT_NE(text, "marker");
}

TEST_F(ControlCenterMediaTest, ThePlayerVolumeIsClampedAndStored) {
  ConfSettingData* settings = center()->settings();
  // The setting is kept in percent and the engine takes a fraction: 150 is stored as 100 and
  // passed on as 1.0, -5 becomes 0, and 42 is passed on as 0.42.
  const struct {
    int volume;
    int stored;
  } kCases[] = {{150, 100}, {-5, 0}, {42, 42}, {100, 100}};
  for (const auto& c : kCases) {
    // The engine has no media player module here; its code comes back.
    EXPECT_EQ(
        control()->SetMediaPlayerVolume(c.volume),
        center()->engine_holder()->media_player()->SetVolume(c.stored / 100.0))
        << c.volume;
    // The clamped volume is kept in the settings even though no player module is there to take it.
    EXPECT_EQ(settings->media_player.play.volume, c.stored) << c.volume;
  }
}

// Outside a room there are no start-up options: nothing may be uploaded.
TEST_F(ControlCenterMediaTest, WithoutARoomNoFileIsAccepted) {
  // A count of 0 and a size of 1 byte would pass any ordinary limit, so the refusals come from
  // having no room.
  EXPECT_FALSE(control()->CheckFileShareCount(0));
  EXPECT_FALSE(control()->CheckFileShareSize(1));
  const std::vector<ShownPrompt> prompts = ShownPrompts();
  // Each refusal shows a prompt of its own, and nothing closes the first before the second is
  // counted.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].title, QString("Error"));
}

// One question to a room with the given limits. by_count chooses the check, and value is then a
// number of files or a size in bytes. max_file_mb counts units of 1024 * 1024 bytes.
struct LimitCase {
  uint32_t max_files;
  uint32_t max_file_mb;
  bool by_count;
  uint64_t value;
  bool accepted;
};

class ControlCenterFileLimitTest
    : public ControlCenterRoomTest,
      public testing::WithParamInterface<std::vector<LimitCase>> {
 public:
  // A room has one set of limits, so only the first row's are read. Rows in one vector must repeat
  // the same limits, and the vector must not be empty.
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->file_share_max_files = GetParam().front().max_files;
    room->file_share_max_file_mb = GetParam().front().max_file_mb;
  }
};

TEST_P(ControlCenterFileLimitTest, TheRoomsLimitsAreChecked) {
  Enter("chair");
  for (const LimitCase& c : GetParam()) {
    SCOPED_TRACE(testing::Message()
                 << (c.by_count ? "count " : "size ") << c.value);
    // Only the count is narrowed to 32 bits. A size has to stay at 64 bits: 4096 MiB is 2^32 bytes
    // and would turn into 0.
    const bool accepted =
        c.by_count
            ? control()->CheckFileShareCount(static_cast<uint32_t>(c.value))
            : control()->CheckFileShareSize(c.value);
    EXPECT_EQ(accepted, c.accepted);
    const std::vector<ShownPrompt> prompts = ShownPrompts();
    if (c.accepted) {
      EXPECT_TRUE(prompts.empty());
    } else {
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_EQ(prompts[0].title, QString("Error"));
      EXPECT_EQ(
          prompts[0].text,
          QString(c.by_count ? "Exceeded the maximum number of files that can "
                               "be uploaded to a file share."
                             : "Exceeded the maximum file size that a file "
                               "share can upload."));
    }
    // Without this, the next row would count this row's prompt as its own.
    CloseNotices();
  }
}

// The 64-bit type makes the products below 64-bit as well; 5000 * kMiB is 5242880000, more than 32
// bits hold.
constexpr uint64_t kMiB = 1024 * 1024;

// A value must stay below its limit: with 5000 MB, 5000 MiB is refused and one byte less accepted;
// with 4 files, 3 passes and 4 does not. A limit of 0 switches off that check alone, so the second
// room takes a file of 2^40 bytes but still refuses a count of 3.
INSTANTIATE_TEST_SUITE_P(Limits,
                         ControlCenterFileLimitTest,
                         testing::Values(
                             std::vector<LimitCase>{
                                 {4, 5000, false, 4096 * kMiB, true},
                                 {4, 5000, false, 5000 * kMiB, false},
                                 {4, 5000, false, 5000 * kMiB - 1, true},
                                 {4, 5000, true, 3, true},
                                 {4, 5000, true, 4, false},
                             },
                             std::vector<LimitCase>{
                                 {3, 0, false, 1ull << 40, true},
                                 {3, 0, true, 3, false},
                                 {3, 0, true, 2, true},
                             },
                             std::vector<LimitCase>{
                                 {0, 0, true, 100000, true},
                             }));

TEST_F(ControlCenterMediaTest, OnlyThePlayingParticipantMayGoOn) {
  Enter("chair");
  SignalLog log(control());
  EXPECT_TRUE(control()->CheckMediaPlayPermission()) << "nobody plays";
  control()->ApplyMediaPlay(2);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"apply 2"});
  ASSERT_EQ(0, peer_->handler.ApplyMediaPlay("/media/bob.mp4", 0));
  // The check reads the chair's own copy of the run state, which changes only when the server's
  // news arrives; asking earlier could still find nobody playing.
  ASSERT_TRUE(WaitFor([&] {
    return OwnRunState().IsMediaPlaying() &&
           OwnRunState().Get().mediaplay_oper() == "bob";
  }));
  EXPECT_FALSE(control()->CheckMediaPlayPermission())
      << "bob plays, and the administrator has the data-operation right";
  control()->ApplyMediaPlay(3);
  EXPECT_TRUE(log.Take().empty());
  // A refusal because somebody else plays shows no prompt, neither from the check nor from
  // ApplyMediaPlay. A missing right does show one in the check.
  EXPECT_TRUE(ShownPrompts().empty());
}

// Without the data-operation right the check says why; asking the player
// windows to play is refused without a word.
TEST_F(ControlCenterMediaTest, WithoutDataOperationNothingPlays) {
  Enter("bob");
  SignalLog log(control());
  // Goes first, while no prompt has been shown, so that the empty list below proves this call
  // silent.
  control()->ApplyMediaPlay(1);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_TRUE(ShownPrompts().empty());
  EXPECT_FALSE(control()->CheckMediaPlayPermission());
  const std::vector<ShownPrompt> prompts = ShownPrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, QString("No data operation permission."));
  CloseNotices();
  // With the right granted bob may play while nobody else does.
  SetFlags("bob", 1u << 3);
  // The right is looked up at the time of the call: the control center that refused bob above
  // accepts him without his entering again.
  EXPECT_TRUE(control()->CheckMediaPlayPermission());
  control()->ApplyMediaPlay(1);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"apply 1"});
}

TEST_F(ControlCenterMediaTest, TextReachesTheRoomOrItsReceiver) {
  Enter("chair");
  QConfTextMessage to_all;
  to_all.Mutable()->set_font_facename("to all");
  EXPECT_EQ(control()->SendTextMessage(to_all), 0);
  // The peer gets the text under the command number that follows the one for sending it.
  ASSERT_TRUE(peer_->connector.Deliver(kCmdTextToAll + 1));
  QConfTextMessage to_absent;
  to_absent.Mutable()->set_private_chat(true);
  to_absent.Mutable()->set_receiver("nobody");
  // A private text to somebody who is not in the room is refused with this code by the call
  // itself.
  EXPECT_EQ(control()->SendTextMessage(to_absent), -2020);
  QConfTextMessage to_bob;
  to_bob.Mutable()->set_private_chat(true);
  to_bob.Mutable()->set_receiver("bob");
  // Taken right before the send, so earlier private texts cannot satisfy the wait below.
  const size_t before = Received("chair", kCmdPrivateText);
  EXPECT_EQ(control()->SendTextMessage(to_bob), 0);
  EXPECT_TRUE(
      WaitFor([&] { return Received("chair", kCmdPrivateText) > before; }));
}

TEST_F(ControlCenterMediaTest, RemovingASharedFileAsksTheRoomWhenTold) {
  Enter("chair");
  SignalLog log(control());
  QFileStore file;
  file.Mutable()->set_filename("notes.txt");
  file.Mutable()->set_sharer("bob");
  file.Mutable()->set_upload_state(4);
  const size_t before = Received("chair", kCmdRemoveFileShare);
  control()->RemoveFileShare(file, false);
  // Gives a request sent by mistake time to arrive; without it the unchanged count would prove
  // nothing.
  SyncWithServer();
  EXPECT_EQ(Received("chair", kCmdRemoveFileShare), before);
  control()->RemoveFileShare(file, true);
  EXPECT_TRUE(WaitFor(
      [&] { return Received("chair", kCmdRemoveFileShare) == before + 1; }));
  // The own completed file: without the file-share module no local task
  // is found, and the removal is still told.
  file.Mutable()->set_sharer("chair");
  control()->RemoveFileShare(file, false);
  // One line for each call: the windows are told whether or not the room was asked, and whoever
  // shared the file.
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"remove notes.txt", "remove notes.txt",
                                      "remove notes.txt"}));
}

}  // namespace
}  // namespace conf
