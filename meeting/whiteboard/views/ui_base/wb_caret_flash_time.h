// How long a text caret's on-off cycle takes, process-wide: 300 ms until
// the platform views set the desktop's value. The caret changes state every
// half of it. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CARET_FLASH_TIME_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CARET_FLASH_TIME_H_

namespace wb {
namespace uibase {

inline constexpr int kDefaultCaretFlashTimeMs = 300;

// Milliseconds.
int GetCaretFlashTime();
// A value below 2 keeps the current one: the caret's half period must be at
// least 1 ms, or its timer would spin.
void SetCaretFlashTime(int milliseconds);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_CARET_FLASH_TIME_H_
