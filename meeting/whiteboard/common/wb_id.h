// WBID: the identifier of a whiteboard document, page or item, a 32-bit
// number and the user id of its owner. Number -1 with an empty owner is
// none, every constructor's default. On the wire: u32 number, then the
// owner as a prefixed string.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ID_H_
#define MEETING_WHITEBOARD_COMMON_WB_ID_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace wb {

struct WBID {
  // The smallest encoding: the number and an empty owner.
  static constexpr size_t kMinWireSize = 5;

  WBID() = default;
  WBID(int32_t number, std::string owner)
      : number(number), owner(std::move(owner)) {}

  bool IsNone() const { return number == -1 && owner.empty(); }

  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;

  friend bool operator==(const WBID& a, const WBID& b) {
    return a.number == b.number && a.owner == b.owner;
  }
  // Owner string first, then the number.
  friend bool operator<(const WBID& a, const WBID& b) {
    if (a.owner != b.owner)
      return a.owner < b.owner;
    return a.number < b.number;
  }

  int32_t number = -1;
  std::string owner;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ID_H_
