// WBItemKey: the identity and change stamp of a whiteboard item, carried in
// every item command and at the head of the item record. On the wire: id,
// modifier, previous modifier, version, previous version.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_KEY_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_KEY_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/wb_id.h"

namespace wb {

struct WBItemKey {
  // An empty id, two empty strings and the two versions.
  static constexpr size_t kMinWireSize = WBID::kMinWireSize + 1 + 1 + 4 + 4;

  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;

  friend bool operator==(const WBItemKey&, const WBItemKey&) = default;

  WBID id;
  // The user id of the party that made the last change, and the one before.
  std::string modifier;
  std::string previousModifier;
  int32_t version = 1;
  int32_t previousVersion = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_KEY_H_
