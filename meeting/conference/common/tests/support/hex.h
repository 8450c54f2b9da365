// Upper-case hexadecimal text of bytes, one blank between bytes, for
// comparing stream contents with the byte vectors of the tests.
#ifndef MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_HEX_H_
#define MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_HEX_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace conf {

std::string HexOf(const uint8_t* data, size_t n);
// The whole data of |stream|.
std::string HexOf(const base::ByteStream& stream);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_TESTS_SUPPORT_HEX_H_
