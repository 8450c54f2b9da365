#include "core/aio/drive/faketcp/kcp/multiplexer_source.h"

#include "core/aio/drive/faketcp/multiplexer_factory.h"

namespace aio {
namespace {

class FactorySource : public MultiplexerSource {
 public:
  scoped_refptr<Multiplexer> GetKcpMultiplexer(int family,
                                               uint32_t flags) override {
    MultiplexerFactory* factory = MultiplexerFactory::GetInstance();
    return factory ? factory->GetKcpMultiplexer(family, flags) : nullptr;
  }
  scoped_refptr<Multiplexer> GetListenMultiplexer(
      const net::IPEndPoint& endpoint,
      uint32_t flags) override {
    MultiplexerFactory* factory = MultiplexerFactory::GetInstance();
    return factory ? factory->GetListenMultiplexer(endpoint, flags) : nullptr;
  }
  scoped_refptr<Multiplexer> GetSharedUdpMultiplexer(int family,
                                                     uint32_t flags) override {
    MultiplexerFactory* factory = MultiplexerFactory::GetInstance();
    return factory ? factory->GetSharedUdpMultiplexer(family, flags) : nullptr;
  }
};

}  // namespace

MultiplexerSource* FactoryMultiplexerSource() {
  static FactorySource source;
  return &source;
}

}  // namespace aio
