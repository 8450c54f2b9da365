#include "meeting/conference/record/client_record_module.h"

#include "base/bind.h"
#include "base/logging.h"
#include "meeting/conference/record/conf_record_impl.h"

namespace conf {

namespace {

scoped_refptr<rec::IRecorder> MakeProgramRecorder() {
  return rec::CreateConfRecorder();
}

}  // namespace

ClientRecordModule::ClientRecordModule()
    : ClientRecordModule(base::BindRepeating(&MakeProgramRecorder)) {}

ClientRecordModule::ClientRecordModule(ConfRecorderFactory recorders)
    : recorders_(std::move(recorders)) {}

ClientRecordModule::~ClientRecordModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopConfRecord();
}

void ClientRecordModule::AddObserver(RecordModule::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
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
  recorder_ = recorders_ ? recorders_.Run() : nullptr;
  if (!recorder_)
    return kNoRecorder;
  if (recorder_->Open(path) != 0) {
    LOG(WARNING) << "The conference record " << path.value()
                 << " cannot be created";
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
  for (RecordModule::Observer& observer : observers_)
    observer.OnConfRecordStop();
  recorder_ = nullptr;
}

int32_t ClientRecordModule::GetRecordState() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return recorder_ ? kConfRecording : 0;
}

bool ClientRecordModule::IsScreenLive() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return false;
}

bool ClientRecordModule::IsMixLive() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return false;
}

bool ClientRecordModule::IsLive() const {
  return IsScreenLive() || IsMixLive();
}

}  // namespace conf
