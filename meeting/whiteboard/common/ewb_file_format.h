// The whiteboard document file (.ewb), shared by its writer (the client
// document's save) and its reader (the analyser that opens it again).
//
// Big-endian throughout. The file starts with the magic and the version as
// byte-stream strings, then kind, second kind value, width, height and page
// count (int32 each), the source size (int64), the source extension (16
// bytes), the open password (64 bytes) and the data version (16 bytes); then
// one record per page: its slide step count (int32), the length L of its page
// data (int32) and the L bytes of page data (the item count and the item
// records, bottom first).
#ifndef MEETING_WHITEBOARD_COMMON_EWB_FILE_FORMAT_H_
#define MEETING_WHITEBOARD_COMMON_EWB_FILE_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace wb::ewb {

inline constexpr char kMagic[] = "Another way V6.0";
// What writers write, and the lowest version a reader takes.
inline constexpr char kVersion[] = "2.0";
// Compared with the file name's extension in ASCII lower case.
inline constexpr char kExtension[] = ".ewb";

// Offsets in the files written here (magic and version of fixed length).
inline constexpr size_t kKindOffset = 21;
inline constexpr size_t kPageCountOffset = 37;
inline constexpr size_t kSourceSizeOffset = 41;
inline constexpr size_t kHeaderSize = 145;
// Every page record starts with its step count and its length.
inline constexpr int64_t kPageRecordHead = 8;

// Byte-wise: a proper prefix sorts first, so "2" and "10.0" are refused and
// "2.0.1" and "3" are taken.
inline bool IsReadableVersion(const std::string& version) {
  return version >= kVersion;
}

}  // namespace wb::ewb

#endif  // MEETING_WHITEBOARD_COMMON_EWB_FILE_FORMAT_H_
