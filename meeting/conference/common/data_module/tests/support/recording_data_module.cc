#include "meeting/conference/common/data_module/tests/support/recording_data_module.h"

#include <algorithm>

#include "base/run_loop.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

RecordingDataModule::RecordingDataModule(int32_t kind)
    : DataModule(nullptr), kind_(kind), changed_(&lock_) {
  AddDataServerObserver(this);
}

RecordingDataModule::~RecordingDataModule() {
  RemoveDataServerObserver(this);
}

std::unique_ptr<DataModuleAioHandler> RecordingDataModule::CreateAioHandler() {
  switch (kind_) {
    case kDataServerVoice:
      return std::make_unique<DefaultVoiceDataModuleAioHandler>(this);
    case kDataServerVideo:
      return std::make_unique<DefaultVideoDataModuleAioHandler>(this);
    case kDataServerWhiteboard:
      return std::make_unique<DefaultWhiteboardDataModuleAioHandler>(this);
    case kDataServerScreenDesktop:
      return std::make_unique<DefaultScreenShareDataModuleAioHandler>(this);
    case kDataServerFileStore:
      return std::make_unique<DefaultFileShareDataModuleAioHandler>(this);
  }
  return nullptr;
}

#define RECORD(statement)       \
  do {                          \
    base::AutoLock lock(lock_); \
    statement;                  \
    changed_.Broadcast();       \
  } while (0)

void RecordingDataModule::OnSendDropped(int32_t, uint16_t) {
  RECORD(++dropped_);
}

void RecordingDataModule::OnModuleStartwork() {
  RECORD(++module_starts_);
}

void RecordingDataModule::OnModuleStopwork() {
  RECORD(++module_stops_);
}

void RecordingDataModule::OnChannelClosed(int32_t) {
  RECORD(++closed_);
}

void RecordingDataModule::OnChannelAuthCompleted(int32_t, bool) {
  RECORD(++logged_in_);
}

void RecordingDataModule::OnChannelSendCompleted(int32_t, int32_t) {}

void RecordingDataModule::OnReceiveMessage(int32_t index,
                                           uint16_t id,
                                           const uint8_t* body,
                                           uint32_t length) {
  AddReceivedBytes(length);
  ReceivedDataMessage message;
  message.index = index;
  message.id = id;
  message.body.assign(reinterpret_cast<const char*>(body), length);
  RECORD(received_.push_back(std::move(message)));
}

void RecordingDataModule::OnChannelLoginFailed(int32_t, int32_t result) {
  RECORD(login_failures_.push_back(result));
}

void RecordingDataModule::OnDataServerStateChanged() {
  RECORD(++state_changes_);
}

void RecordingDataModule::OnDataServerAttendeeChanged(int32_t,
                                                      int32_t,
                                                      int32_t) {}

void RecordingDataModule::OnDataServerSelected(int32_t id,
                                               int32_t,
                                               const std::string&,
                                               int32_t) {
  RECORD(selected_ids_.push_back(id));
}

#undef RECORD

bool RecordingDataModule::WaitFor(const std::function<bool()>& done,
                                  base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (true) {
    // Hops back to this thread (the selected server) run here.
    base::RunLoop().RunUntilIdle();
    if (done())
      return true;
    base::AutoLock lock(lock_);
    const base::TimeDelta left = deadline - base::TimeTicks::Now();
    if (left <= base::TimeDelta())
      return false;
    // Woken by the next record; the short bound lets posted hops run.
    changed_.TimedWait(std::min(left, base::TimeDelta::FromMilliseconds(20)));
  }
}

int RecordingDataModule::logged_in() const {
  base::AutoLock lock(lock_);
  return logged_in_;
}

int RecordingDataModule::closed() const {
  base::AutoLock lock(lock_);
  return closed_;
}

int RecordingDataModule::dropped() const {
  base::AutoLock lock(lock_);
  return dropped_;
}

std::vector<ReceivedDataMessage> RecordingDataModule::received() const {
  base::AutoLock lock(lock_);
  return received_;
}

std::vector<int32_t> RecordingDataModule::login_failures() const {
  base::AutoLock lock(lock_);
  return login_failures_;
}

std::vector<int32_t> RecordingDataModule::selected_ids() const {
  base::AutoLock lock(lock_);
  return selected_ids_;
}

int RecordingDataModule::state_changes() const {
  base::AutoLock lock(lock_);
  return state_changes_;
}

int RecordingDataModule::module_starts() const {
  base::AutoLock lock(lock_);
  return module_starts_;
}

int RecordingDataModule::module_stops() const {
  base::AutoLock lock(lock_);
  return module_stops_;
}

}  // namespace conf
