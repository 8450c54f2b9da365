// The numbers of the start-up parameters: decimal text read as far as it
// has digits, the way launchers have always been read. "12ab" is 12; text
// without a leading digit is 0; a leading "-" gives 0 for unsigned types.
// Values wider than the field keep their low bits (a port of 70000 is
// 4464), as does text beyond 64 bits.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_DECIMAL_TEXT_H_
#define MEETING_CONFERENCE_UI_INCLUDE_DECIMAL_TEXT_H_

#include <cstdint>
#include <string_view>

namespace conf {

uint64_t ParseLeadingUnsigned(std::string_view text);
// A leading "-" negates the digits that follow it.
int64_t ParseLeadingSigned(std::string_view text);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_DECIMAL_TEXT_H_
