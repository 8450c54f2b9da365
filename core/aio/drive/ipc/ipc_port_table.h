// The process-wide table of local ports that relayed connecting sockets take:
// one set of (address, port) per kind (1 stream, 2 datagram) under one lock
// shared by both kinds. Ports go back when their sockets close.
#ifndef CORE_AIO_DRIVE_IPC_IPC_PORT_TABLE_H_
#define CORE_AIO_DRIVE_IPC_IPC_PORT_TABLE_H_

#include <cstddef>
#include <cstdint>

#include "net/ip_address.h"

namespace aio {

constexpr uint16_t kFirstIpcPort = 1024;
constexpr uint16_t kLastIpcPort = 65534;

// The lowest free port from 1024 to 65534 for (kind, address), skipping
// `excluded`, now taken; 0 when every port is taken.
uint16_t AllocateIpcPort(int kind,
                         const net::IPAddress& address,
                         uint16_t excluded);
// Gives a taken port back; nothing when it is not taken.
void ReleaseIpcPort(int kind, const net::IPAddress& address, uint16_t port);
size_t IpcPortCountForTesting(int kind);

}  // namespace aio

#endif  // CORE_AIO_DRIVE_IPC_IPC_PORT_TABLE_H_
