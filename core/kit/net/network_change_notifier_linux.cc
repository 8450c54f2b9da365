#include "net/network_change_notifier_linux.h"

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/logging.h"
#include "base/platform_thread.h"
#include "net/network_interfaces.h"

namespace net {

namespace {

constexpr char kResolverConfigDir[] = "/etc";
constexpr const char* kResolverFiles[] = {"resolv.conf", "hosts",
                                          "nsswitch.conf", "host.conf"};

std::set<std::string> CurrentAddresses(
    NetworkChangeNotifier::ConnectionType* type) {
  NetworkInterfaceList interfaces;
  std::set<std::string> addresses;
  if (!GetNetworkList(&interfaces, INCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES)) {
    *type = NetworkChangeNotifier::CONNECTION_UNKNOWN;
    return addresses;
  }
  for (const NetworkInterface& nic : interfaces) {
    addresses.insert(nic.name + "/" + nic.address.ToString() + "/" +
                     std::to_string(nic.prefix_length));
  }
  NetworkInterfaceList real;
  for (const NetworkInterface& nic : interfaces) {
    if (nic.name.find("vmnet") == std::string::npos &&
        nic.name.find("vnic") == std::string::npos) {
      real.push_back(nic);
    }
  }
  *type = NetworkChangeNotifier::ConnectionTypeFromInterfaceList(real);
  return addresses;
}

int OpenNetlink() {
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK,
                        NETLINK_ROUTE);
  if (fd < 0) {
    PLOG(WARNING) << "Could not open the routing socket";
    return -1;
  }
  sockaddr_nl addr;
  memset(&addr, 0, sizeof(addr));
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    PLOG(WARNING) << "Could not listen on the routing socket";
    close(fd);
    return -1;
  }
  return fd;
}

int OpenInotify() {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0)
    return -1;
  if (inotify_add_watch(fd, kResolverConfigDir,
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE) <
      0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

NetworkChangeNotifierLinux::NetworkChangeNotifierLinux()
    : NetworkChangeNotifier(CalculatorParams()),
      connection_type_(CONNECTION_UNKNOWN) {
  ConnectionType type;
  addresses_ = CurrentAddresses(&type);
  connection_type_.store(type);

  netlink_fd_ = OpenNetlink();
  inotify_fd_ = OpenInotify();
  wakeup_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeup_fd_ < 0) {
    PLOG(ERROR) << "Could not make the notifier's wake-up event";
    return;
  }
  if (netlink_fd_ >= 0 || inotify_fd_ >= 0)
    thread_ = std::thread(&NetworkChangeNotifierLinux::Run, this);
}

NetworkChangeNotifierLinux::~NetworkChangeNotifierLinux() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    if (write(wakeup_fd_, &one, sizeof(one)) != sizeof(one))
      PLOG(ERROR) << "Could not wake the notifier thread";
    thread_.join();
  }
  for (int fd : {netlink_fd_, inotify_fd_, wakeup_fd_}) {
    if (fd >= 0)
      close(fd);
  }
}

NetworkChangeNotifier::ConnectionType
NetworkChangeNotifierLinux::GetCurrentConnectionType() const {
  return static_cast<ConnectionType>(connection_type_.load());
}

NetworkChangeNotifier::NetworkChangeCalculatorParams
NetworkChangeNotifierLinux::CalculatorParams() {
  NetworkChangeCalculatorParams params;
  params.ip_address_offline_delay = base::TimeDelta::FromMilliseconds(2000);
  params.ip_address_online_delay = base::TimeDelta::FromMilliseconds(2000);
  params.connection_type_offline_delay =
      base::TimeDelta::FromMilliseconds(1500);
  params.connection_type_online_delay = base::TimeDelta::FromMilliseconds(500);
  return params;
}

void NetworkChangeNotifierLinux::Run() {
  base::PlatformThread::SetName("NetworkChangeNotifier");
  pollfd fds[3];
  for (;;) {
    nfds_t count = 0;
    fds[count++] = {wakeup_fd_, POLLIN, 0};
    const nfds_t netlink_index = count;
    if (netlink_fd_ >= 0)
      fds[count++] = {netlink_fd_, POLLIN, 0};
    const nfds_t inotify_index = count;
    if (inotify_fd_ >= 0)
      fds[count++] = {inotify_fd_, POLLIN, 0};

    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR)
        continue;
      PLOG(ERROR) << "The network change watch stopped";
      return;
    }
    if (fds[0].revents)
      return;  // Asked to stop.
    if (netlink_fd_ >= 0 && fds[netlink_index].revents) {
      if (DrainNetlink())
        Refresh();
    }
    if (inotify_fd_ >= 0 && fds[inotify_index].revents) {
      if (DrainInotify())
        NotifyObserversOfDNSChange();
    }
  }
}

void NetworkChangeNotifierLinux::Refresh() {
  ConnectionType type;
  std::set<std::string> addresses = CurrentAddresses(&type);
  if (addresses != addresses_) {
    addresses_ = std::move(addresses);
    NotifyObserversOfIPAddressChange();
  }
  if (connection_type_.exchange(type) != type)
    NotifyObserversOfConnectionTypeChange();
}

bool NetworkChangeNotifierLinux::DrainNetlink() {
  bool changed = false;
  alignas(nlmsghdr) char buffer[8192];
  for (;;) {
    sockaddr_nl sender;
    socklen_t sender_len = sizeof(sender);
    const ssize_t n =
        recvfrom(netlink_fd_, buffer, sizeof(buffer), 0,
                 reinterpret_cast<sockaddr*>(&sender), &sender_len);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // The kernel dropped messages; whatever they said, look again.
      if (errno == ENOBUFS)
        changed = true;
      else if (errno != EAGAIN && errno != EWOULDBLOCK)
        PLOG(WARNING) << "Reading the routing socket failed";
      return changed;
    }
    // Only the kernel speaks for the network configuration.
    if (sender_len != sizeof(sender) || sender.nl_pid != 0)
      continue;
    int remaining = static_cast<int>(n);
// The netlink macros compare the header's unsigned length with the
// signed remainder they walk.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wsign-compare"
    for (const nlmsghdr* header = reinterpret_cast<const nlmsghdr*>(buffer);
         NLMSG_OK(header, remaining); header = NLMSG_NEXT(header, remaining)) {
#pragma clang diagnostic pop
      switch (header->nlmsg_type) {
        case RTM_NEWADDR:
        case RTM_DELADDR:
        case RTM_NEWLINK:
        case RTM_DELLINK:
          changed = true;
          break;
        default:
          break;
      }
    }
  }
}

bool NetworkChangeNotifierLinux::DrainInotify() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(inotify_fd_, buffer, sizeof(buffer));
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      return changed;
    }
    ssize_t offset = 0;
    while (offset + static_cast<ssize_t>(sizeof(inotify_event)) <= n) {
      const auto* event =
          reinterpret_cast<const inotify_event*>(buffer + offset);
      const ssize_t size =
          static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (offset + size > n)
        break;
      if (event->len) {
        for (const char* name : kResolverFiles) {
          if (strncmp(event->name, name, event->len) == 0)
            changed = true;
        }
      }
      offset += size;
    }
  }
}

}  // namespace net
