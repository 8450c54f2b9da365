// WBDocAttributes: the 104 bytes that travel with every whiteboard document
// from its analyser to its renderer and into its saved file.
#ifndef MEETING_WHITEBOARD_COMMON_WB_DOC_ATTRIBUTES_H_
#define MEETING_WHITEBOARD_COMMON_WB_DOC_ATTRIBUTES_H_

#include <cstddef>
#include <cstdint>

namespace wb {

struct WBDocInfo;

// Bytes 0-15 the format version text, 16-31 the source file's extension,
// 32-95 the document password, all NUL-padded; 96-103 the size of the source
// data as a signed 64-bit value in host order. Bytes not written are 0.
struct WBDocAttributes {
  static constexpr size_t kSize = 104;
  static constexpr size_t kVersionOffset = 0;
  static constexpr size_t kVersionSize = 16;
  static constexpr size_t kExtensionOffset = 16;
  static constexpr size_t kExtensionSize = 16;
  static constexpr size_t kPasswordOffset = 32;
  static constexpr size_t kPasswordSize = 64;
  static constexpr size_t kSourceSizeOffset = 96;

  int64_t source_size() const;
  void set_source_size(int64_t size);

  uint8_t bytes[kSize] = {};
};

// The attributes of a document record: its number as the source size and
// its three opaque blocks, each cut to keep its terminator. The document
// file's header and the renderers both take them from here.
WBDocAttributes MakeWBDocAttributes(const WBDocInfo& info);

static_assert(sizeof(WBDocAttributes) == WBDocAttributes::kSize,
              "the attributes are saved and copied as a whole");

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_DOC_ATTRIBUTES_H_
