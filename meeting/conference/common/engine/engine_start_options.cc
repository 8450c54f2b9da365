#include "meeting/conference/common/engine/engine_start_options.h"

namespace conf {

void MakeDefaultEngineStartOptions(EngineStartOptions* options) {
  *options = {1, 6, 1, 1, 0, 1, 1, -1};
}

EngineStartOptions MakeDefaultEngineStartOptions() {
  EngineStartOptions options;
  MakeDefaultEngineStartOptions(&options);
  return options;
}

}  // namespace conf
