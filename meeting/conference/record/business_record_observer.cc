/*
 * Connects the business handler to a conference record for as long as that record runs. A start
 * opens the sessions and hands their ids to the handler together with this object as the sink;
 * from then on the handler's entries come back through Write and go to the recorder. A stop undoes
 * this in the opposite direction, and a held recorder is what marks a record as running. The hub
 * module at the end owns the observer and adds it to or takes it off a record module.
 */
#include "meeting/conference/record/business_record_observer.h"

#include "base/logging.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

BusinessRecordObserver::BusinessRecordObserver(BusinessHandler* handler)
    : handler_(handler) {}

BusinessRecordObserver::~BusinessRecordObserver() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnConfRecordStop();
}

void BusinessRecordObserver::OnConfRecordStart(
    const scoped_refptr<rec::IRecorder>& recorder,
    int32_t /*mode*/,
    const std::vector<std::string>& /*accounts*/,
    int32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A record without business data returns before the stop below, so it leaves a record already
  // held untouched.
  if (!recorder || !(flags & RecordModule::kRecordBusiness))
    return;
  // A record still held is ended first: its sessions go with it.
  OnConfRecordStop();
  recorder_ = recorder;
  const QConfAttendee own = handler_->shared_data()->GetOwnAttendee();
  const std::string account = own.Get().base().account();
  const std::string name = own.Get().name();
  // Both sessions are opened before the handler learns of them. One that cannot be opened stays at
  // -1 and the other is still used.
  text_session_ = OpenSession(kTextSubflag, account, name);
  layout_session_ = OpenSession(kLayoutSubflag, account, name);
  handler_->SetRecordPaused(false);
  handler_->SetRecorder(this, text_session_, layout_session_);
}

void BusinessRecordObserver::OnConfRecordStop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recorder_)
    return;
  // The handler lets go of the sink before the sessions are removed, so it has no session ids left
  // to write to when they go.
  handler_->SetRecorder(nullptr, -1, -1);
  handler_->SetRecordPaused(true);
  // A session at -1 was never opened, so there is nothing to remove.
  if (text_session_ != -1)
    recorder_->RemoveSession(text_session_);
  if (layout_session_ != -1)
    recorder_->RemoveSession(layout_session_);
  text_session_ = -1;
  layout_session_ = -1;
  recorder_ = nullptr;
}

void BusinessRecordObserver::OnConfRecordPause() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a held record a pause is ignored, since the handler was already set to paused by the
  // last stop.
  if (recorder_)
    handler_->SetRecordPaused(true);
}

void BusinessRecordObserver::OnConfRecordContinue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recorder_)
    handler_->SetRecordPaused(false);
}

// `stream_id` is one of the session ids given to SetRecorder. Entries arriving after the stop are
// dropped, because recorder_ is null by then.
void BusinessRecordObserver::Write(int32_t stream_id,
                                   scoped_refptr<base::RefCountedMemory> block,
                                   int32_t /*count*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Every entry stands on its own, so each is a key object.
  if (recorder_ && block)
    recorder_->RecordData(stream_id, std::move(block), true);
}

int32_t BusinessRecordObserver::OpenSession(int32_t subflag,
                                            const std::string& account,
                                            const std::string& name) {
  int32_t id = -1;
  // Any answer but 0 counts as failure, and whatever was written to `id` is then ignored in favour
  // of -1.
  if (recorder_->AddSession(rec::kBusiness, subflag, account, name, &id) != 0) {
    LOG(WARNING) << "The record has no room for business stream " << subflag;
    return -1;
  }
  return id;
}

// The base class is built first, so the handler exists when the observer takes its pointer. The
// observer is also destroyed before the base, which lets its destructor still reach the handler.
RecordingBusinessHubModule::RecordingBusinessHubModule(SharedData* hub)
    : BusinessHubModule(hub), observer_(business()->handler()) {}

RecordingBusinessHubModule::~RecordingBusinessHubModule() = default;

// The record module is given a pointer to a member of this object, so RemoveRecordObserverFrom has
// to be called before this object goes.
void RecordingBusinessHubModule::AddRecordObserverTo(RecordModule* record) {
  record->AddObserver(&observer_);
}

void RecordingBusinessHubModule::RemoveRecordObserverFrom(
    RecordModule* record) {
  record->RemoveObserver(&observer_);
}

std::unique_ptr<HubModule> CreateRecordingBusinessHubModule(SharedData* hub) {
  return std::make_unique<RecordingBusinessHubModule>(hub);
}

}  // namespace conf
