/*
 * Feeds arbitrary bytes to the address list parser and aborts when the groups it returns break one
 * of its rules.
 */
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "meeting/common/server_address_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<common::ServerAddressGroup> groups =
      common::ParseServerAddressList(text, 7);
  size_t hosts = 0;
  for (const common::ServerAddressGroup& group : groups) {
    CHECK(!group.hosts.empty() || groups.size() == 1);
    for (const std::string& host : group.hosts) {
      CHECK(!host.empty());
      hosts += host.size();
    }
    CHECK(common::ContainsServerAddressGroup(groups, group));
  }
  // Hosts are separate trimmed pieces of the input, so their combined length cannot exceed its
  // size.
  CHECK_LE(hosts, size);
  common::GetServerAddressListPort(text);
  return 0;
}
