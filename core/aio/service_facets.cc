#include "core/aio/service_facets.h"

namespace aio {
namespace {

void ReleaseFactory(SessionFactory* factory) {
  if (factory)
    factory->Release();
}

}  // namespace

ServiceFacets::ServiceFacets(IoEService* service)
    : ServiceFacets(service,
                    GetNativeSessionFactory(service),
                    GetSelectSessionFactory(service),
                    GetIpcSessionFactory(service),
                    GetReliableUdpStreamFactory(service),
                    GetReliableUdpSessionFactory(service)) {}

ServiceFacets::ServiceFacets(IoEService* service,
                             NativeSessionFactory* native,
                             SelectSessionFactory* select,
                             IpcSessionFactory* ipc,
                             ReliableUdpStreamFactory* reliable_udp_stream,
                             ReliableUdpSessionFactory* reliable_udp)
    : service_(service),
      native_(native),
      select_(select),
      ipc_(ipc),
      reliable_udp_stream_(reliable_udp_stream),
      reliable_udp_(reliable_udp) {}

ServiceFacets::~ServiceFacets() {
  ReleaseFactory(native_);
  ReleaseFactory(select_);
  ReleaseFactory(ipc_);
  ReleaseFactory(reliable_udp_stream_);
  ReleaseFactory(reliable_udp_);
}

}  // namespace aio
