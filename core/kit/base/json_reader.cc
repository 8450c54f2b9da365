/*
 * Parses JSON text into a Value tree and, on failure, reports a code with a line and column.
 * ReadToValue first runs the text rewrites that the options ask for, then has nlohmann's event
 * parser drive ValueBuilder, which assembles the tree on its own stack. When parsing fails,
 * Classify turns the library's message into one of the reader's codes, and the byte position
 * becomes a line and column. The static functions wrap a temporary JSONReader around that path.
 */
#include "base/json_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/stringprintf.h"
#include "base/utf_string_conversion_utils.h"

namespace base {

const char JSONReader::kInvalidEscape[] = "Invalid escape sequence.";
const char JSONReader::kSyntaxError[] = "Syntax error.";
const char JSONReader::kUnexpectedToken[] = "Unexpected token.";
const char JSONReader::kTrailingComma[] = "Trailing comma not allowed.";
const char JSONReader::kTooMuchNesting[] = "Too much nesting.";
const char JSONReader::kUnexpectedDataAfterRoot[] =
    "Unexpected data after root element.";
const char JSONReader::kUnsupportedEncoding[] =
    "Unsupported encoding. JSON must be UTF-8.";
const char JSONReader::kUnquotedDictionaryKey[] =
    "Dictionary keys must be quoted.";

namespace {

using Json = nlohmann::json;

// Builds the Value tree straight from nlohmann's event parser, which is
// iterative; nesting is bounded here, so hostile input cannot exhaust the
// stack or build a tree deeper than the writer will handle.
class ValueBuilder : public nlohmann::json_sax<Json> {
 public:
  // A max_depth of 2 admits [[1]] and refuses [[[1]]] at the third bracket.
  explicit ValueBuilder(int max_depth) : max_depth_(max_depth) {}

  bool null() override { return Add(Value()); }
  bool boolean(bool val) override { return Add(Value(val)); }
  // Integers that do not fit an int become doubles: -2147483648 stays an int, while -2147483649 is
  // stored as a double. Past 2^53 in magnitude a double cannot hold every integer, so digits may
  // be lost.
  bool number_integer(number_integer_t val) override {
    if (val >= std::numeric_limits<int>::min() &&
        val <= std::numeric_limits<int>::max())
      return Add(Value(static_cast<int>(val)));
    return Add(Value(static_cast<double>(val)));
  }
  // The parser reports integers without a minus sign here. The limit is cast to the unsigned type
  // so that the comparison is not mixed-sign.
  bool number_unsigned(number_unsigned_t val) override {
    if (val <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
      return Add(Value(static_cast<int>(val)));
    return Add(Value(static_cast<double>(val)));
  }
  bool number_float(number_float_t val, const string_t&) override {
    return Add(Value(static_cast<double>(val)));
  }
  // The parser passes its string by mutable reference, so it can be moved out instead of copied.
  bool string(string_t& val) override { return Add(Value(std::move(val))); }
  bool binary(binary_t&) override {
    // JSON text has no binary values.
    error_ = JSONReader::JSON_SYNTAX_ERROR;
    // Returning false from an event makes the parser stop.
    return false;
  }
  bool start_object(std::size_t) override {
    return Push(Value(Value::Type::DICTIONARY));
  }
  // The key waits here until its value is complete. In {"a": {"b": 1}} both keys are pending when
  // 1 arrives; "b" is taken then, and "a" when the inner object closes.
  bool key(string_t& val) override {
    keys_.push_back(std::move(val));
    return true;
  }
  bool end_object() override { return Pop(); }
  bool start_array(std::size_t) override {
    return Push(Value(Value::Type::LIST));
  }
  bool end_array() override { return Pop(); }
  bool parse_error(std::size_t position,
                   const std::string&,
                   const nlohmann::detail::exception& ex) override {
    error_position_ = position;
    error_text_ = ex.what();
    // A code set by an earlier event is kept, since it is more specific than a syntax error.
    if (error_ == JSONReader::JSON_NO_ERROR)
      error_ = JSONReader::JSON_SYNTAX_ERROR;
    return false;
  }

  JSONReader::JsonParseError error() const { return error_; }
  size_t error_position() const { return error_position_; }
  const std::string& error_text() const { return error_text_; }
  size_t depth() const { return stack_.size(); }
  // Moves the root out, so call it once. has_root_ tells a missing root from a root that is JSON
  // null.
  std::unique_ptr<Value> TakeRoot() {
    return has_root_ ? std::make_unique<Value>(std::move(root_)) : nullptr;
  }

 private:
  bool Push(Value container) {
    // The check comes before the push, so the stack never grows beyond max_depth_.
    if (static_cast<int>(stack_.size()) >= max_depth_) {
      error_ = JSONReader::JSON_TOO_MUCH_NESTING;
      return false;
    }
    stack_.push_back(std::move(container));
    return true;
  }

  bool Pop() {
    // The finished container must leave the stack before Add runs, because Add takes the top of
    // the stack as the parent. The parser's matching start event guarantees that there is one to
    // pop.
    Value done = std::move(stack_.back());
    stack_.pop_back();
    return Add(std::move(done));
  }

  bool Add(Value value) {
    // With no open container, the value is the root itself.
    if (stack_.empty()) {
      root_ = std::move(value);
      has_root_ = true;
      return true;
    }
    Value& top = stack_.back();
    if (top.is_dict()) {
      // A repeated key keeps the last value.
      top.SetKey(std::move(keys_.back()), std::move(value));
      // The key was moved from above; removing it exposes the pending key of the enclosing object.
      keys_.pop_back();
    } else {
      top.GetList().push_back(std::move(value));
    }
    return true;
  }

  const int max_depth_;
  // Containers still open, outermost first.
  std::vector<Value> stack_;
  // Keys whose values are not finished yet, the innermost last.
  std::vector<std::string> keys_;
  Value root_;
  bool has_root_ = false;
  JSONReader::JsonParseError error_ = JSONReader::JSON_NO_ERROR;
  size_t error_position_ = 0;
  std::string error_text_;
};

// Copies `json` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string ReplaceInvalidUTF8(StringPiece json) {
  std::string out;
  out.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    uint32_t code_point;
    // The loop relies on this call leaving i on the last byte it consumed, so that ++i reaches the
    // next character.
    ReadUnicodeCharacter(json.data(), json.size(), &i, &code_point);
    WriteUnicodeCharacter(code_point, &out);
  }
  return out;
}

bool IsJsonWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Copies `json` without commas that directly (but for white space) precede
// a closing bracket or brace, outside strings.
std::string RemoveTrailingCommas(StringPiece json) {
  std::string out;
  out.reserve(json.size());
  bool in_string = false;
  for (size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (in_string) {
      out.push_back(c);
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string.
      if (c == '\\' && i + 1 < json.size())
        out.push_back(json[++i]);
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == ',') {
      // Looks past white space without consuming it: "[1, ]" becomes "[1 ]". In "[1,,]" only the
      // second comma goes, and the parser still rejects the rest.
      size_t j = i + 1;
      while (j < json.size() && IsJsonWhitespace(json[j]))
        ++j;
      if (j < json.size() && (json[j] == ']' || json[j] == '}'))
        continue;  // Drop the comma.
    }
    out.push_back(c);
  }
  return out;
}

bool IsJsonDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the number text overflows a double. Read in the C locale, whatever
// the program's own: JSON's decimal point is always '.'.
bool OverflowsDouble(const std::string& number) {
  // Created on first use and kept for the life of the process.
  static const locale_t c_locale =
      newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // Without the locale nothing is treated as overflowing, and the number reaches the parser
  // unchanged.
  if (!c_locale)
    return false;
  char* end = nullptr;
  const double value = strtod_l(number.c_str(), &end, c_locale);
  // The whole text must have been read as a number: for "1-2" strtod stops after the 1, so the run
  // is left alone.
  return end == number.c_str() + number.size() && std::isinf(value);
}

// Copies `json` with every number outside strings that lies beyond the
// range of a double replaced by the largest double of its sign. Text that
// is no number stays as it is, for the parser to judge.
std::string ClampOutOfRangeNumbers(StringPiece json) {
  std::string out;
  out.reserve(json.size());
  bool in_string = false;
  // i is advanced in the body, since a number is consumed as a whole run.
  for (size_t i = 0; i < json.size();) {
    const char c = json[i];
    if (in_string) {
      out.push_back(c);
      ++i;
      if (c == '\\' && i < json.size())
        out.push_back(json[i++]);
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '-' && !IsJsonDigit(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Takes the longest run of characters that may occur in a number, without checking its
    // grammar. "1e999" is taken whole and replaced by the largest double, while "1.5" is copied as
    // written.
    size_t end = i + 1;
    while (end < json.size() &&
           (IsJsonDigit(json[end]) || json[end] == '.' || json[end] == 'e' ||
            json[end] == 'E' || json[end] == '+' || json[end] == '-'))
      ++end;
    const std::string number(json.substr(i, end - i));
    if (OverflowsDouble(number))
      out += c == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
    else
      out += number;
    i = end;
  }
  return out;
}

// The closest of the kit's error codes for nlohmann's message.
JSONReader::JsonParseError Classify(const std::string& text,
                                    StringPiece json,
                                    size_t position) {
  // Before "expected end of input", which it contains.
  if (text.find("unexpected end of input") != std::string::npos)
    return JSONReader::JSON_SYNTAX_ERROR;
  if (text.find("expected end of input") != std::string::npos)
    return JSONReader::JSON_UNEXPECTED_DATA_AFTER_ROOT;
  if (text.find("UTF-8") != std::string::npos)
    return JSONReader::JSON_UNSUPPORTED_ENCODING;
  if (text.find("backslash") != std::string::npos ||
      text.find("\\u") != std::string::npos ||
      text.find("surrogate") != std::string::npos)
    return JSONReader::JSON_INVALID_ESCAPE;
  // A closing bracket right after a comma.
  if (position > 0 && position <= json.size()) {
    // position counts the bytes read, so the last one read is at position - 1. For "[1, ]"
    // position is 5: json[4] is the bracket, j steps back over the space to 3, and json[2] is the
    // comma.
    char closing = json[position - 1];
    if (closing == ']' || closing == '}') {
      size_t j = position - 1;
      while (j > 0 && IsJsonWhitespace(json[j - 1]))
        --j;
      if (j > 0 && json[j - 1] == ',')
        return JSONReader::JSON_TRAILING_COMMA;
    }
  }
  // Tested after the trailing comma, because {"a":1,} also fails where an object key is expected,
  // and before the plain "unexpected" test, because such messages contain that word too.
  if (text.find("object key") != std::string::npos)
    return JSONReader::JSON_UNQUOTED_DICTIONARY_KEY;
  if (text.find("unexpected") != std::string::npos)
    return JSONReader::JSON_UNEXPECTED_TOKEN;
  // Messages that match none of the patterns end up here.
  return JSONReader::JSON_SYNTAX_ERROR;
}

}  // namespace

JSONReader::JSONReader(int options, int max_depth)
    : options_(options), max_depth_(max_depth) {}

JSONReader::~JSONReader() = default;

// static
std::unique_ptr<Value> JSONReader::Read(StringPiece json,
                                        int options,
                                        int max_depth) {
  JSONReader reader(options, max_depth);
  return reader.ReadToValue(json);
}

// static
std::unique_ptr<Value> JSONReader::ReadAndReturnError(
    StringPiece json,
    int options,
    int* error_code_out,
    std::string* error_msg_out,
    int* error_line_out,
    int* error_column_out) {
  JSONReader reader(options);
  std::unique_ptr<Value> root = reader.ReadToValue(json);
  // On success the output parameters are left untouched.
  if (root)
    return root;
  if (error_code_out)
    *error_code_out = reader.error_code();
  if (error_msg_out)
    *error_msg_out = reader.GetErrorMessage();
  if (error_line_out)
    *error_line_out = reader.error_line();
  if (error_column_out)
    *error_column_out = reader.error_column();
  return nullptr;
}

// static
std::string JSONReader::ErrorCodeToString(JsonParseError error_code) {
  switch (error_code) {
    case JSON_NO_ERROR:
      return std::string();
    case JSON_INVALID_ESCAPE:
      return kInvalidEscape;
    case JSON_SYNTAX_ERROR:
      return kSyntaxError;
    case JSON_UNEXPECTED_TOKEN:
      return kUnexpectedToken;
    case JSON_TRAILING_COMMA:
      return kTrailingComma;
    case JSON_TOO_MUCH_NESTING:
      return kTooMuchNesting;
    case JSON_UNEXPECTED_DATA_AFTER_ROOT:
      return kUnexpectedDataAfterRoot;
    case JSON_UNSUPPORTED_ENCODING:
      return kUnsupportedEncoding;
    case JSON_UNQUOTED_DICTIONARY_KEY:
      return kUnquotedDictionaryKey;
    // The count is not an error and gets an empty text, as does a value outside the enum.
    case JSON_PARSE_ERROR_COUNT:
      break;
  }
  return std::string();
}

std::unique_ptr<Value> JSONReader::ReadToValue(StringPiece json) {
  // Cleared first, so that a reader used again does not show the previous error.
  error_code_ = JSON_NO_ERROR;
  error_line_ = 0;
  error_column_ = 0;

  // This string and the two below own the rewritten text that json then points to, so they must
  // live until the error position has been worked out. Each rewrite works on the result of the one
  // before.
  std::string replaced;
  if (options_ & JSON_REPLACE_INVALID_CHARACTERS) {
    replaced = ReplaceInvalidUTF8(json);
    json = replaced;
  }
  std::string without_commas;
  if (options_ & JSON_ALLOW_TRAILING_COMMAS) {
    without_commas = RemoveTrailingCommas(json);
    json = without_commas;
  }

  std::string clamped;
  if (options_ & JSON_CLAMP_OUT_OF_RANGE_NUMBERS) {
    clamped = ClampOutOfRangeNumbers(json);
    json = clamped;
  }

  ValueBuilder builder(max_depth_);
  // In strict mode, anything but white space after the root value is an error.
  bool ok = Json::sax_parse(json.begin(), json.end(), &builder,
                            Json::input_format_t::json, /*strict=*/true);
  if (ok) {
    std::unique_ptr<Value> root = builder.TakeRoot();
    if (root)
      return root;
  }

  size_t position = builder.error_position();
  if (builder.error() == JSON_TOO_MUCH_NESTING) {
    error_code_ = JSON_TOO_MUCH_NESTING;
    position = 0;
  } else if (builder.error() == JSON_SYNTAX_ERROR &&
             !builder.error_text().empty()) {
    // Uses the rewritten json, because position counts bytes in that text and not in the caller's.
    error_code_ = Classify(builder.error_text(), json, position);
  } else {
    error_code_ = JSON_SYNTAX_ERROR;
  }

  // nlohmann reports how many bytes it read; the error is at the last one.
  size_t offset = position > 0 ? position - 1 : 0;
  // At the end of input the count can run past the text, and the loop below must not.
  if (offset > json.size())
    offset = json.size();
  int line = 1;
  int column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (json[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  error_line_ = line;
  error_column_ = column;
  return nullptr;
}

std::string JSONReader::GetErrorMessage() const {
  // Empty before the first read and after a successful one, since ReadToValue resets the code.
  if (error_code_ == JSON_NO_ERROR)
    return std::string();
  return StringPrintf("Line: %i, column: %i, %s", error_line_, error_column_,
                      ErrorCodeToString(error_code_).c_str());
}

}  // namespace base
