// Feeds step lines to the client's step runner on an engine that was never
// started, so every operation parses its arguments and answers without the
// network. Whatever the line holds, the runner must answer it with exactly
// one line and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/message_loop.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "tests/integration/step_runner.h"

namespace {

struct FuzzClient {
  FuzzClient()
      : engine(new conf::EngineImpl(conf::ChannelOnlyHubModuleFactories(),
                                    conf::HubMediaEngineFactory())),
        runner(engine, engine, engine, engine, [this](const std::string&) {
          ++lines;
        }) {
    engine->AddRef();
  }

  base::MessageLoop loop;
  conf::EngineImpl* engine;
  integration::StepRunner runner;
  size_t lines = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One engine for the process, as the hub is one per process.
  static FuzzClient* client = new FuzzClient();
  const size_t before = client->lines;
  client->runner.Run(std::string(reinterpret_cast<const char*>(data), size));
  if (client->lines != before + 1)
    abort();
  return 0;
}
