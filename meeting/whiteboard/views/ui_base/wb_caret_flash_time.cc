/*
 * Keeps the caret period in one plain global without a lock, so every call must share a thread.
 */
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"

namespace wb {
namespace uibase {
namespace {

int g_flash_time_ms = kDefaultCaretFlashTimeMs;

}  // namespace

int GetCaretFlashTime() {
  return g_flash_time_ms;
}

void SetCaretFlashTime(int milliseconds) {
  if (milliseconds >= 2)
    g_flash_time_ms = milliseconds;
}

}  // namespace uibase
}  // namespace wb
