#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/kit/base/file_util.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/record_hub_module.h"
#include "meeting/conference/record/tests/support/test_recorders.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

namespace conf {
namespace {

using Output = RecordingSession::Output;

constexpr int64_t kMiB = 1024 * 1024;
// The record module's refusals.
constexpr int kRunsAlready = -2400;
constexpr int kCannotCreate = -2402;

int64_t NinetyNineMiB(const base::FilePath&) {
  return 99 * kMiB;
}
int64_t Plenty(const base::FilePath&) {
  return 1000 * kMiB;
}

// The session over the program's own record module, whose conference
// recorder writes its files on a thread of the test.
class RecordingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    slot_ = std::make_unique<RecordHubModule>(recorders_.Factory());
    folder_ = dir_.GetPath();
    conference_ = std::make_unique<ConferenceSession>(
        RecordingSession::Modules{slot_->record_interface()},
        [this](const std::string& kind, const std::string& extension) {
          names_.push_back(kind + "|" + extension);
          if (!name_files_)
            return base::FilePath();
          const std::string name = kind.empty() ? "conference" : kind;
          return folder_.Append(extension.empty() ? name
                                                  : name + "." + extension);
        });
    session()->SetFreeDiskSpaceQuery(&Plenty);
    QObject::connect(session(), &RecordingSession::recordingChanged,
                     [this](bool on) {
                       signals_.push_back(on ? "recording" : "recording off");
                     });
    QObject::connect(
        session(), &RecordingSession::outputChanged,
        [this](Output output, bool running) {
          signals_.push_back(std::to_string(static_cast<int>(output)) +
                             (running ? " on" : " off"));
        });
  }
  void TearDown() override {
    conference_.reset();
    slot_.reset();
    Flush();
  }
  // Runs every file task posted so far.
  void Flush() { recorders_.Flush(); }
  RecordingSession* session() { return conference_->recording(); }
  std::vector<std::string> TakeSignals() { return std::exchange(signals_, {}); }
  std::vector<std::string> TakeNames() { return std::exchange(names_, {}); }
  int64_t SizeOf(const base::FilePath& path) {
    int64_t size = -1;
    return base::GetFileSize(path, &size) ? size : -1;
  }
  static RecordParameters Parameters() {
    return rec::test::BobRecordParameters();
  }

  base::ScopedTempDir dir_;
  base::FilePath folder_;
  bool name_files_ = true;
  rec::test::TestRecorders recorders_;
  std::unique_ptr<RecordHubModule> slot_;
  std::unique_ptr<ConferenceSession> conference_;
  std::vector<std::string> names_;
  std::vector<std::string> signals_;
};

TEST_F(RecordingSessionTest, FilesAreNamedByKindAndTheStateIsTold) {
  EXPECT_FALSE(session()->recording());
  ASSERT_EQ(session()->StartConferenceRecord(2, {"ann"}, 1), 0);
  const base::FilePath record = folder_.Append("conference.emv");
  EXPECT_EQ(TakeNames(), std::vector<std::string>{"|emv"});
  EXPECT_EQ(session()->file(Output::kConference), record);
  EXPECT_TRUE(session()->recording());
  EXPECT_TRUE(session()->IsRunning(Output::kConference));
  EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"0 on", "recording"}));

  // The single-point record is a folder beside the conference record; the
  // recording state stays on and is not told again.
  ASSERT_EQ(session()->StartSinglePointRecord(Parameters()), 0);
  EXPECT_EQ(TakeNames(), std::vector<std::string>{"single|"});
  EXPECT_EQ(session()->file(Output::kSinglePoint), folder_.Append("single"));
  EXPECT_EQ(TakeSignals(), std::vector<std::string>{"3 on"});

  Flush();
  ASSERT_TRUE(base::PathExists(record));
  EXPECT_GT(SizeOf(record), 0);

  // A stop request stops every recording.
  EXPECT_TRUE(session()->RequestRecord(false));
  EXPECT_FALSE(session()->recording());
  EXPECT_TRUE(session()->file(Output::kConference).empty());
  EXPECT_TRUE(session()->file(Output::kSinglePoint).empty());
  EXPECT_EQ(TakeSignals(),
            (std::vector<std::string>{"0 off", "3 off", "recording off"}));
  Flush();
  EXPECT_GT(SizeOf(record), 0);
  // A second stop changes nothing and tells nothing.
  EXPECT_TRUE(session()->RequestRecord(false));
  EXPECT_TRUE(TakeSignals().empty());
}

TEST_F(RecordingSessionTest, ASecondStartIsRefused) {
  EXPECT_TRUE(session()->RequestRecord(true));
  ASSERT_EQ(session()->StartConferenceRecord(0, {}, 1), 0);
  TakeSignals();
  // While it records, a start request does not go on and the module
  // refuses a second record; the first one's file stays.
  EXPECT_FALSE(session()->RequestRecord(true));
  EXPECT_EQ(session()->StartConferenceRecord(0, {}, 1), kRunsAlready);
  EXPECT_EQ(session()->file(Output::kConference),
            folder_.Append("conference.emv"));
  EXPECT_TRUE(session()->recording());
  EXPECT_TRUE(TakeSignals().empty());

  // One record request runs its dialogs at a time.
  std::vector<bool> running;
  QObject::connect(session(), &RecordingSession::requestRunningChanged,
                   [&](bool on) { running.push_back(on); });
  EXPECT_TRUE(session()->BeginRecordRequest());
  EXPECT_FALSE(session()->BeginRecordRequest());
  EXPECT_TRUE(session()->request_running());
  session()->EndRecordRequest();
  EXPECT_FALSE(session()->request_running());
  EXPECT_TRUE(session()->BeginRecordRequest());
  session()->EndRecordRequest();
  EXPECT_EQ(running, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RecordingSessionTest, StartsThatCannotWriteFailAndHoldNothing) {
  struct Case {
    const char* name;
    // Where the record files go.
    base::FilePath folder;
    bool name_files;
    RecordingSession::FreeDiskSpaceQuery free_space;
    Output output;
    int code;
  };
  const base::FilePath missing = dir_.GetPath().Append("gone").Append("day");
  const Case kCases[] = {
      {"the file cannot be opened", missing, true, &Plenty, Output::kConference,
       kCannotCreate},
      {"no name can be made", dir_.GetPath(), false, &Plenty,
       Output::kConference, RecordingSession::kNoFileName},
      {"too little space", dir_.GetPath(), true, &NinetyNineMiB,
       Output::kConference, RecordingSession::kNoDiskSpace},
      {"too little space for a mix", dir_.GetPath(), true, &NinetyNineMiB,
       Output::kMix, RecordingSession::kNoDiskSpace},
      {"too little space for the single-point record", dir_.GetPath(), true,
       &NinetyNineMiB, Output::kSinglePoint, RecordingSession::kNoDiskSpace},
      // The screen recording is not held back by the space; the module
      // without a desktop refuses it.
      {"no desktop", dir_.GetPath(), true, &NinetyNineMiB, Output::kScreen,
       -2000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    folder_ = c.folder;
    name_files_ = c.name_files;
    session()->SetFreeDiskSpaceQuery(c.free_space);
    int code = 0;
    switch (c.output) {
      case Output::kConference:
        code = session()->StartConferenceRecord(0, {}, 1);
        break;
      case Output::kMix:
        code = session()->StartMixRecord("mp4", Parameters());
        break;
      case Output::kSinglePoint:
        code = session()->StartSinglePointRecord(Parameters());
        break;
      default:
        code = session()->StartScreenRecord("mp4", Parameters());
        break;
    }
    EXPECT_EQ(code, c.code);
    EXPECT_FALSE(session()->recording());
    EXPECT_TRUE(session()->file(c.output).empty());
    EXPECT_TRUE(TakeSignals().empty());
  }
  Flush();
  EXPECT_FALSE(base::PathExists(missing));
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("conference.emv")));
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("mix.mp4")));

  // Without a record module nothing starts and nothing is named.
  RecordingSession alone({}, [this](const std::string&, const std::string&) {
    names_.push_back("asked");
    return dir_.GetPath().Append("x");
  });
  TakeNames();
  EXPECT_EQ(alone.StartConferenceRecord(0, {}, 1),
            RecordingSession::kNoFileName);
  EXPECT_EQ(alone.StartMixLive("rtmp://127.0.0.1/live/m", Parameters()),
            RecordingSession::kNoFileName);
  EXPECT_TRUE(TakeNames().empty());
  EXPECT_TRUE(alone.RequestRecord(true));
  EXPECT_FALSE(alone.recording());
  // Nor is a playback announced outside a room.
  EXPECT_EQ(alone.StartPlayback(dir_.GetPath().Append("a.emv")),
            RecordingSession::kNotInRoom);
  EXPECT_FALSE(alone.playback_announced());
  alone.StopPlayback();
  EXPECT_FALSE(alone.playback_announced());
}

TEST_F(RecordingSessionTest, AFailedOutputStopsAndTellsWhetherAnythingRuns) {
  ASSERT_EQ(session()->StartConferenceRecord(0, {}, 1), 0);
  TakeSignals();
  // The mixed recording fails while the conference record runs on.
  EXPECT_FALSE(session()->Fail(Output::kMix));
  EXPECT_TRUE(session()->recording());
  EXPECT_TRUE(TakeSignals().empty());
  // Nothing streams: a failed live output leaves live off.
  EXPECT_TRUE(session()->Fail(Output::kMixLive));
  // The last recording fails: the recording goes off.
  EXPECT_TRUE(session()->Fail(Output::kConference));
  EXPECT_FALSE(session()->recording());
  EXPECT_EQ(TakeSignals(),
            (std::vector<std::string>{"0 off", "recording off"}));

  struct Text {
    Output output;
    int32_t error_kind;
    const char* text;
  } const kTexts[] = {
      {Output::kScreen, 1, "Screen recording failed! Open file error!"},
      {Output::kMix, 3, "Mix recording failed! Permanent error!"},
      {Output::kScreenLive, 2, "Screen live failed! Rtmp timeout!"},
      {Output::kMixLive, 9, "Mix live failed! Unknown error!"},
      {Output::kMix, 0, "Mix recording failed! Unknown error!"},
  };
  for (const Text& t : kTexts) {
    EXPECT_EQ(
        RecordingSession::FailureText(t.output, t.error_kind).toStdString(),
        t.text);
  }
}

TEST_F(RecordingSessionTest, AClosedFileOffersItsFolderOnceTheOutputEnded) {
  ASSERT_EQ(session()->StartConferenceRecord(0, {}, 1), 0);
  const std::string path = folder_.Append("conference.emv").AsUTF8Unsafe();
  // Closed by a split while the recording goes on.
  EXPECT_FALSE(
      session()->ClosedFileFolder(Output::kConference, {true, 0, path}));
  session()->Stop(Output::kConference);
  const std::string folder = folder_.AsUTF8Unsafe();
  struct Case {
    const char* name;
    Output output;
    bool done;
    int32_t error_kind;
    const char* path;
    // Null: no folder is offered.
    const char* folder;
  } const kCases[] = {
      {"closed for good", Output::kConference, true, 0, path.c_str(),
       folder.c_str()},
      {"another folder", Output::kMix, true, 0, "/rec/day/a.mp4", "/rec/day"},
      {"a bare name", Output::kScreen, true, 0, "a.mp4", "."},
      {"not done", Output::kMix, false, 0, "/rec/day/a.mp4", nullptr},
      {"a failure", Output::kMix, true, 1, "/rec/day/a.mp4", nullptr},
      {"no path", Output::kMix, true, 0, "", nullptr},
      {"a live stream", Output::kMixLive, true, 0, "rtmp://h/live/x", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordOutputResult result;
    result.done = c.done;
    result.error_kind = c.error_kind;
    result.path = c.path;
    const std::optional<base::FilePath> offered =
        session()->ClosedFileFolder(c.output, result);
    ASSERT_EQ(offered.has_value(), c.folder != nullptr);
    if (offered) {
      EXPECT_EQ(offered->value(), c.folder);
    }
  }
}

TEST(RecordingSessionRequestTest, TheRoomsChecksAndTheDialogsAsked) {
  using Refusal = RecordingSession::Refusal;
  using Facts = RecordingSession::RoomFacts;
  struct Case {
    const char* name;
    Facts facts;
    Refusal refusal;
  } const kRooms[] = {
      {"open", {true, true, false, false}, Refusal::kNone},
      {"nothing allowed", {false, false, true, true}, Refusal::kNothingAllowed},
      {"playing back", {true, false, true, true}, Refusal::kPlayingBack},
      {"prohibited", {false, true, false, true}, Refusal::kProhibited},
  };
  for (const Case& c : kRooms) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordingSession::CheckRoom(c.facts), c.refusal);
  }

  constexpr int32_t kScreen = RecordingSession::kScreenType;
  constexpr int32_t kMix = RecordingSession::kMixType;
  struct Ask {
    const char* name;
    Facts facts;
    bool show_setting;
    int32_t type;
    bool has_target;
    bool asks;
  } const kAsks[] = {
      {"asking on", {true, true}, true, kMix, true, true},
      {"asking off, mixing allowed", {true, false}, false, kMix, true, false},
      {"asking off, screen not allowed",
       {true, false},
       false,
       kScreen,
       true,
       true},
      {"asking off, screen allowed",
       {false, true},
       false,
       kScreen,
       true,
       false},
      {"an unknown type", {true, true}, false, 3, true, true},
      {"no live address", {true, true}, false, kMix, false, true},
  };
  for (const Ask& a : kAsks) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(RecordingSession::NeedsSettingDialog(a.facts, a.show_setting,
                                                   a.type, a.has_target),
              a.asks);
  }

  // Nothing mixes yet: hand-chosen participants are asked for a mixed
  // output only.
  RecordingSession session({}, nullptr);
  EXPECT_TRUE(session.NeedsMixChoice(RecordingSession::Output::kMix, kMix,
                                     RecordingSession::kChosenMixUsers));
  EXPECT_TRUE(session.NeedsMixChoice(RecordingSession::Output::kMixLive, kMix,
                                     RecordingSession::kChosenMixUsers));
  EXPECT_FALSE(session.NeedsMixChoice(RecordingSession::Output::kMix, kMix, 1));
  EXPECT_FALSE(session.NeedsMixChoice(RecordingSession::Output::kMix, kScreen,
                                      RecordingSession::kChosenMixUsers));
}

}  // namespace
}  // namespace conf
