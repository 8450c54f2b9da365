// Small text helpers of the plug-in's protocol code.
#ifndef PLUGINS_ONVIF_TEXT_UTIL_H_
#define PLUGINS_ONVIF_TEXT_UTIL_H_

#include <string>
#include <string_view>

namespace onvif {

std::string AsciiLower(std::string_view text);
// Without leading and trailing spaces and tabs.
std::string_view TrimSpaces(std::string_view text);
// Whether `text` holds a byte below 0x20 or DEL: such a text may not go
// into a header line.
bool HasControlCharacters(std::string_view text);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_TEXT_UTIL_H_
