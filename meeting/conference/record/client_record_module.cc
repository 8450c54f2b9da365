/*
 * Starts and stops a client's recordings: the conference record, a screen and a mixed picture each
 * as a file and as a live stream, and the single-point record. The four file and live outputs
 * share StartOutput and StopOutput, where a filled slot means the output runs and the two outputs
 * of a kind share one recorder, made for the first and released after the last. Record module
 * observers are told of starts and stops so they can join with their data. The files report back
 * here, and their notices are passed to the record observers by the slot the file sits in.
 * Everything runs on one sequence.
 */
#include "meeting/conference/record/client_record_module.h"

#include <algorithm>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/voice/audio_loopback_input_device.h"
#include "meeting/conference/record/conf_record_impl.h"
#include "meeting/conference/record/mix_background_image.h"

namespace conf {

namespace {

// The live outputs' kind: an flv stream that is never split.
constexpr int32_t kLiveKind = 3;
// The single-point files' quality, whatever the other recordings use.
constexpr int32_t kSinglePointQuality = 80;
// The single-point files' picture when the caller gives none.
constexpr int32_t kSinglePointFrameRate = 15;
constexpr int32_t kSinglePointWidth = 640;
constexpr int32_t kSinglePointHeight = 360;

scoped_refptr<rec::IRecorder> MakeProgramRecorder() {
  return rec::CreateConfRecorder();
}

// Values outside the range are moved to its nearer end: 0 becomes 1 and 60 becomes 30.
int32_t ClampFrameRate(int32_t frame_rate) {
  return std::clamp(frame_rate, 1, 30);
}

// A recording file's parameters for `path`; the split values and kind
// only where the output has them.
vv::MediaRecordFileParams FileParams(const std::string& path,
                                     const RecordParameters& parameters,
                                     bool live) {
  // A live output returns before the split values and the caller's kind are read, so those
  // parameters have no effect on it.
  vv::MediaRecordFileParams params;
  params.path = path;
  params.quality = parameters.quality;
  params.file_index = -1;
  if (live) {
    params.kind = kLiveKind;
    return params;
  }
  params.kind = parameters.kind;
  params.split_mode = parameters.split_type;
  params.split_limit = parameters.split_limit;
  return params;
}

// The path is copied, so the result stays valid after the file's info is gone. A null info gives
// an empty path.
RecordOutputResult ResultOf(const vv::MediaRecordFileInfo* info,
                            bool done,
                            int32_t error) {
  RecordOutputResult result;
  result.done = done;
  result.error_kind = error;
  result.path = info ? info->path : std::string();
  return result;
}

}  // namespace

RecordMediaSources::RecordMediaSources() = default;
RecordMediaSources::RecordMediaSources(const RecordMediaSources&) = default;
RecordMediaSources& RecordMediaSources::operator=(const RecordMediaSources&) =
    default;
RecordMediaSources::~RecordMediaSources() = default;

// static
RecordMediaSources RecordMediaSources::Program() {
  // `desktop` and `local_voice` are not filled in here. Without a desktop the screen outputs fail
  // with kMediaFailed; without a local voice they record without it.
  RecordMediaSources media;
  // The speakers keep playing while their sound is recorded.
  media.system_sound =
      base::BindRepeating([]() -> std::shared_ptr<vv::AudioSourceInterface> {
        return vv::AcquireLoopbackCapture(false, true);
      });
  media.mix_background = base::BindRepeating(&MixBackgroundImage);
  media.screen_recorders = base::BindRepeating(&vv::CreateScreenRecorder);
  media.mix_recorders = base::BindRepeating(&vv::CreateMediaRecorder);
  media.files = base::BindRepeating(&vv::CreateMediaRecordFile);
  media.single_point_files = SinglePointRecordContext::RecordFiles();
  return media;
}

ClientRecordModule::ClientRecordModule()
    : ClientRecordModule(base::BindRepeating(&MakeProgramRecorder)) {}

ClientRecordModule::ClientRecordModule(ConfRecorderFactory recorders)
    : ClientRecordModule(std::move(recorders), RecordMediaSources::Program()) {}

ClientRecordModule::ClientRecordModule(ConfRecorderFactory recorders,
                                       RecordMediaSources media)
    : recorders_(std::move(recorders)), media_(std::move(media)) {}

// Runs while the members are still whole, so observers get their stop calls and the files their
// last notices. A stop for something not running does nothing.
ClientRecordModule::~ClientRecordModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopConfRecord();
  StopScreenRecord();
  StopSinglePointRecord();
  StopScreenLive();
  StopMixLive();
  StopMixRecord();
}

void ClientRecordModule::AddObserver(RecordModule::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Null and an observer already in the list are ignored, so adding twice does not lead to two
  // calls for one event.
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void ClientRecordModule::RemoveObserver(RecordModule::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void ClientRecordModule::AddRecordObserver(RecordObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (observer && !record_observers_.HasObserver(observer))
    record_observers_.AddObserver(observer);
}

void ClientRecordModule::RemoveRecordObserver(RecordObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  record_observers_.RemoveObserver(observer);
}

int32_t ClientRecordModule::StartConfRecord(
    const base::FilePath& path,
    int32_t mode,
    const std::vector<std::string>& accounts,
    int32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recorder_)
    return kAlreadyRecording;
  // A factory that is not set and one that returns null end the same way, with kNoRecorder.
  recorder_ = recorders_ ? recorders_.Run() : nullptr;
  if (!recorder_)
    return kNoRecorder;
  if (recorder_->Open(path) != 0) {
    LOG(WARNING) << "The conference record " << path.value()
                 << " cannot be created";
    // Dropping the recorder leaves the module as it was before the call, so a later start is not
    // refused with kAlreadyRecording.
    recorder_ = nullptr;
    return kOpenFailed;
  }
  // An observer may stop the record inside the pass; the later ones then
  // see no recorder and join nothing.
  for (RecordModule::Observer& observer : observers_)
    observer.OnConfRecordStart(recorder_, mode, accounts, flags);
  return 0;
}

void ClientRecordModule::StopConfRecord() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recorder_)
    return;
  // Observers end their sessions before the module lets go of its reference. The recorder itself
  // lives until the last reference is dropped, as an observer may hold its own.
  for (RecordModule::Observer& observer : observers_)
    observer.OnConfRecordStop();
  recorder_ = nullptr;
}

std::unique_ptr<vv::MediaRecordFileInterface> ClientRecordModule::MakeFile(
    const vv::MediaRecordFileParams& params) const {
  return media_.files ? media_.files.Run(params) : nullptr;
}

int32_t ClientRecordModule::StartScreenRecord(
    const base::FilePath& path,
    const RecordParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the own slot counts: a running screen live stream does not stand in the way of a screen
  // recording, as both can feed from one recorder.
  if (screen_record_file_)
    return kAlreadyRecording;
  return StartOutput(Recorder::kScreen, &screen_record_file_,
                     FileParams(path.AsUTF8Unsafe(), parameters, false),
                     parameters);
}

void ClientRecordModule::StopScreenRecord() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopOutput(Recorder::kScreen, &screen_record_file_);
}

int32_t ClientRecordModule::StartScreenLive(
    const std::string& address,
    const RecordParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (screen_live_file_)
    return kAlreadyRecording;
  return StartOutput(Recorder::kScreen, &screen_live_file_,
                     FileParams(address, parameters, true), parameters);
}

void ClientRecordModule::StopScreenLive() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopOutput(Recorder::kScreen, &screen_live_file_);
}

// Builds the file, then finds or makes the recorder, and fills the slot last. A failure on the way
// returns kMediaFailed with the slot still empty, so the output does not count as running and can
// be started again.
int32_t ClientRecordModule::StartOutput(
    Recorder kind,
    std::unique_ptr<vv::MediaRecordFileInterface>* slot,
    const vv::MediaRecordFileParams& params,
    const RecordParameters& parameters) {
  std::unique_ptr<vv::MediaRecordFileInterface> file = MakeFile(params);
  if (!file)
    return kMediaFailed;
  // The other output of the recorder may run already: its recorder (and
  // its format) takes the new file.
  vv::MediaRecordSource* recorder = RecorderOf(kind);
  // Only the first output's parameters shape the recorder. If a screen recording runs at scale 50
  // and a live stream is started with 100, the stream is also fed at 50; only its file parameters
  // are its own.
  if (!recorder) {
    const bool made = kind == Recorder::kScreen
                          ? CreateScreenRecorder(parameters)
                          : CreateMixRecorder(parameters);
    // Looked up again instead of assumed, because the recorder lives in a member and observers run
    // while the mixing one is made.
    recorder = made ? RecorderOf(kind) : nullptr;
    if (!recorder)
      return kMediaFailed;
  }
  *slot = std::move(file);
  (*slot)->AddObserver(this);
  // The slot is filled and the observer added before the file is fed. CallsFor recognises a file
  // by its slot, so a notice raised inside AddSink would otherwise reach no record observer.
  recorder->AddSink(slot->get());
  return 0;
}

// Takes the file off its recorder, lets the notices this causes pass, destroys the file, and
// releases the recorder if no other output of the kind uses it. An empty slot makes it a no-op.
void ClientRecordModule::StopOutput(
    Recorder kind,
    std::unique_ptr<vv::MediaRecordFileInterface>* slot) {
  if (!*slot)
    return;
  // Out of its slot first: a stop asked again from inside the notices this
  // stop causes finds nothing to stop, while those notices still reach the
  // record observers.
  std::unique_ptr<vv::MediaRecordFileInterface> file = std::move(*slot);
  // With the slot empty, CallsFor could no longer match the file. These two members keep the match
  // alive for the notices raised while the sink is removed.
  stopping_file_ = file.get();
  stopping_calls_ = CallsOfSlot(slot);
  if (vv::MediaRecordSource* recorder = RecorderOf(kind))
    recorder->RemoveSink(file.get());
  // Not earlier: the closing notices raised by RemoveSink still have to arrive here.
  file->RemoveObserver(this);
  stopping_file_ = nullptr;
  stopping_calls_ = nullptr;
  // Stopped from inside one of the file's own notices: the file is still
  // at work below this call and goes once it has returned.
  if (relaying_ > 0 && base::ThreadTaskRunnerHandle::IsSet())
    base::ThreadTaskRunnerHandle::Get()->DeleteSoon(FROM_HERE, std::move(file));
  // The pointer is already empty if the file went to DeleteSoon. Otherwise the file is destroyed
  // now, ahead of its recorder.
  file.reset();
  // The recorder goes with the last of its two outputs. Stopping the recording while the live
  // stream runs leaves it working for the stream.
  if (kind == Recorder::kScreen && !screen_record_file_ && !screen_live_file_)
    ReleaseScreenRecorder();
  if (kind == Recorder::kMix && !mix_record_file_ && !mix_live_file_)
    ReleaseMixRecorder();
}

vv::MediaRecordSource* ClientRecordModule::RecorderOf(Recorder kind) const {
  if (kind == Recorder::kScreen)
    return screen_recorder_.get();
  return mix_recorder_.get();
}

bool ClientRecordModule::CreateScreenRecorder(
    const RecordParameters& parameters) {
  // Kept beyond this call, because OnLocalVoiceSourceChanged needs to know whether the running
  // recording wants the local voice.
  source_flags_ = parameters.source_flags;
  // In percent: 50 reaches the recorder as a factor of 0.5.
  const int32_t scale = parameters.scale;
  const int32_t sample_rate = parameters.sample_rate;
  const int32_t channels = parameters.channels;
  if (scale <= 0 || sample_rate <= 0 || channels <= 0) {
    LOG(WARNING) << "screen_record: refused scale " << scale << ", sound "
                 << sample_rate << " Hz " << channels << " channels";
    return false;
  }
  vv::DesktopCaptureInterface* desktop =
      media_.desktop ? media_.desktop.Run() : nullptr;
  screen_recorder_ =
      media_.screen_recorders ? media_.screen_recorders.Run() : nullptr;
  if (!desktop || !screen_recorder_) {
    LOG(WARNING) << "screen_record: no desktop or no screen recorder";
    // The recorder may have been made although the desktop is missing. It is dropped, so that
    // RecorderOf does not find one that was never started.
    screen_recorder_.reset();
    return false;
  }
  // Sound sources are joined before the start. One that is asked for but not available is left out
  // without failing the recording.
  if (source_flags_ & kSourceLocalVoice)
    AttachLocalVoice();
  if (source_flags_ & kSourceSystemSound) {
    system_sound_ = media_.system_sound ? media_.system_sound.Run() : nullptr;
    if (system_sound_)
      screen_recorder_->AddAudioSource(system_sound_.get());
  }
  // A recorder that does not start would hold its files unopened for
  // good: the start fails instead.
  if (screen_recorder_->Start(desktop, static_cast<float>(scale) / 100.0f,
                              ClampFrameRate(parameters.frame_rate),
                              vv::AudioFormat{sample_rate, channels}) != 0) {
    LOG(WARNING) << "screen_record: the desktop cannot be recorded";
    // The full release is used because sources may be attached by now, and they have to be taken
    // off before the recorder is destroyed.
    ReleaseScreenRecorder();
    return false;
  }
  return true;
}

void ClientRecordModule::AttachLocalVoice() {
  // A borrowed pointer, unlike the system sound, which is held by a shared one. A change of the
  // source has to be announced through OnLocalVoiceSourceChanged.
  local_voice_source_ = media_.local_voice ? media_.local_voice.Run() : nullptr;
  if (local_voice_source_)
    screen_recorder_->AddAudioSource(local_voice_source_);
}

void ClientRecordModule::DetachLocalVoice() {
  if (local_voice_source_)
    screen_recorder_->RemoveAudioSource(local_voice_source_);
  local_voice_source_ = nullptr;
}

// The old source is taken off whether one was added or removed, and an added one is fetched
// afresh, so a replacement never leaves two voices attached. Without a screen recorder, or when
// the recording did not ask for the local voice, the change is ignored; a recorder made later
// fetches the source itself.
void ClientRecordModule::OnLocalVoiceSourceChanged(bool added) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!screen_recorder_ || !(source_flags_ & kSourceLocalVoice))
    return;
  DetachLocalVoice();
  if (added)
    AttachLocalVoice();
}

// Each source leaves the recorder before its pointer is given up, so the recorder does not hold
// one that is gone. Only then is it stopped and destroyed.
void ClientRecordModule::ReleaseScreenRecorder() {
  if (!screen_recorder_)
    return;
  DetachLocalVoice();
  if (system_sound_) {
    screen_recorder_->RemoveAudioSource(system_sound_.get());
    system_sound_.reset();
  }
  screen_recorder_->Stop();
  screen_recorder_.reset();
}

int32_t ClientRecordModule::StartMixRecord(const base::FilePath& path,
                                           const RecordParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (mix_record_file_)
    return kAlreadyRecording;
  return StartOutput(Recorder::kMix, &mix_record_file_,
                     FileParams(path.AsUTF8Unsafe(), parameters, false),
                     parameters);
}

void ClientRecordModule::StopMixRecord() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopOutput(Recorder::kMix, &mix_record_file_);
}

int32_t ClientRecordModule::StartMixLive(const std::string& address,
                                         const RecordParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (mix_live_file_)
    return kAlreadyRecording;
  return StartOutput(Recorder::kMix, &mix_live_file_,
                     FileParams(address, parameters, true), parameters);
}

void ClientRecordModule::StopMixLive() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopOutput(Recorder::kMix, &mix_live_file_);
}

// Makes and starts the mixing recorder, then offers it to the observers, which join with their
// pictures and sound. It runs once for the first mix output; a second one finds the recorder in
// place and the observers are not told again.
bool ClientRecordModule::CreateMixRecorder(const RecordParameters& parameters) {
  // The mixed picture has no source size to scale from, so width and height must be given here. A
  // frame rate of 0 is not refused but raised to 1.
  if (parameters.width <= 0 || parameters.height <= 0 ||
      parameters.sample_rate <= 0 || parameters.channels <= 0) {
    LOG(WARNING) << "mix_record: refused size " << parameters.width << "x"
                 << parameters.height << ", sound " << parameters.sample_rate
                 << " Hz " << parameters.channels << " channels";
    return false;
  }
  vv::MediaRecordFormat format;
  format.sample_rate = parameters.sample_rate;
  format.channels = parameters.channels;
  format.frame_rate = ClampFrameRate(parameters.frame_rate);
  format.width = parameters.width;
  format.height = parameters.height;
  mix_recorder_ = media_.mix_recorders ? media_.mix_recorders.Run() : nullptr;
  if (!mix_recorder_) {
    LOG(WARNING) << "mix_record: no mixing recorder";
    return false;
  }
  // Layout, scale mode and background are set before the start, so the recorder has them from the
  // beginning.
  mix_recorder_->SetLayoutType(parameters.layout);
  mix_recorder_->SetScaleMode(parameters.fill_mode);
  if (media_.mix_background)
    mix_recorder_->SetBackgroundImage(media_.mix_background.Run());
  // A format the recorder refuses would record nothing into files that
  // never open: the start fails instead.
  if (mix_recorder_->Start(format) != 0) {
    LOG(WARNING) << "mix_record: the recorder refuses the format";
    // No Stop and no observer call are needed: the recorder never started and the observers have
    // not heard of it.
    mix_recorder_.reset();
    return false;
  }
  // Checked on each turn, because an observer's call may lead to the recorder being released. The
  // ones after it are then not handed a null recorder.
  for (RecordModule::Observer& observer : observers_) {
    if (!mix_recorder_)
      break;
    observer.OnMixRecordStart(mix_recorder_.get(), parameters.mode,
                              parameters.accounts);
  }
  // False if the recorder was released during the pass, which makes StartOutput fail.
  return mix_recorder_ != nullptr;
}

void ClientRecordModule::ReleaseMixRecorder() {
  if (!mix_recorder_)
    return;
  // The observers were given a plain pointer to the recorder, so they are told to leave while it
  // still exists.
  for (RecordModule::Observer& observer : observers_)
    observer.OnMixRecordStop();
  mix_recorder_->Stop();
  mix_recorder_.reset();
}

void ClientRecordModule::SetMixLayout(int32_t layout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With no recorder the value is dropped, not kept for later: the next one starts with the layout
  // from its own parameters.
  if (mix_recorder_)
    mix_recorder_->SetLayoutType(layout);
}

void ClientRecordModule::SetMixFillMode(int32_t fill_mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (mix_recorder_)
    mix_recorder_->SetScaleMode(fill_mode);
}

int32_t ClientRecordModule::StartSinglePointRecord(
    const base::FilePath& path,
    const RecordParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (single_point_)
    return kAlreadyRecording;
  // Passing false keeps the caller's kind and split values, so these files can be split like the
  // other recordings.
  vv::MediaRecordFileParams params =
      FileParams(path.AsUTF8Unsafe(), parameters, false);
  params.quality = kSinglePointQuality;
  // The participants' pictures come encoded at their own size; the format's
  // picture half only describes them to the files, from the caller when
  // given.
  vv::MediaRecordFormat format;
  format.sample_rate = parameters.sample_rate;
  format.channels = parameters.channels;
  // A missing rate becomes 15 here, where the clamp alone would turn 0 into 1. A given rate is
  // still limited, so 60 becomes 30.
  format.frame_rate = parameters.frame_rate > 0
                          ? ClampFrameRate(parameters.frame_rate)
                          : kSinglePointFrameRate;
  // Width and height fall back separately: a caller giving 1280 and no height gets 1280 by 360.
  format.width = parameters.width > 0 ? parameters.width : kSinglePointWidth;
  format.height =
      parameters.height > 0 ? parameters.height : kSinglePointHeight;
  // Sound has no fallback, unlike the picture: a missing sample rate or channel count refuses the
  // record before anything is created.
  if (parameters.sample_rate <= 0 || parameters.channels <= 0) {
    LOG(WARNING) << "single_point_record: refused sound "
                 << parameters.sample_rate << " Hz " << parameters.channels
                 << " channels";
    return kMediaFailed;
  }
  single_point_ = SinglePointRecordContext::Create(params.path, params, format,
                                                   media_.single_point_files);
  if (!single_point_)
    return kMediaFailed;
  // An observer may stop the record inside the pass, which empties single_point_ and ends the
  // loop. The start still returns 0 in that case.
  for (RecordModule::Observer& observer : observers_) {
    if (!single_point_)
      break;
    observer.OnSinglePointRecordStart(single_point_.get(), parameters.mode,
                                      parameters.accounts);
  }
  return 0;
}

void ClientRecordModule::StopSinglePointRecord() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!single_point_)
    return;
  // The observers hold a plain pointer to the context, so they are told before it is destroyed.
  for (RecordModule::Observer& observer : observers_)
    observer.OnSinglePointRecordStop();
  // Stops every participant's recorder, held or not.
  single_point_.reset();
}

// Combines one bit for each running recording, so several can be set at once. The live streams are
// not part of the value; IsLive and its two halves report those.
int32_t ClientRecordModule::GetRecordState() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t state = recorder_ ? kConfRecording : 0;
  if (screen_record_file_)
    state |= kScreenRecording;
  if (mix_record_file_)
    state |= kMixRecording;
  if (single_point_)
    state |= kSinglePointRecording;
  return state;
}

bool ClientRecordModule::IsScreenLive() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return screen_live_file_ != nullptr;
}

bool ClientRecordModule::IsMixLive() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return mix_live_file_ != nullptr;
}

bool ClientRecordModule::IsLive() const {
  return IsScreenLive() || IsMixLive();
}

// Compares the address of the slot, not what it holds, so it also works for a slot just emptied by
// StopOutput. The tables are static, which keeps the returned pointer valid and lets two results
// be compared to see whether they mean the same output.
const ClientRecordModule::OutputCalls* ClientRecordModule::CallsOfSlot(
    const std::unique_ptr<vv::MediaRecordFileInterface>* slot) const {
  static constexpr OutputCalls kMixRecord = {
      &RecordObserver::OnMixRecordOpened, &RecordObserver::OnMixRecordSaved,
      &RecordObserver::OnMixRecordClosed};
  static constexpr OutputCalls kMixLive = {&RecordObserver::OnMixLiveOpened,
                                           &RecordObserver::OnMixLiveSaved,
                                           &RecordObserver::OnMixLiveClosed};
  static constexpr OutputCalls kScreenRecord = {
      &RecordObserver::OnScreenRecordOpened,
      &RecordObserver::OnScreenRecordSaved,
      &RecordObserver::OnScreenRecordClosed};
  static constexpr OutputCalls kScreenLive = {
      &RecordObserver::OnScreenLiveOpened, &RecordObserver::OnScreenLiveSaved,
      &RecordObserver::OnScreenLiveClosed};
  if (slot == &mix_record_file_)
    return &kMixRecord;
  if (slot == &mix_live_file_)
    return &kMixLive;
  if (slot == &screen_record_file_)
    return &kScreenRecord;
  if (slot == &screen_live_file_)
    return &kScreenLive;
  return nullptr;
}

const ClientRecordModule::OutputCalls* ClientRecordModule::CallsFor(
    vv::MediaRecordFileInterface* file) const {
  // Needed because an empty slot also holds null, so a null file would match the first output that
  // is not running.
  if (!file)
    return nullptr;
  // The file being stopped has left its slot, so it is recognised here and not by the search
  // below.
  if (file == stopping_file_)
    return stopping_calls_;
  // In the order mix record, mix live, screen record, screen live.
  for (const std::unique_ptr<vv::MediaRecordFileInterface>* slot :
       {&mix_record_file_, &mix_live_file_, &screen_record_file_,
        &screen_live_file_}) {
    if (file == slot->get())
      return CallsOfSlot(slot);
  }
  return nullptr;
}

// Counts the notices in progress so that StopOutput knows when a file is still at work further up
// the call stack. A counter and not a flag, since a stop made inside a notice can raise another:
// it goes from 1 to 2 and back to 1, and the outer notice still counts.
void ClientRecordModule::Tell(ObserverCall call,
                              const RecordOutputResult& result) {
  ++relaying_;
  for (RecordObserver& observer : record_observers_)
    (observer.*call)(result);
  --relaying_;
}

void ClientRecordModule::OnRecordFileOpened(
    vv::MediaRecordFileInterface* file,
    const vv::MediaRecordFileInfo* info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const OutputCalls* calls = CallsFor(file);
  // A file that matches no slot and is not being stopped has no output to report for, so its
  // notice is dropped.
  if (!calls || !info)
    return;
  // A result of 0 reports the file as done. Any other value reports it as not done and is passed
  // on as the error kind.
  Tell(calls->opened, ResultOf(info, info->result == 0, info->result));
}

void ClientRecordModule::OnRecordFileClosed(
    vv::MediaRecordFileInterface* file,
    const vv::MediaRecordFileInfo* info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const OutputCalls* calls = CallsFor(file);
  if (!calls || !info)
    return;
  // Every file ends saved, then closed, done when the recording ended
  // with it and not done when a split goes on in the next file.
  const RecordOutputResult result = ResultOf(info, info->finished, 0);
  // The result is a copy made beforehand, so the second call below does not depend on `info` after
  // the observers have run.
  Tell(calls->saved, result);
  // An observer may stop the output during the saved call. The file is then out of its slot and
  // CallsFor returns null, so this outer notice does not add a closed call after the stop.
  if (CallsFor(file) == calls)
    Tell(calls->closed, result);
}

// The slot is left filled, so GetRecordState and the live checks still report the output after an
// error, and the recorder is not released here.
void ClientRecordModule::OnRecordFileError(
    vv::MediaRecordFileInterface* file,
    const vv::MediaRecordFileInfo* info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const OutputCalls* calls = CallsFor(file);
  if (!calls || !info)
    return;
  // The file ends without being saved; the output runs on until stopped.
  Tell(calls->closed, ResultOf(info, false, info->result));
}

}  // namespace conf
