// Stand-ins for the engine modules that this build does not run yet: the
// camera-control module keeps the callback table it is given, so that a
// test runs its entries as the module would; the IP camera and IP stream
// modules keep an observer list with the modules' rules and notify it when
// a test asks, first releasing the source's media (logged in `media_log`).
// Every other request refuses.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_FAKE_DEVICE_MODULES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_FAKE_DEVICE_MODULES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/common/engine/ptz_callbacks.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

// Keeps a table and a count, and nothing about cameras: opening, moving and closing all answer -1
// and run no entry of the table.
class FakePtz final : public Ptz {
 public:
  // The new table replaces the old one, while the count goes on. A table given and later replaced
  // by an empty one leaves the empty one here and `set_calls` at 2.
  int32_t SetCallbacks(const PtzCallbacks& table) override {
    callbacks = table;
    ++set_calls;
    return 0;
  }
  int32_t Release() override { return -1; }
  int32_t OpenCameraPtz(const std::string&,
                        const PtzCameraParameters&) override {
    return -1;
  }
  int32_t OpenSerialPtz(const std::string&, const PtzSerialSettings&) override {
    return -1;
  }
  int32_t ClosePtz(const std::string&) override { return -1; }
  int32_t StartMove(const std::string&, int32_t, int32_t) override {
    return -1;
  }
  int32_t StartZoomOut(const std::string&, int32_t) override { return -1; }
  int32_t StartZoomIn(const std::string&, int32_t) override { return -1; }
  int32_t Stop(const std::string&) override { return -1; }
  int32_t SetPreset(const std::string&, int32_t, int32_t) override {
    return -1;
  }
  int32_t GotoPreset(const std::string&, int32_t, int32_t) override {
    return -1;
  }
  int32_t Power(const std::string&, bool) override { return -1; }
  int32_t BrightIncrease(const std::string&) override { return -1; }
  int32_t BrightDecrease(const std::string&) override { return -1; }
  int32_t AWB(const std::string&) override { return -1; }
  int32_t AutoScan(const std::string&) override { return -1; }

  // Holds default-made entries until a table has been given.
  PtzCallbacks callbacks;
  int set_calls = 0;
};

// The part the two IP source modules share: the observer list and the
// release of a failed source's media before its observers hear of it.
template <typename ObserverType>
class FakeIPSourceModule {
 public:
  // Has a name of its own because a method in one base class does not override a virtual of
  // another. The derived fakes override AddObserver and forward to this. The answer is 0 whatever
  // the list makes of the observer.
  int32_t AddSourceObserver(ObserverType* observer) {
    observers.Add(observer);
    return 0;
  }
  int32_t RemoveSourceObserver(ObserverType* observer) {
    observers.Remove(observer);
    return 0;
  }
  // Media goes only when the connection failed. RaiseConnected(3, 5) logs "released 3" and then
  // notifies with 3 and 5; RaiseConnected(3, 0) notifies and logs nothing.
  void RaiseConnected(int32_t device_id, int32_t error) {
    if (error != 0)
      ReleaseMedia(device_id);
    observers.Notify(&ObserverType::OnConnected, device_id, error);
  }
  // Releases without looking at the error. The log line is written first, so an observer that
  // reads `media_log` inside OnOpened already finds it.
  void RaiseOpened(int32_t device_id, int32_t error) {
    ReleaseMedia(device_id);
    observers.Notify(&ObserverType::OnOpened, device_id, error);
  }

  WrapperObserverList<ObserverType> observers;
  // One entry per release, in the order of the raised events and across all devices; nothing here
  // clears it.
  std::vector<std::string> media_log;

 protected:
  // Does not check that the device was ever opened, so releasing the same id twice logs it twice.
  void ReleaseMedia(int32_t device_id) {
    media_log.push_back("released " + std::to_string(device_id));
  }
};

// Joins the engine's interface to the shared observer part: the first base is what the wrapper
// calls, the second what the test drives.
class FakeIPCamera final : public IPCamera,
                           public FakeIPSourceModule<IPCameraObserver> {
 public:
  int32_t AddObserver(IPCameraObserver* observer) override {
    return AddSourceObserver(observer);
  }
  int32_t RemoveObserver(IPCameraObserver* observer) override {
    return RemoveSourceObserver(observer);
  }
  int32_t Release() override { return -1; }
  // The search callback is dropped without being run, here and in the other search and info
  // requests, so a caller gets the -1 and no result later.
  int32_t SearchCameras(const IPCameraSearchCallback&) override { return -1; }
  int32_t GetCameraInfo(const std::string&,
                        int32_t,
                        const IPCameraSearchCallback&) override {
    return -1;
  }
  // Fits the refusals: no search ever starts, so none is running.
  bool IsSearching() override { return false; }
  int32_t StopSearch() override { return -1; }
  // Opening is refused, yet a test can raise events for any device id, since the raise methods do
  // not ask what was opened.
  int32_t OpenCamera(const IPCameraSettings&) override { return -1; }
  int32_t CloseCamera(uint16_t) override { return -1; }
  int32_t SetCameraAudioDisabled(uint16_t, bool) override { return -1; }
  int32_t SetCameraAudioOption(uint16_t, bool) override { return -1; }
  bool IsCameraAudioDisabled(uint16_t) override { return false; }
  bool GetCameraAudioOption(uint16_t) override { return false; }
  int32_t SetCameraVolume(uint16_t, double) override { return -1; }
  int32_t SearchCameras(const IPCameraSearchCallback&,
                        const std::string&) override {
    return -1;
  }
  int32_t GetCameraInfo(const std::string&,
                        int32_t,
                        const std::string&,
                        const std::string&,
                        const IPCameraSearchCallback&) override {
    return -1;
  }
};

class FakeIPStream final : public IPStream,
                           public FakeIPSourceModule<IPStreamObserver> {
 public:
  int32_t AddObserver(IPStreamObserver* observer) override {
    return AddSourceObserver(observer);
  }
  int32_t RemoveObserver(IPStreamObserver* observer) override {
    return RemoveSourceObserver(observer);
  }
  // The stream's own event, with no error to pass on. It keeps the order of the shared ones: the
  // media is released and logged, then the observers are told.
  void RaiseStopped(int32_t device_id) {
    ReleaseMedia(device_id);
    observers.Notify(&IPStreamObserver::OnStopped, device_id);
  }
  int32_t Release() override { return -1; }
  int32_t OpenStream(const IPStreamSettings&) override { return -1; }
  int32_t CloseStream(uint16_t) override { return -1; }
  int32_t SetStreamAudioDisabled(uint16_t, bool) override { return -1; }
  int32_t SetStreamAudioOption(uint16_t, bool) override { return -1; }
  bool IsStreamAudioDisabled(uint16_t) override { return false; }
  bool GetStreamAudioOption(uint16_t) override { return false; }
  int32_t SetStreamVolume(uint16_t, double) override { return -1; }
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_FAKE_DEVICE_MODULES_H_
