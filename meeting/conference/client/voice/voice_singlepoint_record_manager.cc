/*
 * Each call is forwarded to `streams_`, which keeps the entries and calls back into the delegate
 * for the steps that are particular to voice: putting a source into a recorder's mix, taking it
 * out, and posting the account notification. An entry is found by its account and a tag made from
 * the source's address, so Remove and IsRecording need the same pair that Add was given.
 */
#include "meeting/conference/client/voice/voice_singlepoint_record_manager.h"

namespace conf {

void VoiceSinglePointRecordManager::StreamsDelegate::Attach(
    vv::SinglePointMediaRecordInterface* recorder,
    vv::AudioSourceInterface* source) {
  recorder->AddAudioSource(source);
}

void VoiceSinglePointRecordManager::StreamsDelegate::Detach(
    vv::SinglePointMediaRecordInterface* recorder,
    vv::AudioSourceInterface* source) {
  recorder->RemoveAudioSource(source);
}

void VoiceSinglePointRecordManager::StreamsDelegate::Report(
    const base::Location& from,
    const Streams::Entry& entry,
    bool started) {
  // Observers get the account without the source, so two entries of one account are reported
  // alike.
  notifier_->Post(from, entry.account, started);
}

// static
uint64_t VoiceSinglePointRecordManager::TagOf(
    vv::AudioSourceInterface* source) {
  // The address is only an identity. It may be reused once the source is destroyed, so an entry
  // must be removed before its source dies.
  return reinterpret_cast<uintptr_t>(source);
}

// `delegate_` is declared before `streams_`, so the pointer passed here is to a constructed
// object, and the delegate also outlives the streams on destruction.
VoiceSinglePointRecordManager::VoiceSinglePointRecordManager(
    const ConfSharedDataInterface* shared_data)
    : streams_(shared_data, &delegate_) {}

VoiceSinglePointRecordManager::~VoiceSinglePointRecordManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // What this reports is not delivered: the notifier's weak pointers die with the manager, before
  // a posted task can run.
  streams_.Clear();
}

void VoiceSinglePointRecordManager::Add(const std::string& account,
                                        vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  streams_.Add(account, TagOf(source), source, FROM_HERE);
}

void VoiceSinglePointRecordManager::Remove(const std::string& account,
                                           vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  streams_.Remove(account, TagOf(source), FROM_HERE);
}

void VoiceSinglePointRecordManager::Start(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  streams_.Start(context, mode, accounts, FROM_HERE);
}

void VoiceSinglePointRecordManager::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  streams_.Stop(FROM_HERE);
}

void VoiceSinglePointRecordManager::OnApplySpeak(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  streams_.OnApplySpeak(account, FROM_HERE);
}

void VoiceSinglePointRecordManager::AddObserver(Observer* observer) {
  // Adding an observer again keeps one registration, so a single RemoveObserver undoes it.
  notifier_.AddObserver(observer);
}

void VoiceSinglePointRecordManager::RemoveObserver(Observer* observer) {
  notifier_.RemoveObserver(observer);
}

bool VoiceSinglePointRecordManager::IsRecording(
    const std::string& account,
    vv::AudioSourceInterface* source) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return streams_.IsRecording(account, TagOf(source));
}

}  // namespace conf
