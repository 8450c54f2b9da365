// WBTextEdit: one change of a text item's text, the unit that EditText
// carries and every party applies to its own copy. The neighbour units make
// an edit made against a different text fail instead of landing in the
// wrong place.
#ifndef MEETING_WHITEBOARD_COMMON_WB_TEXT_EDIT_H_
#define MEETING_WHITEBOARD_COMMON_WB_TEXT_EDIT_H_

#include <cstdint>

#include "base/string16.h"

namespace wb {

enum WBTextEditOp : int32_t {
  kTextInsert = 0,
  kTextDelete = 1,
  kTextReplace = 2,
  // Replaces the whole text.
  kTextSet = 3,
};

struct WBTextEdit {
  friend bool operator==(const WBTextEdit&, const WBTextEdit&) = default;

  int32_t op = kTextReplace;
  // In UTF-16 units; `end` is exclusive (delete, replace).
  int32_t position = 0;
  int32_t end = 0;
  // The text's length after the edit.
  int32_t newLength = 0;
  // The unit just before `position` in the text the edit was made on (0 at
  // the start), and the unit at `position` (insert) or `end` (delete,
  // replace), 0 at the end.
  uint16_t charBefore = 0;
  uint16_t charAfter = 0;
  base::string16 newText;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_TEXT_EDIT_H_
