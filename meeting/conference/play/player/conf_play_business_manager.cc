/*
 * Stands between the play controller and two separate observer lists. Track observers hear a
 * session begin and end, while business observers get the decoded contents and the resets. Data is
 * pulled one object at a time: the begin of a session asks for the first object, and each delivery
 * asks for another once its observers have run.
 */
#include "meeting/conference/play/player/conf_play_business_manager.h"

#include "meeting/conference/play/player/business_record_reader.h"

namespace play {

PlayBusinessManager::PlayBusinessManager() = default;

PlayBusinessManager::~PlayBusinessManager() = default;

int PlayBusinessManager::AddTrack(ITrackObserver* observer) {
  // Null and repeated observers leave the list as it is and still return 0, so the result does not
  // tell them from a first registration.
  if (observer && !track_observers_.HasObserver(observer))
    track_observers_.AddObserver(observer);
  return 0;
}

int PlayBusinessManager::RemoveTrack(ITrackObserver* observer) {
  track_observers_.RemoveObserver(observer);
  return 0;
}

int PlayBusinessManager::OnSessionBegin(uint32_t session_id,
                                        int32_t kind,
                                        int32_t sub_flag,
                                        const std::string& first_name,
                                        const std::string& second_name) {
  for (ITrackObserver& observer : track_observers_)
    observer.OnTrackBegin(session_id, kind, sub_flag, first_name, second_name);
  // Asked only after the track observers know the session, so none of them meets data for a
  // session it has not heard of.
  NeedMoreData(session_id, kind);
  return 0;
}

void PlayBusinessManager::OnSessionEnd(uint32_t session_id,
                                       int32_t kind,
                                       int32_t sub_flag) {
  for (ITrackObserver& observer : track_observers_)
    observer.OnTrackEnd(session_id, kind, sub_flag);
}

void PlayBusinessManager::ResetSession(int32_t session_id) {
  // The id arrives signed but observers take it unsigned: -1 would reach them as 4294967295.
  for (IBusinessObserver& observer : business_observers_)
    observer.OnPlayResetSession(static_cast<uint32_t>(session_id));
}

void PlayBusinessManager::Reset() {
  for (IBusinessObserver& observer : business_observers_)
    observer.OnPlayReset();
}

void PlayBusinessManager::OnSessionData(uint32_t session_id,
                                        int32_t /*kind*/,
                                        int32_t sub_flag,
                                        const uint8_t* data,
                                        uint32_t length,
                                        uint8_t /*key*/) {
  if (sub_flag == kBusinessTextSubflag) {
    RecordedText text;
    if (ReadRecordedText(data, length, &text)) {
      for (IBusinessObserver& observer : business_observers_) {
        observer.OnPlayTextMessage(session_id, text.first, text.second,
                                   text.message);
      }
    }
  } else {
    conf::QConfSyncData state;
    if (ReadRecordedSyncState(data, length, &state)) {
      for (IBusinessObserver& observer : business_observers_)
        observer.OnPlaySyncState(session_id, state);
    }
  }
  // Placed after both branches, so an object that fails to decode does not hold back the request
  // for its successor.
  NeedMoreData(session_id, kKindBusiness);
}

int PlayBusinessManager::AddBusinessObserver(IBusinessObserver* observer) {
  if (observer && !business_observers_.HasObserver(observer))
    business_observers_.AddObserver(observer);
  return 0;
}

int PlayBusinessManager::RemoveBusinessObserver(IBusinessObserver* observer) {
  business_observers_.RemoveObserver(observer);
  return 0;
}

}  // namespace play
