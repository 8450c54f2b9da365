// Feeds arbitrary text to the JSON reader with each option set; whatever
// parses must write back and read again to an equal tree.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/logging.h"
#include "base/values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  int options = data[0] & (base::JSON_ALLOW_TRAILING_COMMAS |
                           base::JSON_REPLACE_INVALID_CHARACTERS);
  base::StringPiece text(reinterpret_cast<const char*>(data + 1), size - 1);
  int error_code = 0;
  std::string error_message;
  std::unique_ptr<base::Value> value = base::JSONReader::ReadAndReturnError(
      text, options, &error_code, &error_message);
  if (!value) {
    CHECK_NE(error_code, base::JSONReader::JSON_NO_ERROR);
    return 0;
  }
  for (int write_options : {0, int(base::JSONWriter::OPTIONS_PRETTY_PRINT)}) {
    std::string json;
    CHECK(base::JSONWriter::WriteWithOptions(*value, write_options, &json));
    std::unique_ptr<base::Value> again = base::JSONReader::Read(json);
    CHECK(again);
    CHECK(*again == *value);
  }
  return 0;
}
