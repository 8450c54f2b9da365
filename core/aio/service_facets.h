// The bundle through which a program module reaches its service: the service
// interface and five of its session factories (native drive, select drive,
// IPC relay, reliable-UDP stream, reliable UDP), each held by one factory
// reference that the bundle drops when it is destroyed. Used on the service
// thread only.
#ifndef CORE_AIO_SERVICE_FACETS_H_
#define CORE_AIO_SERVICE_FACETS_H_

#include "core/aio/handler.h"

namespace aio {

class ServiceFacets {
 public:
  // Takes the factories from the service through the getters (all null for
  // a null service).
  explicit ServiceFacets(IoEService* service);
  // Takes the given factories as they are, each holding one reference that
  // the bundle drops; any may be null.
  ServiceFacets(IoEService* service,
                NativeSessionFactory* native,
                SelectSessionFactory* select,
                IpcSessionFactory* ipc,
                ReliableUdpStreamFactory* reliable_udp_stream,
                ReliableUdpSessionFactory* reliable_udp);
  ServiceFacets(const ServiceFacets&) = delete;
  ServiceFacets& operator=(const ServiceFacets&) = delete;
  ~ServiceFacets();

  IoEService* service() const { return service_; }
  NativeSessionFactory* native_factory() const { return native_; }
  SelectSessionFactory* select_factory() const { return select_; }
  IpcSessionFactory* ipc_factory() const { return ipc_; }
  ReliableUdpStreamFactory* reliable_udp_stream_factory() const {
    return reliable_udp_stream_;
  }
  ReliableUdpSessionFactory* reliable_udp_factory() const {
    return reliable_udp_;
  }

 private:
  IoEService* const service_;
  NativeSessionFactory* const native_;
  SelectSessionFactory* const select_;
  IpcSessionFactory* const ipc_;
  ReliableUdpStreamFactory* const reliable_udp_stream_;
  ReliableUdpSessionFactory* const reliable_udp_;
};

}  // namespace aio

#endif  // CORE_AIO_SERVICE_FACETS_H_
