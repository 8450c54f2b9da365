// Data modules for tests: a module of any kind (over any data-module class)
// that makes the default channel handler of its kind and records what its
// channels report (on the service thread) and what its data-server
// observers hear (on the test thread), so that a test can wait for an event
// instead of sleeping.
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

// What a recording module saw; every operation on any thread.
class DataModuleRecord {
 public:
  DataModuleRecord();
  ~DataModuleRecord();

  // The default channel handler of `kind` reporting to `observer`.
  static std::unique_ptr<DataModuleAioHandler> MakeHandler(
      int32_t kind,
      DataModuleAioHandler::Observer* observer);

  void RecordDropped();
  void RecordModuleStart();
  void RecordModuleStop();
  void RecordClosed();
  void RecordLoggedIn();
  void RecordMessage(ReceivedDataMessage message);
  void RecordLoginFailure(int32_t result);
  void RecordStateChange();
  void RecordSelected(int32_t id);

  // Waits until `done` holds (checked again whenever something is
  // recorded; it may call the snapshots below), running the calling
  // thread's pending tasks meanwhile. False after `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(60));

  int logged_in() const;
  int closed() const;
  int dropped() const;
  std::vector<ReceivedDataMessage> received() const;
  // Whether a message `id` arrived.
  bool HasReceived(uint16_t id) const;
  std::vector<int32_t> login_failures() const;
  std::vector<int32_t> selected_ids() const;
  int state_changes() const;
  int module_starts() const;
  int module_stops() const;

 private:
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

template <typename Base>
class RecordingModule : public Base,
                        public DataModule::DataServerObserver,
                        public DataModuleRecord {
 public:
  RecordingModule(int32_t kind, ConfSharedDataInterface* shared_data)
      : Base(shared_data), kind_(kind) {
    this->AddDataServerObserver(this);
  }
  ~RecordingModule() override { this->RemoveDataServerObserver(this); }

  int32_t kind() const { return kind_; }

  // DataModule:
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override {
    return MakeHandler(kind_, this);
  }
  void OnSendDropped(int32_t, uint16_t) override { RecordDropped(); }
  void OnModuleStartwork() override { RecordModuleStart(); }
  void OnModuleStopwork() override { RecordModuleStop(); }
  // DataModuleAioHandler::Observer:
  void OnChannelClosed(int32_t) override { RecordClosed(); }
  void OnChannelAuthCompleted(int32_t, bool) override { RecordLoggedIn(); }
  void OnChannelSendCompleted(int32_t, int32_t) override {}
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override {
    this->AddReceivedBytes(length);
    ReceivedDataMessage message;
    message.index = index;
    message.id = id;
    message.body.assign(reinterpret_cast<const char*>(body), length);
    RecordMessage(std::move(message));
  }
  void OnChannelLoginFailed(int32_t, int32_t result) override {
    RecordLoginFailure(result);
  }
  // DataServerObserver:
  void OnDataServerStateChanged() override { RecordStateChange(); }
  void OnDataServerAttendeeChanged(int32_t, int32_t, int32_t) override {}
  void OnDataServerSelected(int32_t id,
                            int32_t,
                            const std::string&,
                            int32_t) override {
    RecordSelected(id);
  }

 private:
  const int32_t kind_;
};

class RecordingDataModule : public RecordingModule<DataModule> {
 public:
  explicit RecordingDataModule(int32_t kind,
                               ConfSharedDataInterface* shared_data = nullptr)
      : RecordingModule(kind, shared_data) {}
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_RECORDING_DATA_MODULE_H_
