// Helpers of the whiteboard protocol tests: hex text, blocks over bytes, and
// the record of an item as flat bytes.
#ifndef MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_TEST_UTIL_H_
#define MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_TEST_UTIL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {
namespace test {

// Whether `f` raises the byte stream's failure (which is then deleted).
template <typename F>
bool RaisesStreamFailure(F f) {
  try {
    f();
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return true;
  }
  return false;
}

std::string ToHex(const std::vector<uint8_t>& bytes);
// Spaces are ignored.
std::vector<uint8_t> FromHex(const std::string& hex);

// A block holding a copy of `bytes`.
scoped_refptr<base::WrappedMemory> BlockOf(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> BytesOf(base::WrappedMemory* block);

// The item's record, flattened.
std::vector<uint8_t> RecordOf(const WBItemImpl& item);

// A SHA-256 digest as hex.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);

// Runs the independent Python implementation of the formats in `mode` with
// `input` as its standard input lines; answers its output lines.
std::vector<std::string> RunWireScript(const std::string& mode,
                                       const std::string& input);

}  // namespace test
}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_TEST_UTIL_H_
