// The library's own logging threshold, below the kit's: FactoryInterface::
// SetMinLogLevel raises or lowers it without touching the program's level.
#ifndef CORE_JRTC_API_LIBRARY_LOG_H_
#define CORE_JRTC_API_LIBRARY_LOG_H_

#include "base/logging.h"

namespace jrtc {

// A kit severity (logging::LOG_INFO ...); LOG_INFO at start.
int LibraryMinLogLevel();
void SetLibraryMinLogLevel(int level);

}  // namespace jrtc

// LOG for the library's own messages.
#define JRTC_LOG(severity) \
  LOG_IF(severity, ::jrtc::LibraryMinLogLevel() <= LOG_SEVERITY_##severity)

#endif  // CORE_JRTC_API_LIBRARY_LOG_H_
