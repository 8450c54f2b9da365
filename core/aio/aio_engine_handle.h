// The owner of one engine instance together with the seven interfaces its
// users reach it through. Constructing it creates the engine; destroying it
// releases the interfaces and then the engine (the last reference stops it).
#ifndef CORE_AIO_AIO_ENGINE_HANDLE_H_
#define CORE_AIO_AIO_ENGINE_HANDLE_H_

#include "core/aio/aio_engine.h"

namespace common {

class AioEngineHandle {
 public:
  AioEngineHandle();
  AioEngineHandle(const AioEngineHandle&) = delete;
  AioEngineHandle& operator=(const AioEngineHandle&) = delete;
  ~AioEngineHandle();

  // False when the engine or one of its interfaces could not be taken; the
  // handle then holds nothing.
  bool IsValid() const { return engine_ != nullptr; }

  aio::IoEHandle* engine() const { return engine_; }
  aio::IoEBase* main() const { return main_; }
  aio::IoETestSpeed* speed_test() const { return speed_test_; }
  aio::IoEBandwidth* bandwidth() const { return bandwidth_; }
  aio::IoENetworkStatus* network_status() const { return network_status_; }
  aio::IoEStatistics* statistics() const { return statistics_; }
  aio::IoEReservedA* reserved_a() const { return reserved_a_; }
  aio::IoEReservedB* reserved_b() const { return reserved_b_; }

 private:
  void ReleaseAll();

  aio::IoEHandle* engine_ = nullptr;
  aio::IoEBase* main_ = nullptr;
  aio::IoETestSpeed* speed_test_ = nullptr;
  aio::IoEBandwidth* bandwidth_ = nullptr;
  aio::IoENetworkStatus* network_status_ = nullptr;
  aio::IoEStatistics* statistics_ = nullptr;
  aio::IoEReservedA* reserved_a_ = nullptr;
  aio::IoEReservedB* reserved_b_ = nullptr;
};

}  // namespace common

#endif  // CORE_AIO_AIO_ENGINE_HANDLE_H_
