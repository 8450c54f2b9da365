// The user interface's end of the playback module, which plays recorded
// conference files back and repairs damaged ones. The wrapper hands the
// module one callback table whose entries are its handlers, and each
// handler passes its event on to every registered observer by one call of
// ConfPlaybackWrapper::Observer, with the arguments unchanged.
//
// Playback requests do not pass through the wrapper: callers use the
// interface playback() returns. Requests the module refuses at once answer
// their code and raise no event.
//
// Lives on the UI thread, where the module runs its callbacks. The
// destructor gives the module an empty table first, and every entry checks
// that the wrapper is still alive, so no event reaches a destroyed wrapper.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PLAYBACK_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PLAYBACK_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class Playback;
struct PlaybackCallbacks;

class ConfPlaybackWrapper {
 public:
  // Every operation has an empty body; observers override what they need.
  class Observer {
   public:
    // 0 once the record can be played; -2402 unreadable, -2404 without
    // tables, or a code of the record's download.
    virtual void OnOpenResult(int32_t /*result*/) {}
    virtual void OnPlayResult(int32_t /*result*/) {}
    virtual void OnPauseResult(int32_t /*result*/) {}
    virtual void OnContinueResult(int32_t /*result*/) {}
    // 0, or -2000 for a negative target or a failed seek.
    virtual void OnSkipResult(int32_t /*result*/) {}
    // Once per play tick, in whole seconds of the record.
    virtual void OnPlayProgress(int64_t /*length*/, int64_t /*position*/) {}
    virtual void OnPlayComplete() {}
    virtual void OnStartRepairResult(int32_t /*result*/) {}
    virtual void OnRepairResult(int32_t /*result*/) {}
    // Bytes processed so far and the file's length.
    virtual void OnRepairProgress(int64_t /*processed*/, int64_t /*length*/) {}

   protected:
    ~Observer() = default;
  };

  // `playback` must outlive the wrapper; it is not owned.
  explicit ConfPlaybackWrapper(Playback* playback);
  ConfPlaybackWrapper(const ConfPlaybackWrapper&) = delete;
  ConfPlaybackWrapper& operator=(const ConfPlaybackWrapper&) = delete;
  virtual ~ConfPlaybackWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  Playback* playback() const { return playback_; }

 private:
  PlaybackCallbacks MakeCallbacks();

  Playback* const playback_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfPlaybackWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PLAYBACK_WRAPPER_H_
