/*
 * Byte-wise helpers that keep no state; TrimSpaces returns a view into the caller's text.
 */
#include "plugins/onvif/text_util.h"

#include <cctype>

namespace onvif {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

bool HasControlCharacters(std::string_view text) {
  // Read as signed, bytes from 0x80 up would be negative and count as control characters. Tabs do
  // count.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f)
      return true;
  }
  return false;
}

}  // namespace onvif
