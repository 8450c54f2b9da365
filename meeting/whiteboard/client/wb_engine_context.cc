#include "meeting/whiteboard/client/wb_engine_context.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

#include "base/rand_util.h"
#include "core/jbase/logging_time.h"

namespace wb {

int64_t DefaultBoardData() {
  constexpr int64_t kMost = int64_t{2} << 30;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0)
    return kMost;
  return std::min(kMost, int64_t{pages} * page_size / 4);
}

WBEngineContext::WBEngineContext() = default;

WBEngineContext::~WBEngineContext() = default;

void WBEngineContext::SetFlag(uint32_t flag, bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  flags_ = on ? (flags_ | flag) : (flags_ & ~flag);
}

void WBEngineContext::SendCommand(const WBCommand& command, bool send) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (commandObserver_)
    commandObserver_->SendCommand(command, send);
}

int32_t WBEngineContext::DrawIdNumber() const {
  if (idSource_)
    return idSource_();
  return base::RandInt(0, std::numeric_limits<int32_t>::max());
}

void LogApplyFailure(const char* what, const std::string& detail) {
  LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb_tryCatch")
      << what << " Info:" << detail;
}

}  // namespace wb
