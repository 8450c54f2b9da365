/*
 * Runs one engine handle in two exclusive states, opened_ and repairing_; while either is set,
 * Open and StartRepair return kBusy. Both make a new engine and register this object with the
 * matching centre, and Close and StopRepair clear the flag, stop the work and drop the engine.
 * Calls in between go straight to the engine, whose reports come back through the observer methods
 * into callbacks_. Those reports change neither flag, so a play that has run to its end stays open
 * until Close.
 */
#include "meeting/conference/client/playback/conf_playback_module.h"

#include <utility>

#include "base/file_path.h"
#include "meeting/conference/client/playback/conf_track_manager_factory.h"

namespace conf {
namespace {

// Means a call that does not fit the present state, not only a busy module: Play before Open
// returns it, and so does Close with nothing open.
constexpr int32_t kBusy = -2035;

template <typename... Args, typename Callback>
void Run(const Callback& callback, Args... args) {
  if (callback)
    callback(args...);
}

}  // namespace

PlaybackModule::PlaybackModule(SharedData* hub, FactoryMaker make_factory)
    : hub_(hub), make_factory_(std::move(make_factory)) {}

PlaybackModule::~PlaybackModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (engine_ && opened_) {
    engine_->center->Stop();
    engine_->center->Close();
  } else if (engine_ && repairing_) {
    engine_->repair->RemoveObserver(this);
    engine_->repair->StopRepair();
  }
  DropEngine();
}

void PlaybackModule::DropEngine() {
  if (!engine_)
    return;
  // Open registers only with the play centre and StartRepair only with the repair centre, yet both
  // are left here, so each must accept the removal of an observer it does not hold.
  engine_->center->RemoveObserver(this);
  engine_->repair->RemoveObserver(this);
  play::DestroyPlayEngine(std::move(engine_));
}

int32_t PlaybackModule::SetCallbacks(const PlaybackCallbacks& callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  callbacks_ = callbacks;
  return 0;
}

int32_t PlaybackModule::Open(const std::string& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (opened_ || repairing_)
    return kBusy;
  DropEngine();
  engine_ = play::CreatePlayEngine();
  engine_->center->AddObserver(this);
  engine_->base->Init(make_factory_
                          ? make_factory_()
                          : std::make_unique<TrackManagerFactory>(hub_));
  const int result = engine_->center->Open(base::FilePath(path), true);
  // A failed open leaves no engine and opened_ false. After -2404, for instance, StartRepair can
  // follow at once on the same path, with no Close between.
  if (result != 0) {
    DropEngine();
    return result;
  }
  opened_ = true;
  return 0;
}

int32_t PlaybackModule::Play(const std::vector<std::string>& names) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_ || !engine_)
    return kBusy;
  // The same names filter video and voice, and both filters are set before playing starts so that
  // they hold from its beginning.
  engine_->video->SetPlayFilter(names);
  engine_->voice->SetPlayFilter(names);
  return engine_->center->Play(1.0f);
}

int32_t PlaybackModule::Pause() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_ || !engine_)
    return kBusy;
  return engine_->center->Pause();
}

int32_t PlaybackModule::Continue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!engine_)
    return kBusy;
  return engine_->center->Continue();
}

int32_t PlaybackModule::Seek(int64_t position) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_ || !engine_)
    return kBusy;
  return engine_->center->Skip(position);
}

int32_t PlaybackModule::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_)
    return kBusy;
  opened_ = false;
  if (!engine_)
    return 0;
  engine_->center->Stop();
  engine_->center->Close();
  DropEngine();
  return 0;
}

int32_t PlaybackModule::GetPosition(int64_t* position) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_ || !engine_)
    return kBusy;
  return engine_->center->GetPosition(position);
}

int32_t PlaybackModule::GetDuration(int64_t* duration) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!opened_ || !engine_)
    return kBusy;
  return engine_->center->GetDuration(duration);
}

bool PlaybackModule::IsOpened() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return opened_;
}

int32_t PlaybackModule::StartRepair(const std::string& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (repairing_ || opened_)
    return kBusy;
  // Set before the engine answers and kept whatever the answer is: on an error code too the engine
  // stays, and Open returns kBusy until StopRepair clears the flag.
  repairing_ = true;
  DropEngine();
  engine_ = play::CreatePlayEngine();
  engine_->repair->AddObserver(this);
  return engine_->repair->StartRepair(base::FilePath(path));
}

int32_t PlaybackModule::StopRepair() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!repairing_)
    return kBusy;
  repairing_ = false;
  if (!engine_)
    return 0;
  // The observer leaves before the stop, so that stopping finds no one here to report to.
  engine_->repair->RemoveObserver(this);
  engine_->repair->StopRepair();
  DropEngine();
  return 0;
}

bool PlaybackModule::IsRepairing() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return repairing_;
}

void PlaybackModule::GetTrackList(std::vector<PlaybackTrack>* list,
                                  int32_t kind) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  list->clear();
  if (!engine_)
    return;
  for (const play::PlaySessionInfo& info : engine_->center->GetSessions(kind)) {
    PlaybackTrack track;
    track.id = info.session_id;
    track.kind = info.kind;
    track.sub_flag = info.sub_flag;
    track.first_name = info.first_name;
    track.second_name = info.second_name;
    // A session with first name "ann" and second name "bob" is listed under the name "ann"; "bob"
    // stays in second_name alone.
    track.name = track.first_name;
    list->push_back(std::move(track));
  }
}

void PlaybackModule::OnOpen(int result) {
  Run(callbacks_.on_open_result, result);
}

void PlaybackModule::OnPlay(int result) {
  Run(callbacks_.on_play_result, result);
}

void PlaybackModule::OnPause(int result) {
  Run(callbacks_.on_pause_result, result);
}

void PlaybackModule::OnContinue(int result) {
  Run(callbacks_.on_continue_result, result);
}

void PlaybackModule::OnSkip(int result) {
  Run(callbacks_.on_skip_result, result);
}

void PlaybackModule::OnPlayProgress(int64_t duration, int64_t position) {
  Run(callbacks_.on_play_progress, duration, position);
}

void PlaybackModule::OnPlayComplete() {
  Run(callbacks_.on_play_complete);
}

void PlaybackModule::OnStartRepair(int result) {
  Run(callbacks_.on_start_repair_result, result);
}

// The result does not end the repair state. The caller still has to call StopRepair before opening
// the repaired record, as Open returns -2035 until then.
void PlaybackModule::OnRepairComplete(int result) {
  Run(callbacks_.on_repair_result, result);
}

void PlaybackModule::OnRepairProgress(int64_t repaired, int64_t total) {
  Run(callbacks_.on_repair_progress, repaired, total);
}

}  // namespace conf
