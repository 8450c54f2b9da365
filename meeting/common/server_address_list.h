// Server address lists: the one-line text in which servers are given to the
// client, and its parsed groups.
//
// Two forms, told apart by whether "]:" occurs anywhere in the text:
//   plain   "10.0.0.5; host-a; 10.0.0.6"           one group, default port
//   groups  "[10.0.0.5,10.0.0.6]:8000:east;[h]:80"  "[" hosts "]:" port [":"
//   key]
// White space (tab, LF, VT, FF, CR, space) around every piece is ignored.
#ifndef MEETING_COMMON_SERVER_ADDRESS_LIST_H_
#define MEETING_COMMON_SERVER_ADDRESS_LIST_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/ip_address.h"

namespace common {

struct ServerAddressGroup {
  ServerAddressGroup();
  ServerAddressGroup(const ServerAddressGroup& other);
  ServerAddressGroup& operator=(const ServerAddressGroup& other);
  ~ServerAddressGroup();

  int32_t port = 0;  // its low 16 bits are the TCP port
  std::string key = "0";
  std::vector<std::string> hosts;  // as written, in the order of the text
};

// The groups of `text`. `default_port` is the port of the plain form's one
// group, which is returned even when it has no hosts. In the group form an
// entry without "]:" or without hosts is skipped.
std::vector<ServerAddressGroup> ParseServerAddressList(const std::string& text,
                                                       int default_port);

// The port of the first group (default port 0), or 0 for an empty list.
int32_t GetServerAddressListPort(const std::string& text);

// "[a1,a2,...]:port" over the given addresses in their order.
std::string FormatAddressList(const std::vector<net::IPAddress>& addresses,
                              int port);

// FormatAddressList() over this machine's interface addresses.
std::string FormatLocalAddressList(int port);

// True when `list` holds a group equal to `group`: same port, same key and
// the same number of hosts, each of them found among the hosts of `group`
// (host order does not matter).
bool ContainsServerAddressGroup(const std::vector<ServerAddressGroup>& list,
                                const ServerAddressGroup& group);

}  // namespace common

#endif  // MEETING_COMMON_SERVER_ADDRESS_LIST_H_
