// What the client record module tells the modules that write into a
// conference record (the screen share, the whiteboard): a record starts with
// its recorder, stops, pauses and resumes. The record module itself belongs
// to recording and playback; the modules only implement this face.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace conf {

class RecordModule {
 public:
  // The bit of a record's flags that asks for the whiteboard and for screen
  // shares.
  static constexpr int32_t kRecordSharedContent = 0x4;

  class Observer {
   public:
    // A conference record starts; `recorder` takes the sessions. The two
    // values are the record's own and unused by the modules.
    virtual void OnConfRecordStarted(scoped_refptr<rec::IRecorder> recorder,
                                     int32_t value1,
                                     int32_t value2,
                                     int32_t flags) = 0;
    virtual void OnConfRecordStopped() = 0;
    virtual void OnConfRecordPaused() = 0;
    virtual void OnConfRecordResumed() = 0;

   protected:
    virtual ~Observer() = default;
  };
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_RECORD_MODULE_OBSERVER_H_
