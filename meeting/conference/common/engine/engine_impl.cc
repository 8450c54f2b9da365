#include "meeting/conference/common/engine/engine_impl.h"

#include <utility>

#include "base/logging.h"

namespace conf {

void DataServerMonitorImpl::SetDataServerObserverCallbacks(
    const DataServerMonitorCallbacks& callbacks) {
  SharedData::Instance()->data_server_observer()->SetCallbacks(callbacks);
}

void DataServerMonitorImpl::GetDataServerList(
    std::vector<DataServerAddress>* list) {
  *list = SharedData::Instance()->GetDataServerAddresses();
}

std::unique_ptr<DataServerAddress> DataServerMonitorImpl::GetDataServerState(
    int32_t channel) {
  return SharedData::Instance()->GetDataServerState(channel);
}

void DataServerMonitorImpl::SwitchDataServer(
    int32_t channel,
    std::unique_ptr<DataServerAddress> description) {
  SharedData::Instance()->SwitchDataServer(channel, std::move(description));
}

std::unique_ptr<aio::TestTask> DataServerMonitorImpl::CreatePingTask(
    const std::vector<aio::TestAddress>& addresses,
    base::TimeDelta interval,
    int32_t protocol,
    uint64_t user_data) {
  return SharedData::Instance()->CreatePingTask(aio::TestCallback(), addresses,
                                                interval, protocol, user_data);
}

std::unique_ptr<aio::TestTask> DataServerMonitorImpl::CreatePingTask(
    const aio::TestCallback& callback,
    const std::vector<aio::TestAddress>& addresses,
    base::TimeDelta interval,
    int32_t protocol,
    uint64_t user_data) {
  return SharedData::Instance()->CreatePingTask(callback, addresses, interval,
                                                protocol, user_data);
}

// EngineImpl::EngineImpl() is the assembly's
// (meeting/conference/client/engine_assembly/assembled_engine.cc).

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
