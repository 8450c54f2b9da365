/*
 * Turns requests to record, stream or play back into calls on the engine's modules, and remembers
 * just enough to tell what changed. Starts go through StartFileOutput or StartLiveOutput and stops
 * through Stop; once the module has been called, each ends in Refresh, which compares the module's
 * present state with running_, recording_ and live_ and emits the differences. Questions about
 * what runs read the module itself, so those three members serve only as the baseline for the
 * signals. files_ runs beside them, indexed by Output, and is filled only by a start that returned
 * 0.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"

#include <utility>

#include <QCoreApplication>

#include "base/sys_info.h"

namespace conf {

namespace {

// The record module's state bits of the local recordings.
constexpr int32_t kConferenceBit = 0x1;
constexpr int32_t kScreenBit = 0x2;
constexpr int32_t kMixBit = 0x4;
constexpr int32_t kSinglePointBit = 0x8;

// Arrays indexed this way (kFailedTexts, files_, running_) follow the declaration order of Output,
// so a new or moved enumerator must change them and kOutputCount together.
constexpr size_t Index(RecordingSession::Output output) {
  return static_cast<size_t>(output);
}

// What a failure of an output is told with; the conference and the
// single-point records report no failures of their own.
const char* const kFailedTexts[RecordingSession::kOutputCount] = {
    nullptr,
    QT_TRANSLATE_NOOP("QObject", "Screen recording failed!"),
    QT_TRANSLATE_NOOP("QObject", "Mix recording failed!"),
    nullptr,
    QT_TRANSLATE_NOOP("QObject", "Screen live failed!"),
    QT_TRANSLATE_NOOP("QObject", "Mix live failed!"),
};

// What went wrong, by the module's error kind; each text begins with the
// space that parts it from the output's text.
const char* ErrorKindText(int32_t error_kind) {
  // QT_TRANSLATE_NOOP only marks the text for the translation files; FailureText does the
  // translating, with the same "QObject" context.
  switch (error_kind) {
    case 1:
      return QT_TRANSLATE_NOOP("QObject", " Open file error!");
    case 2:
      return QT_TRANSLATE_NOOP("QObject", " Rtmp timeout!");
    case 3:
      return QT_TRANSLATE_NOOP("QObject", " Permanent error!");
    default:
      return QT_TRANSLATE_NOOP("QObject", " Unknown error!");
  }
}

}  // namespace

// The constructor emits nothing: outputs that already run become the baseline, so the first
// Refresh does not report them as new. Their files_ entries stay empty, because this session did
// not name those files.
RecordingSession::RecordingSession(Modules modules,
                                   FileNamer namer,
                                   QObject* parent)
    : QObject(parent),
      record_(modules.record),
      business_(modules.business),
      playback_(modules.playback),
      namer_(std::move(namer)) {
  // A session made while something records (the module outlives frames)
  // starts from what runs.
  for (int i = 0; i < kOutputCount; ++i)
    running_[i] = IsRunning(static_cast<Output>(i));
  recording_ = recording();
  live_ = live();
}

RecordingSession::~RecordingSession() = default;

// The query is a plain function pointer, so it cannot carry state of its own; HasDiskSpace picks
// it up at the next checked start.
void RecordingSession::SetFreeDiskSpaceQuery(FreeDiskSpaceQuery query) {
  free_disk_space_ = query;
}

// The state is a word of bits, one for each kind of recording: 0x6 means that the screen and the
// mixed recording both run. Any bit set counts as recording.
bool RecordingSession::recording() const {
  return record_ && record_->GetRecordState() != 0;
}

bool RecordingSession::live() const {
  return record_ &&
         (record_->IsScreenLiveActive() || record_->IsRecordActive());
}

// Asks the module at each call instead of reading running_, which may lag behind until the next
// Refresh.
bool RecordingSession::IsRunning(Output output) const {
  if (!record_)
    return false;
  switch (output) {
    case Output::kConference:
      return (record_->GetRecordState() & kConferenceBit) != 0;
    case Output::kScreen:
      return (record_->GetRecordState() & kScreenBit) != 0;
    case Output::kMix:
      return (record_->GetRecordState() & kMixBit) != 0;
    case Output::kSinglePoint:
      return (record_->GetRecordState() & kSinglePointBit) != 0;
    case Output::kScreenLive:
      return record_->IsScreenLiveActive();
    case Output::kMixLive:
      return record_->IsRecordActive();
  }
  return false;
}

base::FilePath RecordingSession::file(Output output) const {
  return files_[Index(output)];
}

bool RecordingSession::IsRecordingOutput(Output output) {
  return output != Output::kScreenLive && output != Output::kMixLive;
}

// A start request starts nothing here; it only answers whether the caller may go on to one of the
// Start methods. A stop request does its work before it returns.
bool RecordingSession::RequestRecord(bool start) {
  if (start)
    return !recording();
  StopAllRecords();
  return true;
}

bool RecordingSession::RequestLive(bool start) {
  if (start)
    return !live();
  StopAllLive();
  return true;
}

bool RecordingSession::BeginRecordRequest() {
  if (request_running_)
    return false;
  // Set before the signal, so a slot that calls BeginRecordRequest in turn is refused.
  request_running_ = true;
  emit requestRunningChanged(true);
  return true;
}

// Harmless without a running request: the signal goes out only when the mark is really taken back.
void RecordingSession::EndRecordRequest() {
  if (!request_running_)
    return;
  request_running_ = false;
  emit requestRunningChanged(false);
}

// The first reason that applies wins, so a room that allows neither type answers kNothingAllowed
// even while it plays back or prohibits recording. One allowed type is enough to pass the first
// check.
RecordingSession::Refusal RecordingSession::CheckRoom(const RoomFacts& facts) {
  if (!facts.mix_allowed && !facts.screen_allowed)
    return Refusal::kNothingAllowed;
  if (facts.playing_back)
    return Refusal::kPlayingBack;
  if (facts.prohibited)
    return Refusal::kProhibited;
  return Refusal::kNone;
}

bool RecordingSession::NeedsSettingDialog(const RoomFacts& facts,
                                          bool show_setting,
                                          int32_t type,
                                          bool has_target) {
  // A type other than kMixType and kScreenType is never allowed. With type 2 in a room that allows
  // only mixing, the dialog is needed even if show_setting is false.
  const bool allowed = (type == kMixType && facts.mix_allowed) ||
                       (type == kScreenType && facts.screen_allowed);
  return show_setting || !allowed || !has_target;
}

bool RecordingSession::NeedsMixChoice(Output output,
                                      int32_t type,
                                      int32_t user_mode) const {
  if (type != kMixType || user_mode != kChosenMixUsers)
    return false;
  // The other mixed output runs with its participants already.
  return !IsRunning(output == Output::kMixLive ? Output::kMix
                                               : Output::kMixLive);
}

// The callback uses record_ unchecked because StartFileOutput returns before calling it when there
// is no module. It may capture by reference, as it runs within this call and is not kept.
int RecordingSession::StartMixRecord(const std::string& extension,
                                     const RecordParameters& parameters) {
  return StartFileOutput(Output::kMix, "mix", extension, true,
                         [&](const std::string& path) {
                           return record_->StartMixRecord(path, parameters);
                         });
}

int RecordingSession::StartScreenRecord(const std::string& extension,
                                        const RecordParameters& parameters) {
  // The screen recording starts whatever the room left on the disk: the
  // record module reports a file that cannot be written.
  return StartFileOutput(Output::kScreen, "scr", extension, false,
                         [&](const std::string& path) {
                           return record_->StartScreenRecord(path, parameters);
                         });
}

int RecordingSession::StartSinglePointRecord(
    const RecordParameters& parameters) {
  // A folder: each participant's media goes into a file of its own.
  return StartFileOutput(
      Output::kSinglePoint, "single", "", true, [&](const std::string& path) {
        return record_->StartSinglePointRecord(path, parameters);
      });
}

int RecordingSession::StartConferenceRecord(
    int32_t mode,
    const std::vector<std::string>& accounts,
    int32_t flags) {
  return StartFileOutput(
      Output::kConference, "", "emv", true, [&](const std::string& path) {
        return record_->StartConfRecord(path, mode, accounts, flags);
      });
}

int RecordingSession::StartMixLive(const std::string& target,
                                   const RecordParameters& parameters) {
  return StartLiveOutput(Output::kMixLive, target, [&](const std::string& to) {
    return record_->StartMixStream(to, parameters);
  });
}

int RecordingSession::StartScreenLive(const std::string& target,
                                      const RecordParameters& parameters) {
  return StartLiveOutput(Output::kScreenLive, target,
                         [&](const std::string& to) {
                           return record_->StartScreenStream(to, parameters);
                         });
}

// The module is told to stop whether or not the output runs. Without a module, only the stored
// file is cleared and the state compared.
void RecordingSession::Stop(Output output) {
  if (record_) {
    switch (output) {
      case Output::kConference:
        record_->StopConfRecord();
        break;
      case Output::kScreen:
        record_->StopScreenRecord();
        break;
      case Output::kMix:
        record_->StopMixRecord();
        break;
      case Output::kSinglePoint:
        record_->StopSinglePointRecord();
        break;
      case Output::kScreenLive:
        record_->StopScreenStream();
        break;
      case Output::kMixLive:
        record_->StopMixStream();
        break;
    }
  }
  // Cleared before Refresh emits, so a slot of outputChanged finds file() already empty for the
  // stopped output.
  files_[Index(output)] = base::FilePath();
  Refresh();
}

// Each Stop refreshes, so outputChanged comes output by output, while recordingChanged(false)
// waits until the module's state word reads 0.
void RecordingSession::StopAllRecords() {
  for (Output output : {Output::kConference, Output::kMix, Output::kScreen,
                        Output::kSinglePoint}) {
    Stop(output);
  }
}

void RecordingSession::StopAllLive() {
  Stop(Output::kScreenLive);
  Stop(Output::kMixLive);
}

bool RecordingSession::Fail(Output output) {
  Stop(output);
  // The answer covers the whole kind, not just this output: if the mixed recording fails while the
  // screen recording goes on, the state is still 0x2 and the result is false.
  return IsRecordingOutput(output) ? !recording() : !live();
}

// For kMix and error kind 2 the untranslated text is "Mix recording failed! Rtmp timeout!". An
// output without a text of its own gives the error part alone, with its leading space.
QString RecordingSession::FailureText(Output output, int32_t error_kind) {
  const char* base = kFailedTexts[Index(output)];
  QString text;
  if (base)
    text = QCoreApplication::translate("QObject", base);
  return text +
         QCoreApplication::translate("QObject", ErrorKindText(error_kind));
}

std::optional<base::FilePath> RecordingSession::ClosedFileFolder(
    Output output,
    const RecordOutputResult& result) const {
  if (!IsRecordingOutput(output) || result.error_kind != 0 || !result.done ||
      result.path.empty()) {
    return std::nullopt;
  }
  // The recording goes on in its next file.
  if (IsRunning(output))
    return std::nullopt;
  // Only the folder part is returned: "/rec/a.mp4" gives "/rec".
  return base::FilePath::FromUTF8Unsafe(result.path).DirName();
}

int RecordingSession::StartPlayback(const base::FilePath& file) {
  if (!business_)
    return kNotInRoom;
  const int code = business_->StartConferencePlayback(file.AsUTF8Unsafe());
  if (code != 0)
    return code;
  // Starting another file while one is announced calls the business module again but emits no
  // second signal. A refusal has returned above and leaves the mark as it was.
  if (!playback_announced_) {
    playback_announced_ = true;
    emit playbackAnnouncedChanged(true);
  }
  return 0;
}

// Both modules are told to stop even if nothing was announced; only the signal depends on the
// mark.
void RecordingSession::StopPlayback() {
  if (business_)
    business_->StopConferencePlayback();
  if (playback_)
    playback_->Close();
  if (playback_announced_) {
    playback_announced_ = false;
    emit playbackAnnouncedChanged(false);
  }
}

// The order matters: the space check needs the path to know which disk is meant, and the module is
// called only after both checks pass. The early refusals skip Refresh because nothing has been
// asked of the module yet.
int RecordingSession::StartFileOutput(
    Output output,
    const std::string& kind,
    const std::string& extension,
    bool check_space,
    const std::function<int(const std::string&)>& start) {
  if (!record_ || !namer_)
    return kNoFileName;
  const base::FilePath path = namer_(kind, extension);
  if (path.empty())
    return kNoFileName;
  if (check_space && !HasDiskSpace(path))
    return kNoDiskSpace;
  const int code = start(path.AsUTF8Unsafe());
  // Stored before Refresh, so a slot told that the output started can already read its file. A
  // refused start does not overwrite the entry.
  if (code == 0)
    files_[Index(output)] = path;
  Refresh();
  return code;
}

// A live output writes no file of ours, so there is neither a name to make nor space to check; the
// push target takes the file's place in files_. A missing module answers kNoFileName here too.
int RecordingSession::StartLiveOutput(
    Output output,
    const std::string& target,
    const std::function<int(const std::string&)>& start) {
  if (!record_)
    return kNoFileName;
  const int code = start(target);
  if (code == 0)
    files_[Index(output)] = base::FilePath::FromUTF8Unsafe(target);
  Refresh();
  return code;
}

bool RecordingSession::HasDiskSpace(const base::FilePath& path) const {
  const int64_t free = free_disk_space_
                           ? free_disk_space_(path)
                           : base::SysInfo::AmountOfFreeDiskSpace(path);
  // -1, the query's failure, is below the minimum too.
  return free >= kMinFreeSpace;
}

void RecordingSession::Refresh() {
  for (int i = 0; i < kOutputCount; ++i) {
    const Output output = static_cast<Output>(i);
    const bool running = IsRunning(output);
    if (running == running_[i])
      continue;
    // The baseline is updated before the signal, so a slot that starts or stops something, and so
    // enters Refresh again, does not get the same change told twice.
    running_[i] = running;
    if (!running)
      files_[i] = base::FilePath();
    emit outputChanged(output, running);
  }
  // Read after the output signals, so it includes what their slots did. If one recording ended and
  // another began since the last comparison, both outputs are told but recordingChanged is not.
  const bool now_recording = recording();
  if (now_recording != recording_) {
    recording_ = now_recording;
    emit recordingChanged(recording_);
  }
  const bool now_live = live();
  if (now_live != live_) {
    live_ = now_live;
    emit liveChanged(live_);
  }
}

}  // namespace conf
