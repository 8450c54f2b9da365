// The user interface's end of the screen-share provider, through which the
// own screen is shared. The wrapper registers one capture-error callback
// with the provider and tells every registered observer (the tool bar shown
// while the own screen is shared) when capturing failed.
//
// Sharing requests do not pass through the wrapper: callers use the
// interface provider() returns.
//
// Lives on the UI thread, where the provider runs its callback. The
// destructor gives the provider an empty callback first, and the bound
// callback checks that the wrapper is still alive, so no capture error
// reaches a destroyed wrapper.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_PROVIDER_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_PROVIDER_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class SSProvider;

class ConfScreenShareProviderWrapper {
 public:
  class Observer {
   public:
    // Capturing the shared screen failed.
    virtual void OnCaptureError() {}

   protected:
    ~Observer() = default;
  };

  // `provider` must outlive the wrapper; it is not owned.
  explicit ConfScreenShareProviderWrapper(SSProvider* provider);
  ConfScreenShareProviderWrapper(const ConfScreenShareProviderWrapper&) =
      delete;
  ConfScreenShareProviderWrapper& operator=(
      const ConfScreenShareProviderWrapper&) = delete;
  virtual ~ConfScreenShareProviderWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  SSProvider* provider() const { return provider_; }

 private:
  // The provider passes a code the observers do not get.
  void HandleCaptureError(int32_t code);

  SSProvider* const provider_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfScreenShareProviderWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_PROVIDER_WRAPPER_H_
