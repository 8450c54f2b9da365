// What the client record module tells the conference modules that feed its
// recordings (voice, video, screen share, whiteboard, business): a
// conference record starts with its recorder or stops, a mixing or a
// single-point recording starts or stops, a conference record pauses or
// continues. The record module itself belongs to recording and playback
// (meeting/conference/record); the modules only implement this face.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace vv {
class MediaRecordInterface;
}

namespace conf {

class SinglePointRecordContext;

class RecordModule {
 public:
  // The bits of a conference record's media flags: which modules join.
  static constexpr int32_t kRecordVoice = 0x1;
  static constexpr int32_t kRecordVideo = 0x2;
  // The whiteboard and screen shares.
  static constexpr int32_t kRecordSharedContent = 0x4;
  static constexpr int32_t kRecordBusiness = 0x10;
  // The mode that records only the listed accounts.
  static constexpr int32_t kRecordListedUsers = 2;

  // Called on the thread of the record module's caller (the UI thread),
  // synchronously; every operation has an empty default.
  class Observer {
   public:
    // A conference record starts. An observer that joins (its bit is set in
    // `flags`) takes its own reference to `*recorder`. Mode and accounts
    // are the caller's, passed on unread.
    virtual void OnConfRecordStart(
        const scoped_refptr<rec::IRecorder>& /*recorder*/,
        int32_t /*mode*/,
        const std::vector<std::string>& /*accounts*/,
        int32_t /*flags*/) {}
    // Removes the sessions and drops the reference.
    virtual void OnConfRecordStop() {}
    virtual void OnMixRecordStart(
        vv::MediaRecordInterface* /*recorder*/,
        int32_t /*mode*/,
        const std::vector<std::string>& /*accounts*/) {}
    virtual void OnMixRecordStop() {}
    virtual void OnSinglePointRecordStart(
        SinglePointRecordContext* /*context*/,
        int32_t /*mode*/,
        const std::vector<std::string>& /*accounts*/) {}
    virtual void OnSinglePointRecordStop() {}
    // Objects handed while paused are dropped by the modules.
    virtual void OnConfRecordPause() {}
    virtual void OnConfRecordContinue() {}

   protected:
    virtual ~Observer() = default;
  };

  // An observer already in the list is not added again; one removed while
  // the list is notified is skipped for the rest of that pass.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  virtual ~RecordModule() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_
