#include "meeting/conference/common/engine/engine_impl.h"

#include <utility>

#include "base/logging.h"

namespace conf {

void DataServerMonitorImpl::SetCallbacks(
    const DataServerMonitorCallbacks& callbacks) {
  if (SharedData* hub = SharedData::Instance())
    hub->data_server_observer()->SetCallbacks(callbacks);
}

EngineImpl::EngineImpl() : BaseImpl(std::make_unique<SharedData>()) {}

EngineImpl::EngineImpl(HubModuleFactories factories,
                       HubMediaEngineFactory media_engine_factory)
    : BaseImpl(std::make_unique<SharedData>(std::move(factories),
                                            std::move(media_engine_factory))) {}

EngineImpl::~EngineImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

int32_t EngineImpl::AddRef() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ++ref_count_;
}

int32_t EngineImpl::Release() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The owner never releases more often than it acquired; a count that is
  // already 0 must not delete the object a second time.
  CHECK_GT(ref_count_, 0) << "engine released more often than referenced";
  const int32_t left = --ref_count_;
  if (left == 0) {
    BaseImpl::Shutdown();
    delete this;
  }
  return left;
}

bool ReleaseEngine(Engine** holder) {
  if (!*holder)
    return false;
  EngineImpl* engine = static_cast<EngineImpl*>(*holder);
  *holder = nullptr;
  return static_cast<Base*>(engine)->Release() == 0;
}

}  // namespace conf
