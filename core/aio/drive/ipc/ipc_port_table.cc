/*
 * Hands out local port numbers by scanning upward for the first one not yet in the set of the
 * wanted kind and address, and inserting it there. Allocation and release hold the lock
 * throughout, so two threads cannot take the same port.
 */
#include "core/aio/drive/ipc/ipc_port_table.h"

#include <set>
#include <utility>

#include "base/lock.h"

namespace aio {
namespace {

using PortSet = std::set<std::pair<net::IPAddress, uint16_t>>;

struct PortTable {
  base::Lock lock;
  PortSet stream;
  PortSet datagram;
};

PortTable& Table() {
  // Never deleted, so a release late in process exit still finds it.
  static PortTable* table = new PortTable();
  return *table;
}

PortSet& SetOf(PortTable& table, int kind) {
  return kind == 1 ? table.stream : table.datagram;
}

}  // namespace

uint16_t AllocateIpcPort(int kind,
                         const net::IPAddress& address,
                         uint16_t excluded) {
  PortTable& table = Table();
  base::AutoLock hold(table.lock);
  PortSet& ports = SetOf(table, kind);
  for (uint32_t port = kFirstIpcPort; port <= kLastIpcPort; ++port) {
    if (port == excluded)
      continue;
    // The insert is both test and claim: with 1024 and 1025 taken, it fails twice and 1026 is
    // returned.
    auto made = ports.emplace(address, static_cast<uint16_t>(port));
    if (made.second)
      return static_cast<uint16_t>(port);
  }
  return 0;
}

void ReleaseIpcPort(int kind, const net::IPAddress& address, uint16_t port) {
  PortTable& table = Table();
  base::AutoLock hold(table.lock);
  SetOf(table, kind).erase(std::make_pair(address, port));
}

size_t IpcPortCountForTesting(int kind) {
  PortTable& table = Table();
  base::AutoLock hold(table.lock);
  return SetOf(table, kind).size();
}

}  // namespace aio
