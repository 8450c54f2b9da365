#include "base/json_string_value_serializer.h"

#include "base/json_reader.h"
#include "base/json_writer.h"

JSONStringValueSerializer::JSONStringValueSerializer(std::string* json_string)
    : json_string_(json_string) {}

JSONStringValueSerializer::~JSONStringValueSerializer() = default;

bool JSONStringValueSerializer::Serialize(const base::Value& root) {
  return SerializeInternal(root, false);
}

bool JSONStringValueSerializer::SerializeAndOmitBinaryValues(
    const base::Value& root) {
  return SerializeInternal(root, true);
}

bool JSONStringValueSerializer::SerializeInternal(const base::Value& root,
                                                  bool omit_binary_values) {
  if (!json_string_)
    return false;
  int options = 0;
  if (omit_binary_values)
    options |= base::JSONWriter::OPTIONS_OMIT_BINARY_VALUES;
  if (pretty_print_)
    options |= base::JSONWriter::OPTIONS_PRETTY_PRINT;
  return base::JSONWriter::WriteWithOptions(root, options, json_string_);
}

JSONStringValueDeserializer::JSONStringValueDeserializer(
    base::StringPiece json_string,
    int options)
    : json_string_(json_string), options_(options) {}

JSONStringValueDeserializer::~JSONStringValueDeserializer() = default;

std::unique_ptr<base::Value> JSONStringValueDeserializer::Deserialize(
    int* error_code,
    std::string* error_str) {
  return base::JSONReader::ReadAndReturnError(json_string_, options_,
                                              error_code, error_str);
}
