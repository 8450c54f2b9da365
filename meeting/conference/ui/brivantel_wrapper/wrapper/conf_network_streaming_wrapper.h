// The user interface's end of the engine's IP stream module: an observer
// of the module from construction to destruction, which passes each
// connect, open and stop event on to every registered observer (the device
// tree and the network streaming entry dialog) by one call of
// ConfNetworkStreamingWrapper::Observer. Opening and closing streams go
// through the interface ip_stream() returns.
//
// Lives on the UI thread, where the module raises its events.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_NETWORK_STREAMING_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_NETWORK_STREAMING_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class IPStream;

class ConfNetworkStreamingWrapper : public IPStreamObserver {
 public:
  // The stream's entry id in the module (compare its low 16 bits) and 0 or
  // an engine error code. On an error or a stop the stream's media is gone
  // already.
  class Observer {
   public:
    virtual void OnConnected(int32_t /*device_id*/, int32_t /*error*/) {}
    virtual void OnOpened(int32_t /*device_id*/, int32_t /*error*/) {}
    virtual void OnStopped(int32_t /*device_id*/) {}

   protected:
    ~Observer() = default;
  };

  // `stream` must outlive the wrapper; it is not owned.
  explicit ConfNetworkStreamingWrapper(IPStream* stream);
  ConfNetworkStreamingWrapper(const ConfNetworkStreamingWrapper&) = delete;
  ConfNetworkStreamingWrapper& operator=(const ConfNetworkStreamingWrapper&) =
      delete;
  virtual ~ConfNetworkStreamingWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  IPStream* ip_stream() const { return stream_; }

  // IPStreamObserver:
  void OnConnected(int32_t device_id, int32_t error) override;
  void OnOpened(int32_t device_id, int32_t error) override;
  void OnStopped(int32_t device_id) override;

 private:
  IPStream* const stream_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_NETWORK_STREAMING_WRAPPER_H_
