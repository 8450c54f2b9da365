// The local recordings and live outputs of the conference as one object:
// which of the record module's outputs run, the file each one writes, the
// names of record files by kind, the free-space check, the guard that lets
// one record request run at a time, what a failure or a closed file of an
// output means for the rest, and the own playback of a record file
// announced to the room. The windows ask it and are told by its
// signals; the control center's recording operations forward to it. What
// runs is read from the record module at each question; the signals
// follow the session's own starts and stops.
//
// UI thread only, like the record module that it drives.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_RECORDING_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_RECORDING_SESSION_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "base/file_path.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/record_observer.h"

namespace conf {

class RecordingSession : public QObject {
  Q_OBJECT

 public:
  // The record module's outputs.
  enum class Output {
    kConference,
    kScreen,
    kMix,
    kSinglePoint,
    kScreenLive,
    kMixLive,
  };
  Q_ENUM(Output)
  static constexpr int kOutputCount = 6;

  // The record and live types of the settings.
  static constexpr int32_t kScreenType = 2;
  static constexpr int32_t kMixType = 4;
  // The mixed participants are chosen by hand.
  static constexpr int32_t kChosenMixUsers = 2;

  // A recording needs this much free space where its file goes.
  static constexpr int64_t kMinFreeSpace = 100ll * 1024 * 1024;
  // Start refusals of the session itself: no file name could be made (or
  // there is no record module), or too little free space.
  static constexpr int kNoFileName = -2000;
  static constexpr int kNoDiskSpace = -2600;

  // A new file path for a recording of `kind` ("mix", "scr", "single" or
  // empty for the conference record) with `extension` (empty: a folder);
  // empty when none can be made.
  using FileNamer = std::function<base::FilePath(const std::string& kind,
                                                 const std::string& extension)>;
  // Free bytes where `path` goes, -1 when unknown.
  using FreeDiskSpaceQuery = int64_t (*)(const base::FilePath& path);
  // The announcement's refusal outside a room.
  static constexpr int kNotInRoom = -2008;

  // The engine's modules it drives; each may be null (no such module):
  // nothing starts then.
  struct Modules {
    Record* record = nullptr;
    // Announces the own playback to the room.
    Business* business = nullptr;
    Playback* playback = nullptr;
  };
  RecordingSession(Modules modules, FileNamer namer, QObject* parent = nullptr);
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;
  ~RecordingSession() override;

  // Null restores the file system's own answer.
  void SetFreeDiskSpaceQuery(FreeDiskSpaceQuery query);

  // --- State. ---
  Record* record() const { return record_; }
  // Any local recording (conference, screen, mixed, single-point) runs.
  bool recording() const;
  // Either live output runs.
  bool live() const;
  bool IsRunning(Output output) const;
  // The file (or push target) the output was last started with while it
  // runs; empty otherwise.
  base::FilePath file(Output output) const;
  // A record request is running its checks and dialogs.
  bool request_running() const { return request_running_; }
  // The own playback of a record file has been announced to the room.
  bool playback_announced() const { return playback_announced_; }

  // --- Decisions. ---
  // A record (live) request: true when it goes on, that is a start while
  // nothing records (streams) yet, or a stop, which stops every local
  // recording (both live outputs) first.
  bool RequestRecord(bool start);
  bool RequestLive(bool start);
  // True and marks the request running unless one runs already; a second
  // request meanwhile is refused.
  bool BeginRecordRequest();
  void EndRecordRequest();

  // Why a record request cannot go on, from what the room allows.
  enum class Refusal { kNone, kNothingAllowed, kPlayingBack, kProhibited };
  struct RoomFacts {
    bool mix_allowed = false;
    bool screen_allowed = false;
    bool playing_back = false;
    // The room bans recording (live) and the own role is bound by it.
    bool prohibited = false;
  };
  static Refusal CheckRoom(const RoomFacts& facts);
  // The setting dialog is skipped only when the settings say not to ask
  // and their type is one the room allows and has somewhere to go (a live
  // output its address).
  static bool NeedsSettingDialog(const RoomFacts& facts,
                                 bool show_setting,
                                 int32_t type,
                                 bool has_target = true);
  // A mixed output of hand-chosen participants asks for them, unless the
  // other mixed output (live for a recording, the recording for live)
  // runs already and has them.
  bool NeedsMixChoice(Output output, int32_t type, int32_t user_mode) const;

  // Starts; 0 or the refusal (the session's or the record module's). A
  // refused start leaves nothing running.
  int StartMixRecord(const std::string& extension,
                     const RecordParameters& parameters);
  int StartScreenRecord(const std::string& extension,
                        const RecordParameters& parameters);
  int StartSinglePointRecord(const RecordParameters& parameters);
  int StartConferenceRecord(int32_t mode,
                            const std::vector<std::string>& accounts,
                            int32_t flags);
  int StartMixLive(const std::string& target,
                   const RecordParameters& parameters);
  int StartScreenLive(const std::string& target,
                      const RecordParameters& parameters);
  void Stop(Output output);
  void StopAllRecords();
  void StopAllLive();

  // A failure the record module reports of an output: the output is
  // stopped; true when nothing of its kind (recording or live) runs any
  // more, so that the whole recording (live) state goes off.
  bool Fail(Output output);
  // The text a failure is told with: the output's and the error kind's.
  static QString FailureText(Output output, int32_t error_kind);
  // The folder to offer when an output's file closed: a recording's file
  // closed for good (done, no error) once the output no longer runs; none
  // for a split file, a live stream or a failure.
  std::optional<base::FilePath> ClosedFileFolder(
      Output output,
      const RecordOutputResult& result) const;
  static bool IsRecordingOutput(Output output);

  // Announces the own playback of `file` to the room: 0, the business
  // module's refusal, or kNotInRoom without one.
  int StartPlayback(const base::FilePath& file);
  // Ends the announcement and closes the playback module.
  void StopPlayback();

 signals:
  // Any local recording started or all of them stopped.
  void recordingChanged(bool recording);
  void liveChanged(bool live);
  // An output started or stopped; file() tells its file.
  void outputChanged(RecordingSession::Output output, bool running);
  void requestRunningChanged(bool running);
  void playbackAnnouncedChanged(bool announced);

 private:
  int StartFileOutput(Output output,
                      const std::string& kind,
                      const std::string& extension,
                      bool check_space,
                      const std::function<int(const std::string&)>& start);
  int StartLiveOutput(Output output,
                      const std::string& target,
                      const std::function<int(const std::string&)>& start);
  bool HasDiskSpace(const base::FilePath& path) const;
  // Compares what runs with what ran and tells the changes.
  void Refresh();

  Record* const record_;
  Business* const business_;
  Playback* const playback_;
  const FileNamer namer_;
  FreeDiskSpaceQuery free_disk_space_ = nullptr;
  std::array<base::FilePath, kOutputCount> files_;
  std::array<bool, kOutputCount> running_ = {};
  bool recording_ = false;
  bool live_ = false;
  bool request_running_ = false;
  bool playback_announced_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_RECORDING_SESSION_H_
