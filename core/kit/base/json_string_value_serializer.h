// JSON text in a string as a base::ValueSerializer / ValueDeserializer.
#ifndef BASE_JSON_STRING_VALUE_SERIALIZER_H_
#define BASE_JSON_STRING_VALUE_SERIALIZER_H_

#include <memory>
#include <string>

#include "base/string_piece.h"
#include "base/values.h"

// Writes into a string that the caller owns (and keeps alive).
class JSONStringValueSerializer : public base::ValueSerializer {
 public:
  explicit JSONStringValueSerializer(std::string* json_string);
  JSONStringValueSerializer(const JSONStringValueSerializer&) = delete;
  JSONStringValueSerializer& operator=(const JSONStringValueSerializer&) =
      delete;
  ~JSONStringValueSerializer() override;

  // Compact unless pretty printing is set.
  bool Serialize(const base::Value& root) override;
  bool SerializeAndOmitBinaryValues(const base::Value& root);

  void set_pretty_print(bool new_value) { pretty_print_ = new_value; }
  bool pretty_print() const { return pretty_print_; }

 private:
  bool SerializeInternal(const base::Value& root, bool omit_binary_values);

  std::string* json_string_;
  bool pretty_print_ = false;
};

// Reads from text that must outlive the deserializer.
class JSONStringValueDeserializer : public base::ValueDeserializer {
 public:
  // `options` are JSONParserOptions.
  explicit JSONStringValueDeserializer(base::StringPiece json_string,
                                       int options = 0);
  JSONStringValueDeserializer(const JSONStringValueDeserializer&) = delete;
  JSONStringValueDeserializer& operator=(const JSONStringValueDeserializer&) =
      delete;
  ~JSONStringValueDeserializer() override;

  // Null on failure; `error_code` gets a JSONReader::JsonParseError and
  // `error_message` its text with line and column (both may be null).
  std::unique_ptr<base::Value> Deserialize(int* error_code,
                                           std::string* error_message) override;

 private:
  base::StringPiece json_string_;
  const int options_;
};

#endif  // BASE_JSON_STRING_VALUE_SERIALIZER_H_
