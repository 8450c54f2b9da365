// base::JSONReader: JSON text (RFC 8259) to a base::Value tree.
//
// Numbers that fit an int become INTEGER values, all others DOUBLE. Input
// that is not valid JSON, not valid UTF-8, or nested deeper than the
// maximum depth is rejected with an error, never a crash.
#ifndef BASE_JSON_READER_H_
#define BASE_JSON_READER_H_

#include <memory>
#include <string>

#include "base/string_piece.h"
#include "base/values.h"

namespace base {

enum JSONParserOptions {
  // Strict JSON.
  JSON_PARSE_RFC = 0,
  // Accept a comma after the last element of a list or dictionary.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
  // Replace invalid UTF-8 in strings by U+FFFD instead of failing.
  JSON_REPLACE_INVALID_CHARACTERS = 1 << 1,
  // Read a number beyond the range of a double (1e999, or four hundred
  // digits) as the largest double of its sign instead of failing: the
  // document stays readable, and a reader that wants an integer there finds
  // none.
  JSON_CLAMP_OUT_OF_RANGE_NUMBERS = 1 << 2,
};

class JSONReader {
 public:
  static constexpr int kStackMaxDepth = 200;

  enum JsonParseError {
    JSON_NO_ERROR = 0,
    JSON_INVALID_ESCAPE,
    JSON_SYNTAX_ERROR,
    JSON_UNEXPECTED_TOKEN,
    JSON_TRAILING_COMMA,
    JSON_TOO_MUCH_NESTING,
    JSON_UNEXPECTED_DATA_AFTER_ROOT,
    JSON_UNSUPPORTED_ENCODING,
    JSON_UNQUOTED_DICTIONARY_KEY,
    JSON_PARSE_ERROR_COUNT
  };

  static const char kInvalidEscape[];
  static const char kSyntaxError[];
  static const char kUnexpectedToken[];
  static const char kTrailingComma[];
  static const char kTooMuchNesting[];
  static const char kUnexpectedDataAfterRoot[];
  static const char kUnsupportedEncoding[];
  static const char kUnquotedDictionaryKey[];

  explicit JSONReader(int options = JSON_PARSE_RFC,
                      int max_depth = kStackMaxDepth);
  ~JSONReader();

  // Null on any error.
  static std::unique_ptr<Value> Read(StringPiece json,
                                     int options = JSON_PARSE_RFC,
                                     int max_depth = kStackMaxDepth);

  // As Read, and on failure fills in what is asked for (each may be null).
  // Lines and columns count from 1.
  static std::unique_ptr<Value> ReadAndReturnError(
      StringPiece json,
      int options,
      int* error_code_out,
      std::string* error_msg_out,
      int* error_line_out = nullptr,
      int* error_column_out = nullptr);

  static std::string ErrorCodeToString(JsonParseError error_code);

  std::unique_ptr<Value> ReadToValue(StringPiece json);
  JsonParseError error_code() const { return error_code_; }
  // "Line: L, column: C, <message>", or empty without error.
  std::string GetErrorMessage() const;
  int error_line() const { return error_line_; }
  int error_column() const { return error_column_; }

 private:
  const int options_;
  const int max_depth_;
  JsonParseError error_code_ = JSON_NO_ERROR;
  int error_line_ = 0;
  int error_column_ = 0;
};

}  // namespace base

#endif  // BASE_JSON_READER_H_
