// The listening sessions of a program built on the application base class:
// up to four on one configured port (native TCP, the reliable-UDP stream
// transport, the inter-process relay, and reliable UDP over the relay). It
// opens the missing ones, recognises the failure of one, and closes them
// all when it is destroyed. The accepted connections reach the program
// through the dispatcher. Service thread only.
#ifndef CORE_AIO_LISTENER_KEEPER_H_
#define CORE_AIO_LISTENER_KEEPER_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/aio/service_facets.h"
#include "core/aio/session.h"

namespace aio {

class ListenerKeeper {
 public:
  enum Kind {
    kNative = 0,
    kReliableUdpStream = 1,
    kIpc = 2,
    kIpcReliableUdpStream = 3,
    kKinds = 4,
  };
  static constexpr int kBacklog = 10;
  static constexpr int kReliableUdpBacklog = 128;
  static constexpr int kReliableUdpBufferSize = 65536;

  // `facets` is not owned and must outlive the keeper. Port 0 opens
  // nothing.
  ListenerKeeper(ServiceFacets* facets,
                 int32_t port,
                 uint8_t transport_option,
                 bool ipc_enabled,
                 bool reliable_udp_enabled);
  ListenerKeeper(const ListenerKeeper&) = delete;
  ListenerKeeper& operator=(const ListenerKeeper&) = delete;
  ~ListenerKeeper();

  // Opens every missing listening session that the switches allow; a
  // failed one stays empty and is tried again by the next call.
  void OpenAll();
  // `*handled` true when `session` is one of the listening sessions, which
  // is then closed and forgotten.
  void HandleSessionError(const scoped_refptr<Session>& session, bool* handled);

  const scoped_refptr<Session>& listener(Kind kind) const {
    return listeners_[kind];
  }

 private:
  scoped_refptr<Session> Create(Kind kind);
  void Open(Kind kind);

  ServiceFacets* const facets_;
  const int32_t port_;
  const uint8_t transport_option_;
  const bool ipc_enabled_;
  const bool reliable_udp_enabled_;
  scoped_refptr<Session> listeners_[kKinds];
  // The service thread, bound at the first opening.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_LISTENER_KEEPER_H_
