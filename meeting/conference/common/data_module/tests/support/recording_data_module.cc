/*
 * Stores what a recording module hears and lets a test block until a condition on it holds. The
 * callbacks of RecordingModule feed the Record methods, from the service thread or the test
 * thread, and each record wakes WaitFor. One lock guards all the counters and lists, and the
 * getters return copies taken under it.
 */
#include "meeting/conference/common/data_module/tests/support/recording_data_module.h"

#include <algorithm>
#include <utility>

#include "base/run_loop.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

// The condition variable is tied to lock_, which is declared before it and so already constructed
// here.
DataModuleRecord::DataModuleRecord() : changed_(&lock_) {}
DataModuleRecord::~DataModuleRecord() = default;

// A kind without a case gives null rather than a default handler.
std::unique_ptr<DataModuleAioHandler> DataModuleRecord::MakeHandler(
    int32_t kind,
    DataModuleAioHandler::Observer* observer) {
  switch (kind) {
    case kDataServerVoice:
      return std::make_unique<DefaultVoiceDataModuleAioHandler>(observer);
    case kDataServerVideo:
      return std::make_unique<DefaultVideoDataModuleAioHandler>(observer);
    case kDataServerWhiteboard:
      return std::make_unique<DefaultWhiteboardDataModuleAioHandler>(observer);
    case kDataServerScreenDesktop:
      return std::make_unique<DefaultScreenShareDataModuleAioHandler>(observer);
    case kDataServerFileStore:
      return std::make_unique<DefaultFileShareDataModuleAioHandler>(observer);
  }
  return nullptr;
}

// The change and the broadcast happen under one hold of the lock, so a woken waiter sees the new
// value. The do-while form makes the macro a single statement.
#define RECORD(statement)       \
  do {                          \
    base::AutoLock lock(lock_); \
    statement;                  \
    changed_.Broadcast();       \
  } while (0)

void DataModuleRecord::RecordDropped() {
  RECORD(++dropped_);
}
void DataModuleRecord::RecordModuleStart() {
  RECORD(++module_starts_);
}
void DataModuleRecord::RecordModuleStop() {
  RECORD(++module_stops_);
}
void DataModuleRecord::RecordClosed() {
  RECORD(++closed_);
}
void DataModuleRecord::RecordLoggedIn() {
  RECORD(++logged_in_);
}
void DataModuleRecord::RecordMessage(ReceivedDataMessage message) {
  RECORD(received_.push_back(std::move(message)));
}
void DataModuleRecord::RecordLoginFailure(int32_t result) {
  RECORD(login_failures_.push_back(result));
}
void DataModuleRecord::RecordStateChange() {
  RECORD(++state_changes_);
}
void DataModuleRecord::RecordSelected(int32_t id) {
  RECORD(selected_ids_.push_back(id));
}

#undef RECORD

// Call it on a thread with a message loop, because it runs that loop. The condition is tested
// before the time left, so even a zero timeout tests it once, and a condition met during the last
// wait still counts.
bool DataModuleRecord::WaitFor(const std::function<bool()>& done,
                               base::TimeDelta timeout) {
  // Fixed once, so that the many short waits below cannot stretch the total.
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (true) {
    // Hops back to this thread (the selected server) run here.
    base::RunLoop().RunUntilIdle();
    // Called without lock_ held: the condition may use the getters, which take the lock
    // themselves, and base::Lock is not recursive.
    if (done())
      return true;
    // A record made between the test above and this lock sends its wake-up to nobody. The bounded
    // wait limits that delay to 20 ms, or to the time left if that is shorter, say 5 ms.
    base::AutoLock lock(lock_);
    const base::TimeDelta left = deadline - base::TimeTicks::Now();
    if (left <= base::TimeDelta())
      return false;
    // Woken by the next record; the short bound lets posted hops run.
    changed_.TimedWait(std::min(left, base::TimeDelta::FromMilliseconds(20)));
  }
}

int DataModuleRecord::logged_in() const {
  base::AutoLock lock(lock_);
  return logged_in_;
}

int DataModuleRecord::closed() const {
  base::AutoLock lock(lock_);
  return closed_;
}

int DataModuleRecord::dropped() const {
  base::AutoLock lock(lock_);
  return dropped_;
}

// Returns a copy, so the caller can walk it while the service thread goes on appending.
std::vector<ReceivedDataMessage> DataModuleRecord::received() const {
  base::AutoLock lock(lock_);
  return received_;
}

bool DataModuleRecord::HasReceived(uint16_t id) const {
  base::AutoLock lock(lock_);
  return std::any_of(
      received_.begin(), received_.end(),
      [id](const ReceivedDataMessage& message) { return message.id == id; });
}

std::vector<int32_t> DataModuleRecord::login_failures() const {
  base::AutoLock lock(lock_);
  return login_failures_;
}

std::vector<int32_t> DataModuleRecord::selected_ids() const {
  base::AutoLock lock(lock_);
  return selected_ids_;
}

int DataModuleRecord::state_changes() const {
  base::AutoLock lock(lock_);
  return state_changes_;
}

int DataModuleRecord::module_starts() const {
  base::AutoLock lock(lock_);
  return module_starts_;
}

int DataModuleRecord::module_stops() const {
  base::AutoLock lock(lock_);
  return module_stops_;
}

}  // namespace conf
