#include "core/aio/aio_engine_handle.h"

namespace common {
namespace {

template <typename Interface>
void ReleaseInterface(Interface** holder) {
  if (*holder) {
    (*holder)->Release();
    *holder = nullptr;
  }
}

}  // namespace

AioEngineHandle::AioEngineHandle() {
  engine_ = aio::CreateAioEngine();
  if (!engine_)
    return;
  main_ = aio::GetIoEBase(engine_);
  speed_test_ = aio::GetIoETestSpeed(engine_);
  bandwidth_ = aio::GetIoEBandwidth(engine_);
  network_status_ = aio::GetIoENetworkStatus(engine_);
  statistics_ = aio::GetIoEStatistics(engine_);
  reserved_a_ = aio::GetIoEReservedA(engine_);
  reserved_b_ = aio::GetIoEReservedB(engine_);
  if (!main_ || !speed_test_ || !bandwidth_ || !network_status_ ||
      !statistics_ || !reserved_a_ || !reserved_b_) {
    ReleaseAll();
  }
}

AioEngineHandle::~AioEngineHandle() {
  ReleaseAll();
}

void AioEngineHandle::ReleaseAll() {
  ReleaseInterface(&reserved_b_);
  ReleaseInterface(&reserved_a_);
  ReleaseInterface(&statistics_);
  ReleaseInterface(&network_status_);
  ReleaseInterface(&bandwidth_);
  ReleaseInterface(&speed_test_);
  ReleaseInterface(&main_);
  aio::ReleaseAioEngine(&engine_);
}

}  // namespace common
