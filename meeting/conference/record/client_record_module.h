// The engine's one entry into local recording: the conference record,
// written by a conference recorder from what the conference modules hand
// it; the screen record and screen live output (the desktop with the own
// voice and the computer's sound) on one screen recorder; the mixed record
// and mixed live output on one mixing recorder that the video and voice
// modules feed; the single-point record, one file per participant; and
// the state queries the user interface reads. The conference modules learn
// through conf::RecordModule::Observer when a recording that needs their
// media starts or stops; the user interface's record observers hear every
// opening, saving and closing of the four media outputs' files.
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

#include <memory>

#include "base/callback.h"
#include "base/file_path.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/record/media_record_file.h"
#include "core/vv/record/screen_recorder.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/client/common/single_point_record_context.h"
#include "meeting/conference/common/engine/engine_interface_types.h"
#include "meeting/conference/common/engine/record_observer.h"

namespace vv {
class AudioSourceInterface;
class DesktopCaptureInterface;
}  // namespace vv

namespace conf {

// Makes the recorder of one conference record; null when none can be
// made.
using ConfRecorderFactory =
    base::RepeatingCallback<scoped_refptr<rec::IRecorder>()>;

// What the media recordings take from the engine around the module. Each
// is asked when a recorder is made; an empty callback, or one answering
// null, means the engine has none.
struct RecordMediaSources {
  RecordMediaSources();
  RecordMediaSources(const RecordMediaSources&);
  RecordMediaSources& operator=(const RecordMediaSources&);
  ~RecordMediaSources();

  // The program's recorders and files, the computer's sound through the
  // process's loopback capture and the process's mix background; no
  // desktop and no own voice.
  static RecordMediaSources Program();

  // The desktop the screen recordings capture.
  base::RepeatingCallback<vv::DesktopCaptureInterface*()> desktop;
  // The own voice (the voice module's microphone), for source flag bit 0.
  base::RepeatingCallback<vv::AudioSourceInterface*()> local_voice;
  // A hold on the computer's sound, for source flag bit 1; the module
  // keeps it while its screen recorder runs.
  base::RepeatingCallback<std::shared_ptr<vv::AudioSourceInterface>()>
      system_sound;
  // The picture behind the mixed recording's cells.
  base::RepeatingCallback<base::FilePath()> mix_background;
  base::RepeatingCallback<std::unique_ptr<vv::ScreenRecordInterface>()>
      screen_recorders;
  base::RepeatingCallback<std::unique_ptr<vv::MediaRecordInterface>()>
      mix_recorders;
  base::RepeatingCallback<std::unique_ptr<vv::MediaRecordFileInterface>(
      const vv::MediaRecordFileParams&)>
      files;
  // The single-point recording's per-participant files.
  SinglePointRecordContext::FileFactory single_point_files;
};

class ClientRecordModule : public RecordModule,
                           public vv::MediaRecordFileInterface::Observer {
 public:
  // The bits of GetRecordState.
  static constexpr int32_t kConfRecording = 0x1;
  static constexpr int32_t kScreenRecording = 0x2;
  static constexpr int32_t kMixRecording = 0x4;
  static constexpr int32_t kSinglePointRecording = 0x8;

  // The screen recordings' source flags.
  static constexpr int32_t kSourceLocalVoice = 0x1;
  static constexpr int32_t kSourceSystemSound = 0x2;

  // StartConfRecord's failures.
  static constexpr int32_t kAlreadyRecording = -2400;
  static constexpr int32_t kNoRecorder = -2401;
  static constexpr int32_t kOpenFailed = -2402;
  // A media recording's recorder cannot be made (or refuses its format).
  static constexpr int32_t kMediaFailed = -2000;

  // Recorders from the program's conference recorder.
  ClientRecordModule();
  explicit ClientRecordModule(ConfRecorderFactory recorders);
  ClientRecordModule(ConfRecorderFactory recorders, RecordMediaSources media);
  ClientRecordModule(const ClientRecordModule&) = delete;
  ClientRecordModule& operator=(const ClientRecordModule&) = delete;
  // Stops every running recording as its stop does, telling the module
  // observers.
  ~ClientRecordModule() override;

  // RecordModule:
  void AddObserver(RecordModule::Observer* observer) override;
  void RemoveObserver(RecordModule::Observer* observer) override;

  // The own microphone's source came (`added`) or is about to go. A screen
  // recorder that records the own voice lets the source it holds go and,
  // on `added`, takes the one local_voice gives now: a recording started
  // with the microphone off gets the voice once it is on. The going source
  // is never asked for again.
  void OnLocalVoiceSourceChanged(bool added);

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

  // The media recordings: 0; kAlreadyRecording while that output runs
  // (unchanged); kMediaFailed, holding nothing, when its recorder cannot be
  // made or a picture size, scale or sound format is 0 or below (frame
  // rates are taken as 1 to 30). A live output started while the other
  // output of its recorder runs joins that recorder and its format. Each
  // start reads the fields of `parameters` that its output has: the screen
  // record the kind, scale, frame rate, quality, source flags, sound format
  // and split values; the screen live the same without kind and split
  // values; the mix record the mode, accounts, kind, frame rate, quality,
  // picture size, sound format, split values, layout and fill mode; the mix
  // live the same without kind and split values.
  int32_t StartScreenRecord(const base::FilePath& path,
                            const RecordParameters& parameters);
  void StopScreenRecord();
  int32_t StartScreenLive(const std::string& address,
                          const RecordParameters& parameters);
  void StopScreenLive();
  int32_t StartMixRecord(const base::FilePath& path,
                         const RecordParameters& parameters);
  void StopMixRecord();
  int32_t StartMixLive(const std::string& address,
                       const RecordParameters& parameters);
  void StopMixLive();
  // Passed to the mixing recorder when one runs.
  void SetMixLayout(int32_t layout);
  void SetMixFillMode(int32_t fill_mode);
  // One file per participant the video and voice modules hold, named after
  // `path` with the participant before its extension; reads the mode,
  // accounts, kind, sound format and split values (quality is 80).
  // kMediaFailed when the folder cannot be made or the sound format is 0
  // or below.
  int32_t StartSinglePointRecord(const base::FilePath& path,
                                 const RecordParameters& parameters);
  // Tells the modules first, then stops every participant's recorder.
  void StopSinglePointRecord();

  // kConfRecording and the bits of the media recordings that run.
  int32_t GetRecordState() const;
  // Whether the screen's, the mixed or either live output runs.
  bool IsScreenLive() const;
  bool IsMixLive() const;
  bool IsLive() const;

 private:
  // vv::MediaRecordFileInterface::Observer:
  void OnRecordFileOpened(vv::MediaRecordFileInterface* file,
                          const vv::MediaRecordFileInfo* info) override;
  void OnRecordFileClosed(vv::MediaRecordFileInterface* file,
                          const vv::MediaRecordFileInfo* info) override;
  void OnRecordFileError(vv::MediaRecordFileInterface* file,
                         const vv::MediaRecordFileInfo* info) override;

  // The output `file` is, or null.
  using ObserverCall = void (RecordObserver::*)(const RecordOutputResult&);
  struct OutputCalls {
    ObserverCall opened;
    ObserverCall saved;
    ObserverCall closed;
  };
  const OutputCalls* CallsFor(vv::MediaRecordFileInterface* file) const;
  const OutputCalls* CallsOfSlot(
      const std::unique_ptr<vv::MediaRecordFileInterface>* slot) const;
  void Tell(ObserverCall call, const RecordOutputResult& result);

  std::unique_ptr<vv::MediaRecordFileInterface> MakeFile(
      const vv::MediaRecordFileParams& params) const;
  // The two recorders, each shared by a record and a live output.
  enum class Recorder { kScreen, kMix };
  // Attaches a new file for `params` to the running recorder of `kind`, or
  // to a new one made for `parameters`.
  int32_t StartOutput(Recorder kind,
                      std::unique_ptr<vv::MediaRecordFileInterface>* slot,
                      const vv::MediaRecordFileParams& params,
                      const RecordParameters& parameters);
  // Detaches and deletes the file; the recorder goes with its last file.
  void StopOutput(Recorder kind,
                  std::unique_ptr<vv::MediaRecordFileInterface>* slot);
  vv::MediaRecordSource* RecorderOf(Recorder kind) const;
  bool CreateScreenRecorder(const RecordParameters& parameters);
  // Gives the screen recorder the own voice local_voice gives, if any.
  void AttachLocalVoice();
  void DetachLocalVoice();
  void ReleaseScreenRecorder();
  bool CreateMixRecorder(const RecordParameters& parameters);
  void ReleaseMixRecorder();

  const ConfRecorderFactory recorders_;
  const RecordMediaSources media_;
  // Added during a pass: told in that pass; removed: skipped.
  base::ObserverList<RecordModule::Observer> observers_;
  base::ObserverList<RecordObserver> record_observers_;
  // Set exactly while a conference record runs.
  scoped_refptr<rec::IRecorder> recorder_;
  // Bit 0 the own voice, bit 1 the computer's sound; taken when the screen
  // recorder is made.
  int32_t source_flags_ = 0;
  // The own voice the screen recorder records, or null.
  vv::AudioSourceInterface* local_voice_source_ = nullptr;
  std::unique_ptr<vv::MediaRecordFileInterface> mix_record_file_;
  std::unique_ptr<vv::MediaRecordFileInterface> screen_record_file_;
  std::unique_ptr<vv::MediaRecordFileInterface> mix_live_file_;
  std::unique_ptr<vv::MediaRecordFileInterface> screen_live_file_;
  // Each exists exactly while one of its two files does.
  std::unique_ptr<vv::MediaRecordInterface> mix_recorder_;
  std::unique_ptr<vv::ScreenRecordInterface> screen_recorder_;
  std::unique_ptr<SinglePointRecordContext> single_point_;
  // The file a stop is taking off its recorder, with its output's calls.
  vv::MediaRecordFileInterface* stopping_file_ = nullptr;
  const OutputCalls* stopping_calls_ = nullptr;
  // Notices being relayed to the record observers.
  int relaying_ = 0;
  // Held while the screen recorder records it.
  std::shared_ptr<vv::AudioSourceInterface> system_sound_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_RECORD_CLIENT_RECORD_MODULE_H_
