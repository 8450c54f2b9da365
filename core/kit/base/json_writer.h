// base::JSONWriter: a base::Value tree to JSON text.
//
// Doubles keep a decimal point or exponent ("1.0") so they read back as
// doubles. Strings are escaped so the text is safe inside HTML (<, U+2028
// and U+2029 as \u escapes); invalid UTF-8 becomes U+FFFD. Pretty printing
// puts each dictionary entry on its own line, indented by three spaces, and
// ends the text with a line feed.
#ifndef BASE_JSON_WRITER_H_
#define BASE_JSON_WRITER_H_

#include <stddef.h>

#include <string>

namespace base {

class Value;

class JSONWriter {
 public:
  enum Options {
    // Binary values are skipped instead of failing the write.
    OPTIONS_OMIT_BINARY_VALUES = 1 << 0,
    // Whole doubles are written as integers ("1" instead of "1.0").
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  // Deeper trees are refused (the reader accepts no deeper ones either).
  static constexpr size_t kMaxDepth = 200;

  // False for a binary value (unless omitted) or a tree deeper than
  // kMaxDepth; `json` then holds what was written up to there.
  static bool Write(const Value& node, std::string* json);
  static bool WriteWithOptions(const Value& node,
                               int options,
                               std::string* json);

  JSONWriter() = delete;
};

}  // namespace base

#endif  // BASE_JSON_WRITER_H_
