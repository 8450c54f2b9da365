// The program's engine object: the engine over the assembled hub.
#include "meeting/conference/client/engine_assembly/engine_assembly.h"
#include "meeting/conference/common/engine/engine_impl.h"

namespace conf {

EngineImpl::EngineImpl()
    : EngineImpl(AssembledHubModuleFactories(),
                 AssembledHubMediaEngineFactory()) {}

}  // namespace conf
