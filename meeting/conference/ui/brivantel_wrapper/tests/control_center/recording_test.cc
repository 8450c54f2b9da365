// The control center's local recordings, live streams and announced
// playback in the room of the loopback servers, over the program's own
// record module: the files it names and what ffprobe finds in them, the
// free-space refusal, the record and live signals and the playback
// announcement.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/media_file/tests/support/media_file_probe.h"
#include "core/vv/media_file/tests/support/rtmp_copy.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/engine/record_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "tests/xvfb/xvfb_session.h"

namespace conf {
namespace {

constexpr int64_t kMiB = 1024 * 1024;
// More than any container's header: pictures and sound have been written.
constexpr int64_t kWrittenBytes = 4096;

int64_t NinetyNineMiB(const base::FilePath&) {
  return 99 * kMiB;
}
int64_t OneHundredMiB(const base::FilePath&) {
  return 100 * kMiB;
}
int64_t Unknown(const base::FilePath&) {
  return -1;
}

// The record and live signals, one line each.
class RecordSignals {
 public:
  explicit RecordSignals(ConfControlCenter* control) {
    QObject::connect(control, &ConfControlCenter::sig_ConfRecord, &receiver_,
                     [this](bool start) {
                       lines.push_back(start ? "record" : "record off");
                     });
    QObject::connect(
        control, &ConfControlCenter::sig_ConfLive, &receiver_,
        [this](bool start) { lines.push_back(start ? "live" : "live off"); });
    QObject::connect(control, &ConfControlCenter::sig_StartPlayback, &receiver_,
                     [this] { lines.push_back("playback"); });
    QObject::connect(control, &ConfControlCenter::sig_StopPlayback, &receiver_,
                     [this] { lines.push_back("playback off"); });
  }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }

  std::vector<std::string> lines;

 private:
  QObject receiver_;
};

// What the record module tells of the mixed recording's files.
class MixFiles : public RecordObserver {
 public:
  void OnMixRecordOpened(const RecordOutputResult& result) override {
    opened.push_back(result);
  }
  void OnMixRecordClosed(const RecordOutputResult& result) override {
    closed.push_back(result);
  }
  void OnMixLiveOpened(const RecordOutputResult& result) override {
    live_opened.push_back(result);
  }
  std::vector<RecordOutputResult> opened;
  std::vector<RecordOutputResult> closed;
  std::vector<RecordOutputResult> live_opened;
};

class ControlCenterRecordingTest : public ControlCenterRoomTest {
 protected:
  void SetUp() override {
    ControlCenterRoomTest::SetUp();
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    center()->settings()->record.split_file.path =
        QString::fromStdString(folder_.GetPath().value());
    // Small mixed pictures: what is checked is the files and the streams in
    // them, and a 1280 x 720 mix keeps a loaded machine's encoder busy.
    center()->settings()->video_source.mix.resolution = 320 << 16 | 180;
    center()->settings()->video_source.mix.fps = 10;
  }
  void TearDown() override {
    if (Record* record = this->record())
      record->RemoveObserver(&files_);
    if (control()) {
      control()->ConfRecord(false);
      control()->SetFreeDiskSpaceQuery(nullptr);
    }
    ControlCenterRoomTest::TearDown();
  }

  Record* record() { return center()->engine_holder()->record(); }

  // Enters as the chair, who speaks: its voice is the mixed recording's
  // first media.
  void EnterSpeaking() {
    Enter("chair");
    SetFlags("chair", kAttendeeSpeaking);
  }

  // Every file below the recording folder.
  std::vector<base::FilePath> RecordedFiles() {
    std::vector<base::FilePath> files;
    base::FileEnumerator found(folder_.GetPath(), true,
                               base::FileEnumerator::FILES);
    for (base::FilePath path = found.Next(); !path.empty();
         path = found.Next()) {
      files.push_back(path);
    }
    return files;
  }

  // Starts a mixed recording, waits until its first file is open and its
  // writer has put encoded media into it (the encoder holds the first
  // pictures back for a while), and stops it; the file's path.
  base::FilePath RecordMix(int64_t bytes) {
    record()->AddObserver(&files_);
    files_.opened.clear();
    files_.closed.clear();
    EXPECT_EQ(0, control()->StartMixRecord({}));
    EXPECT_TRUE(WaitFor([&] { return !files_.opened.empty(); }));
    if (files_.opened.empty())
      return base::FilePath();
    const base::FilePath path =
        base::FilePath::FromUTF8Unsafe(files_.opened[0].path);
    auto written = [&] {
      int64_t size = 0;
      return base::GetFileSize(path, &size) && size >= bytes;
    };
    // The writer puts what it wrote on the disk once a second, but on a
    // loaded machine the mixer and the encoder can fall far behind the
    // room's pace.
    for (int round = 0; round < 12 && !written(); ++round)
      WaitFor(written);
    EXPECT_TRUE(written()) << path.value();
    control()->ConfRecord(false);
    EXPECT_TRUE(WaitFor([&] { return !files_.closed.empty(); }));
    return path;
  }

  // ffprobe's account of `path` once it shows a video and a sound stream
  // (the file's last bytes are written behind the close), else the last
  // one read.
  std::string ProbeStreams(const base::FilePath& path) {
    std::string probe;
    WaitFor([&] {
      probe = vv::RunFfprobe(path.value());
      return probe.find("codec_type=video") != std::string::npos &&
             probe.find("codec_type=audio") != std::string::npos;
    });
    return probe;
  }

  base::ScopedTempDir folder_;
  MixFiles files_;
};

TEST_F(ControlCenterRecordingTest, MixedRecordingsInEachFormat) {
  EnterSpeaking();
  ASSERT_NE(nullptr, record());
  struct Case {
    int32_t format;
    const char* extension;
    const char* format_name;
    int32_t kept_format;
    // Only the name is checked: the file is stopped once open.
    bool name_only;
  } const kCases[] = {
      {0, ".mp4", "mov,mp4", 0, false},
      {1, ".flv", "flv", 1, false},
      {2, ".mkv", "matroska", 2, false},
      // A format the program does not know records MP4 and is set back in
      // the settings object.
      {7, ".mp4", "mov,mp4", 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    center()->settings()->record.mix.format = c.format;
    const base::FilePath path = RecordMix(c.name_only ? 0 : kWrittenBytes);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(c.kept_format, center()->settings()->record.mix.format);
    EXPECT_EQ(c.extension, path.Extension());
    // The data center's name: "<date time>_<room>_mix" in the date folder
    // of the recording folder.
    EXPECT_TRUE(folder_.GetPath().IsParent(path)) << path.value();
    EXPECT_NE(std::string::npos, path.BaseName().value().find("_mix"));
    EXPECT_EQ(0, files_.closed.back().error_kind);
    if (c.name_only)
      continue;
    const std::string probe = ProbeStreams(path);
    EXPECT_NE(std::string::npos, probe.find("codec_type=video")) << probe;
    EXPECT_NE(std::string::npos, probe.find("codec_type=audio")) << probe;
    EXPECT_NE(std::string::npos,
              probe.find(std::string("format_name=") + c.format_name))
        << probe;
  }
}

TEST_F(ControlCenterRecordingTest, TheRecordingSessionKeepsTheFileItRecords) {
  EnterSpeaking();
  using Output = RecordingSession::Output;
  RecordingSession* session = control()->recording();
  ASSERT_NE(nullptr, session);
  ASSERT_EQ(session, center()->conference_session()->recording());
  QObject receiver;
  std::vector<std::string> told;
  QObject::connect(
      session, &RecordingSession::recordingChanged, &receiver,
      [&](bool on) { told.push_back(on ? "recording" : "recording off"); });
  QObject::connect(session, &RecordingSession::outputChanged, &receiver,
                   [&](Output output, bool running) {
                     if (output == Output::kMix)
                       told.push_back(running ? "mix" : "mix off");
                   });
  record()->AddObserver(&files_);
  ASSERT_EQ(0, control()->StartMixRecord({}));
  // The data center's name in the recording folder is the file the record
  // module opens.
  const base::FilePath path = session->file(Output::kMix);
  EXPECT_TRUE(folder_.GetPath().IsParent(path)) << path.value();
  EXPECT_TRUE(session->recording());
  ASSERT_TRUE(WaitFor([&] { return !files_.opened.empty(); }));
  EXPECT_EQ(files_.opened[0].path, path.AsUTF8Unsafe());
  // While it records a start request does not go on.
  EXPECT_FALSE(session->RequestRecord(true));
  control()->ConfRecord(false);
  EXPECT_FALSE(session->recording());
  EXPECT_TRUE(session->file(Output::kMix).empty());
  EXPECT_EQ(told, (std::vector<std::string>{"mix", "recording", "mix off",
                                            "recording off"}));
  ASSERT_TRUE(WaitFor([&] { return !files_.closed.empty(); }));
  EXPECT_TRUE(base::PathExists(path));
}

TEST_F(ControlCenterRecordingTest, TheMixedLiveStreamReachesAnRtmpServer) {
  EnterSpeaking();
  record()->AddObserver(&files_);
  vv::RtmpCopy server(folder_.GetPath().Append("copy.flv").value());
  ASSERT_TRUE(server.Start());
  // The settings keep the address and the push code apart.
  const std::string& target = server.address();
  const size_t slash = target.rfind('/');
  ConfSettingData* settings = center()->settings();
  settings->live.mix.address = target.substr(0, slash);
  settings->live.mix.code = target.substr(slash + 1);
  ASSERT_EQ(0, control()->StartMixLive({}));
  ASSERT_TRUE(WaitFor([&] { return !files_.live_opened.empty(); }));
  EXPECT_EQ(0, files_.live_opened[0].error_kind);
  EXPECT_TRUE(record()->IsRecordActive());
  const base::FilePath copy = base::FilePath(server.copy());
  auto received = [&] {
    int64_t size = 0;
    return base::GetFileSize(copy, &size) && size >= kWrittenBytes;
  };
  for (int round = 0; round < 4 && !received(); ++round)
    WaitFor(received);
  ASSERT_TRUE(received());
  RecordSignals told(control());
  control()->ConfLive(false);
  EXPECT_EQ(std::vector<std::string>{"live off"}, told.Take());
  EXPECT_FALSE(record()->IsRecordActive());
  ASSERT_TRUE(server.Wait());
  const std::string probe = ProbeStreams(copy);
  EXPECT_NE(std::string::npos, probe.find("codec_type=video")) << probe;
  EXPECT_NE(std::string::npos, probe.find("codec_type=audio")) << probe;

  // Nobody listens at the next address: the stream fails to open with the
  // live output's error kind.
  files_.live_opened.clear();
  settings->live.mix.address =
      "rtmp://127.0.0.1:" + std::to_string(vv::FreeLoopbackPort()) + "/live";
  ASSERT_EQ(0, control()->StartMixLive({}));
  ASSERT_TRUE(WaitFor([&] { return !files_.live_opened.empty(); }));
  EXPECT_EQ(2, files_.live_opened[0].error_kind);
  control()->ConfLive(false);
}

// The screen recording of a private X server: the engine's screen
// capturer takes the display that DISPLAY names when the data center makes
// the engine.
class ControlCenterScreenRecordingTest : public ControlCenterRecordingTest {
 protected:
  void SetUp() override {
    xvfb_ = std::make_unique<XvfbSession>(XvfbOptions{640, 480});
    std::string error;
    ASSERT_TRUE(xvfb_->StartServer(&error)) << error;
    ControlCenterRecordingTest::SetUp();
  }
  void TearDown() override {
    ControlCenterRecordingTest::TearDown();
    xvfb_.reset();
  }

  std::unique_ptr<XvfbSession> xvfb_;
};

// What the record module tells of the screen recording's files.
class ScreenFiles : public RecordObserver {
 public:
  void OnScreenRecordOpened(const RecordOutputResult& result) override {
    opened.push_back(result);
  }
  void OnScreenRecordClosed(const RecordOutputResult& result) override {
    closed.push_back(result);
  }
  std::vector<RecordOutputResult> opened;
  std::vector<RecordOutputResult> closed;
};

TEST_F(ControlCenterScreenRecordingTest,
       TheScreenIsRecordedWithoutASpaceCheck) {
  Enter("chair");
  ScreenFiles files;
  record()->AddObserver(&files);
  center()->settings()->record.screen.format = 1;
  // The screen recording does not ask for free space.
  control()->SetFreeDiskSpaceQuery(&NinetyNineMiB);
  ASSERT_EQ(0, control()->StartScreenRecord());
  EXPECT_EQ(0x2, record()->GetRecordState());
  ASSERT_TRUE(WaitFor([&] { return !files.opened.empty(); }));
  EXPECT_EQ(0, files.opened[0].error_kind);
  const base::FilePath path =
      base::FilePath::FromUTF8Unsafe(files.opened[0].path);
  EXPECT_EQ(".flv", path.Extension());
  EXPECT_NE(std::string::npos, path.BaseName().value().find("_scr"));
  auto written = [&] {
    int64_t size = 0;
    return base::GetFileSize(path, &size) && size >= kWrittenBytes;
  };
  for (int round = 0; round < 4 && !written(); ++round)
    WaitFor(written);
  ASSERT_TRUE(written());
  control()->ConfRecord(false);
  ASSERT_TRUE(WaitFor([&] { return !files.closed.empty(); }));
  record()->RemoveObserver(&files);
  const std::string probe = ProbeStreams(path);
  ASSERT_NE(std::string::npos, probe.find("codec_type=video")) << probe;
  const vv::ProbedMedia media = vv::ProbeMediaFile(path.value());
  ASSERT_TRUE(media.opened);
  EXPECT_EQ(640, media.width);
  EXPECT_EQ(480, media.height);
  EXPECT_GT(media.video_frames, 0);
}

TEST_F(ControlCenterRecordingTest, TooLittleFreeSpaceRefusesBeforeAnyFile) {
  Enter("chair");
  struct Case {
    const char* name;
    ConfControlCenter::FreeDiskSpaceQuery query;
    int expected;
  } const kCases[] = {
      {"99 MiB", &NinetyNineMiB, ConfControlCenter::kRecordNoDiskSpace},
      {"unknown", &Unknown, ConfControlCenter::kRecordNoDiskSpace},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    control()->SetFreeDiskSpaceQuery(c.query);
    EXPECT_EQ(c.expected, control()->StartMixRecord({}));
    EXPECT_EQ(c.expected, control()->StartSinglePointRecord({}));
    EXPECT_EQ(c.expected, control()->StartModuleRecord({}));
    EXPECT_EQ(0, record()->GetRecordState());
    EXPECT_TRUE(RecordedFiles().empty());
    // The screen recording is not checked: whatever it answers, it is not
    // the free-space refusal.
    const int screen = control()->StartScreenRecord();
    EXPECT_NE(ConfControlCenter::kRecordNoDiskSpace, screen);
    control()->ConfRecord(false);
  }
  // 100 MiB are enough.
  control()->SetFreeDiskSpaceQuery(&OneHundredMiB);
  EXPECT_EQ(0, control()->StartMixRecord({}));
  EXPECT_EQ(0x4, record()->GetRecordState());
}

TEST_F(ControlCenterRecordingTest, RecordSignalsFollowTheModuleState) {
  Enter("chair");
  RecordSignals told(control());
  // Nothing runs: the start is announced, the stop stops all four and is
  // announced as well.
  control()->ConfRecord(true);
  EXPECT_EQ(std::vector<std::string>{"record"}, told.Take());
  control()->ConfRecord(false);
  EXPECT_EQ(std::vector<std::string>{"record off"}, told.Take());

  ASSERT_EQ(0, control()->StartMixRecord({}));
  ASSERT_EQ(0, control()->StartModuleRecord({}));
  EXPECT_EQ(0x5, record()->GetRecordState());
  control()->ConfRecord(true);
  EXPECT_TRUE(told.Take().empty());
  // The toggle decides by the module's state.
  control()->ToggleConfRecord();
  EXPECT_EQ(std::vector<std::string>{"record off"}, told.Take());
  EXPECT_EQ(0, record()->GetRecordState());
  control()->ToggleConfRecord();
  EXPECT_EQ(std::vector<std::string>{"record"}, told.Take());

  // Live: nothing runs, the start is announced; the stop always is.
  control()->ConfLive(true);
  EXPECT_EQ(std::vector<std::string>{"live"}, told.Take());
  control()->ConfLive(false);
  EXPECT_EQ(std::vector<std::string>{"live off"}, told.Take());
}

TEST_F(ControlCenterRecordingTest, TheFolderTipOffersTheFolder) {
  const base::FilePath folder = folder_.GetPath().Append("day");
  control()->ShowRecordFolderTip(folder);
  ConfOpenFolderTipDialog* tip =
      ConfOpenFolderTipDialog::Find(ConfOpenFolderTipDialog::kMeetingRecording);
  ASSERT_NE(nullptr, tip);
  EXPECT_EQ(folder, tip->folder);
  EXPECT_TRUE(tip->isVisible());
  tip->CloseWidget();
}

TEST_F(ControlCenterRecordingTest, PlaybackIsAnnouncedOnlyInTheRoom) {
  RecordSignals told(control());
  const base::FilePath file = folder_.GetPath().Append("meeting.emv");
  EXPECT_EQ(-2008, control()->StartPlayback(file));
  EXPECT_TRUE(told.Take().empty());

  Enter("chair");
  EXPECT_EQ(0, control()->StartPlayback(file));
  EXPECT_EQ(std::vector<std::string>{"playback"}, told.Take());
  SyncWithServer();
  EXPECT_EQ(1u, Received("chair", kCmdPlayback));
  EXPECT_EQ(0, control()->StopPlayback());
  EXPECT_EQ(std::vector<std::string>{"playback off"}, told.Take());
  SyncWithServer();
  EXPECT_EQ(2u, Received("chair", kCmdPlayback));
  // Without an announcement the stop still answers 0 and is told.
  EXPECT_EQ(0, control()->StopPlayback());
  EXPECT_EQ(std::vector<std::string>{"playback off"}, told.Take());
}

}  // namespace
}  // namespace conf
