// A data module of any kind for tests: it makes the default channel handler
// of its kind and records what its channels report (on the service thread)
// and what its data-server observers hear (on the test thread), so that a
// test can wait for an event instead of sleeping.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_RECORDING_DATA_MODULE_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_RECORDING_DATA_MODULE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/time.h"
#include "meeting/conference/common/data_module/data_module.h"

namespace conf {

struct ReceivedDataMessage {
  int32_t index = 0;
  uint16_t id = 0;
  std::string body;
};

class RecordingDataModule : public DataModule,
                            public DataModule::DataServerObserver {
 public:
  explicit RecordingDataModule(int32_t kind);
  ~RecordingDataModule() override;

  int32_t kind() const { return kind_; }

  // DataModule:
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override;
  void OnSendDropped(int32_t index, uint16_t id) override;
  void OnModuleStartwork() override;
  void OnModuleStopwork() override;
  // DataModuleAioHandler::Observer:
  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;
  void OnChannelLoginFailed(int32_t index, int32_t result) override;
  // DataServerObserver:
  void OnDataServerStateChanged() override;
  void OnDataServerAttendeeChanged(int32_t id,
                                   int32_t kind,
                                   int32_t count) override;
  void OnDataServerSelected(int32_t id,
                            int32_t kind,
                            const std::string& address,
                            int32_t port) override;

  // Waits until `done` holds (checked again whenever something is
  // recorded; it may call the snapshots below), running the test thread's
  // pending tasks meanwhile. False after `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(60));

  // Snapshots; any thread.
  int logged_in() const;
  int closed() const;
  int dropped() const;
  std::vector<ReceivedDataMessage> received() const;
  std::vector<int32_t> login_failures() const;
  std::vector<int32_t> selected_ids() const;
  int state_changes() const;
  int module_starts() const;
  int module_stops() const;

 private:
  const int32_t kind_;
  mutable base::Lock lock_;
  base::ConditionVariable changed_;
  int logged_in_ = 0;
  int closed_ = 0;
  int dropped_ = 0;
  int state_changes_ = 0;
  int module_starts_ = 0;
  int module_stops_ = 0;
  std::vector<ReceivedDataMessage> received_;
  std::vector<int32_t> login_failures_;
  std::vector<int32_t> selected_ids_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_RECORDING_DATA_MODULE_H_
