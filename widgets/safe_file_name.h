// File names made from other people's texts (another attendee's display
// name, the room's name, a shared file's name, which is the sharer's own
// path) must stay inside the folder they are put in. Such a text becomes
// exactly one file-name component.
#ifndef WIDGETS_SAFE_FILE_NAME_H_
#define WIDGETS_SAFE_FILE_NAME_H_

#include <string>
#include <string_view>

namespace conf {

// The longest component made, in bytes.
inline constexpr size_t kMaxSafeFileNameBytes = 200;

// The text after its last "/" or "\", with control characters, format
// characters (direction overrides and isolates, zero-width characters and
// the like), line and paragraph separators and the characters file names
// may not hold (\ / : * ? " < > |) each replaced by one "_",
// "." and ".." replaced by "_", cut to kMaxSafeFileNameBytes at a UTF-8
// boundary. Never empty, never "." or "..", never holds "/" or "\".
std::string MakeSafeFileName(std::string_view text);

}  // namespace conf

#endif  // WIDGETS_SAFE_FILE_NAME_H_
