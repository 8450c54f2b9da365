// The user interface's end of the engine's voice module: it hands the
// module a table of its two handlers and passes each event on to every
// registered observer (the control center and the device windows) by one
// call of ConfAudioWrapper::Observer. Device selection, volumes and voice
// processing are reached through the interface voice() returns.
//
// Lives on the UI thread. The module runs its callbacks on its device and
// level threads; the events are carried over to the UI thread. The
// destructor gives the module an empty table, and an event already on its
// way to a destroyed wrapper is dropped.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_AUDIO_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_AUDIO_WRAPPER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class Voice;

class ConfAudioWrapper {
 public:
  // (account, level) of the own voice and of each received remote voice,
  // each level on the windows' scale of 0 to 9 (conf_voice_level_scale.h).
  using Levels = std::vector<std::pair<std::string, uint32_t>>;

  class Observer {
   public:
    // The microphone or loudspeaker list changed; observers read the lists
    // and the current devices again through the voice interface.
    virtual void OnAudioDeviceChanged() {}
    // `speaker` is the account the module rates as the main speaker, or
    // empty.
    virtual void OnVoiceSignalLevel(const std::string& /*speaker*/,
                                    const Levels& /*levels*/) {}

   protected:
    ~Observer() = default;
  };

  // `voice` must outlive the wrapper; it is not owned.
  explicit ConfAudioWrapper(Voice* voice);
  ConfAudioWrapper(const ConfAudioWrapper&) = delete;
  ConfAudioWrapper& operator=(const ConfAudioWrapper&) = delete;
  virtual ~ConfAudioWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  Voice* voice() const { return voice_; }

 private:
  void HandleDeviceChanged();
  void HandleLevels(const std::string& speaker, const Levels& levels);

  Voice* const voice_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfAudioWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_AUDIO_WRAPPER_H_
