// The engine's one entry into local recording: the conference record,
// written by a conference recorder from what the conference modules hand
// it, and the state queries the user interface reads. The conference
// modules learn through conf::RecordModule::Observer when a record starts
// or stops; the user interface's record observers hear of the media
// outputs (screen and mixed recordings and live outputs), which this
// module does not make yet, so their files never exist here.
//
// Lives on the UI thread, where the engine facade runs: every operation is
// called there and the observers are told synchronously on it. A module
// that needs the recorder on another thread takes its own reference in
// OnConfRecordStart and posts its work itself.
#ifndef MEETING_CONFERENCE_RECORD_CLIENT_RECORD_MODULE_H_
#define MEETING_CONFERENCE_RECORD_CLIENT_RECORD_MODULE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/file_path.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/common/engine/record_observer.h"

namespace conf {

// Makes the recorder of one conference record; null when none can be
// made.
using ConfRecorderFactory =
    base::RepeatingCallback<scoped_refptr<rec::IRecorder>()>;

class ClientRecordModule : public RecordModule {
 public:
  // The bits of GetRecordState.
  static constexpr int32_t kConfRecording = 0x1;
  static constexpr int32_t kScreenRecording = 0x2;
  static constexpr int32_t kMixRecording = 0x4;
  static constexpr int32_t kSinglePointRecording = 0x8;

  // StartConfRecord's failures.
  static constexpr int32_t kAlreadyRecording = -2400;
  static constexpr int32_t kNoRecorder = -2401;
  static constexpr int32_t kOpenFailed = -2402;

  // Recorders from the program's conference recorder.
  ClientRecordModule();
  explicit ClientRecordModule(ConfRecorderFactory recorders);
  ClientRecordModule(const ClientRecordModule&) = delete;
  ClientRecordModule& operator=(const ClientRecordModule&) = delete;
  // Stops a running conference record, telling the module observers.
  ~ClientRecordModule() override;

  // RecordModule:
  void AddObserver(RecordModule::Observer* observer) override;
  void RemoveObserver(RecordModule::Observer* observer) override;

  // The user interface's observers of the media outputs; the same rules.
  void AddRecordObserver(RecordObserver* observer);
  void RemoveRecordObserver(RecordObserver* observer);

  // 0; kAlreadyRecording while one runs (unchanged); kNoRecorder; or
  // kOpenFailed when the file cannot be created (no observer told). Mode
  // and accounts go to the observers unread.
  int32_t StartConfRecord(const base::FilePath& path,
                          int32_t mode,
                          const std::vector<std::string>& accounts,
                          int32_t flags);
  // Tells every module observer, then drops the module's reference: the
  // file is finished when the modules have dropped theirs. Nothing happens
  // without a record.
  void StopConfRecord();

  // kConfRecording and the bits of the media recordings that run.
  int32_t GetRecordState() const;
  // Whether the screen's, the mixed or either live output runs.
  bool IsScreenLive() const;
  bool IsMixLive() const;
  bool IsLive() const;

 private:
  const ConfRecorderFactory recorders_;
  // Added during a pass: told in that pass; removed: skipped.
  base::ObserverList<RecordModule::Observer> observers_;
  base::ObserverList<RecordObserver> record_observers_;
  // Set exactly while a conference record runs.
  scoped_refptr<rec::IRecorder> recorder_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_RECORD_CLIENT_RECORD_MODULE_H_
