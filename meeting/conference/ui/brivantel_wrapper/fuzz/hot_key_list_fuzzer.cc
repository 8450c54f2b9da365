// Feeds arbitrary settings files to the hot-key list reader; whatever it
// read must write out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/values.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::JsonDocument document = base::JsonDocument::FromString(
      std::string(reinterpret_cast<const char*>(data), size));
  if (!document.root())
    return 0;
  conf::ConfHotKeys hot_keys;
  hot_keys.ApplyDefaultFile(*document.root());
  hot_keys.ApplyUserFile(*document.root());
  base::Value out(base::Value::Type::DICTIONARY);
  hot_keys.Write(&out);
  return 0;
}
